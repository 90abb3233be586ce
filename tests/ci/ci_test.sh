#!/usr/bin/env bash
# Holds CI's own logic to its promises, with stand-in commands where a real
# failure cannot be had:
# - the platform check notices a platform cut from the list (whatever names
#   the others have), a workflow gone from the presets, a README row gone,
#   and so does any Linux architecture's GNU triple or README row gone;
# - QUILLORA_ALL_TESTS, from the cache or the environment, turns a test left
#   out into a failure;
# - run outside CI, .ci/run works in a clone of its own: the caller's build
#   trees stay, and only its own Wine server is stopped;
# - a platform's test preset that finds no tests fails;
# - a platform whose tests fail, or whose tests never ran, fails the linux
#   stage; between them, the platform stages run every platform's workflows.
# Usage: ci_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
real_cmake=$(command -v cmake)

# A copy of the list, its presets and the README, changed by $1 (a command
# run in the copy); the platform check must then pass or fail as $2 says.
check_list() {
  local change=$1 want=$2 copy=$scratch/list
  rm -rf "$copy"
  mkdir -p "$copy/work"
  cp -r "$source_dir/cmake" "$source_dir/README.md" "$copy/"
  (cd "$copy" && eval "$change")
  if cmake -D SCRATCH="$copy/work" -P "$copy/cmake/platform-check.cmake" >"$scratch/check.log" 2>&1; then
    [[ $want == pass ]] || fail "the platform check passed with: $change"
  else
    [[ $want == fail ]] || fail "the platform check failed with nothing changed: $(cat "$scratch/check.log")"
  fi
}
check_list true pass
# aarch64 cut, static-aarch64 kept: a name inside another's.
check_list "sed -i 's/^set(quillora_linux_architectures aarch64 /set(quillora_linux_architectures /' cmake/platforms.cmake" fail
check_list "sed -i 's/^set(quillora_static_architectures armv6l)/set(quillora_static_architectures)/' cmake/platforms.cmake" fail
check_list "sed -i '/{ \"name\": \"s390x-tests\", \"steps\"/d' cmake/platform-presets.json" fail
check_list "sed -i 's/riscv64/riscv/g' README.md" fail
# Each Linux architecture's triple and README row are checked, every one of
# them, not only the one tried above.
mapfile -t architectures < <(sed -n 's/^set(quillora_\(linux\|static\)_architectures \(.*\))$/\2/p' "$source_dir/cmake/platforms.cmake" | tr ' ' '\n')
((${#architectures[@]} > 0)) || fail "no Linux architecture read from cmake/platforms.cmake"
for arch in "${architectures[@]}"; do
  check_list "sed -i '/^set(triple /d' cmake/toolchains/$arch.cmake" fail
  check_list "sed -i 's/$arch//g' README.md" fail
done
echo "ok    the platform check notices a platform cut, a workflow gone, a README row gone, any architecture's triple or row gone"

# A platform's tests that find no tests to run fail, rather than pass: each
# platform's test presets, run where nothing was built.
mkdir -p "$scratch/no-tests"
cp -r "$source_dir/CMakePresets.json" "$source_dir/cmake" "$scratch/no-tests/"
mapfile -t platforms < <(cmake -P "$source_dir/cmake/platforms.cmake")
for platform in "${platforms[@]}"; do
  for preset in "$platform" "$platform-tests"; do
    mkdir -p "$scratch/no-tests/build-$preset"
    ! (cd "$scratch/no-tests" && ctest --preset "$preset" >/dev/null 2>&1) ||
      fail "ctest --preset $preset passed with no tests to run"
  done
done
echo "ok    a platform's test preset that finds no tests fails"

# A project that leaves one test out: configure stops only where every test
# must run, by the cache variable or the environment.
mkdir -p "$scratch/leave-out"
cat >"$scratch/leave-out/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(leave_out NONE)
include($source_dir/cmake/leave-out.cmake)
quillora_leave_out("left out for want of a tool")
CMAKE
configure() { rm -rf "$scratch/leave-out/build"; "$@" -S "$scratch/leave-out" -B "$scratch/leave-out/build" >/dev/null 2>&1; }
configure env -u QUILLORA_ALL_TESTS cmake || fail "a test left out stopped configure with QUILLORA_ALL_TESTS unset"
! configure env -u QUILLORA_ALL_TESTS cmake -D QUILLORA_ALL_TESTS=ON ||
  fail "QUILLORA_ALL_TESTS=ON in the cache let a test be left out"
! configure env QUILLORA_ALL_TESTS=ON cmake || fail "QUILLORA_ALL_TESTS=ON in the environment let a test be left out"
echo "ok    QUILLORA_ALL_TESTS from the cache or the environment stops a test being left out"

# Stand-ins: every package installed, a Wine server that notes whose prefix
# it was asked to stop, and a cmake whose platform workflows pretend.
stand_ins=$scratch/bin
mkdir -p "$stand_ins"
cat >"$stand_ins/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Every package installed; none with STUB_MISSING set.
[[ -n ${STUB_MISSING-} ]] || printf 'install ok installed'
STUB
cat >"$stand_ins/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "stand-in apt-get: nothing may be installed here" >&2
exit 1
STUB
cat >"$stand_ins/wineserver" <<STUB
#!/usr/bin/env bash
echo "\${WINEPREFIX:-default prefix}" >>"$scratch/wineservers"
STUB
cat >"$stand_ins/cmake" <<STUB
#!/usr/bin/env bash
# --workflow --preset NAME: leaves test results, as a run of its tests does,
# but for the names in STUB_SKIP; fails, after its results, for those in
# STUB_FAIL. Anything else is the real cmake's.
if [[ \$1 == --workflow ]]; then
  echo "\$3" >>"$scratch/workflows"
  [[ \$3 != web ]] || { mkdir -p build-web; touch build-web/quillora.html; }
  if [[ " \${STUB_SKIP-} " != *" \$3 "* ]]; then
    mkdir -p "build-\$3/Testing/Temporary"
    echo "stand-in results" >"build-\$3/Testing/Temporary/LastTest.log"
  fi
  [[ " \${STUB_FAIL-} " != *" \$3 "* ]] || { echo "stand-in: the tests of \$3 fail"; exit 1; }
  exit 0
fi
exec "$real_cmake" "\$@"
STUB
chmod +x "$stand_ins"/*

# A checkout of the commit under test, with build trees of its own.
git clone -q "$source_dir" "$scratch/checkout"
mkdir -p "$scratch/checkout/build" "$scratch/checkout/build-release"
touch "$scratch/checkout/build/keep" "$scratch/checkout/build-release/keep"
run_ci() { (cd "$scratch/checkout" && env -u CI PATH="$stand_ins:$PATH" WINEPREFIX="$scratch/users-wine" "$@"); }

run_ci .ci/run formatting >"$scratch/ci.log" 2>&1 || fail "the formatting stage failed: $(tail -n 20 "$scratch/ci.log")"
[[ -f $scratch/checkout/build/keep && -f $scratch/checkout/build-release/keep ]] ||
  fail "run outside CI, .ci/run removed the caller's build trees"
! grep -q "users-wine\|default prefix" "$scratch/wineservers" 2>/dev/null ||
  fail "run outside CI, .ci/run stopped the caller's Wine server: $(cat "$scratch/wineservers")"
# A run that fails early, here at installing a package, stops no Wine server
# but its own either.
! STUB_MISSING=1 run_ci .ci/run formatting >/dev/null 2>&1 || fail "a run that could not install passed"
! grep -q "users-wine\|default prefix" "$scratch/wineservers" 2>/dev/null ||
  fail "a run that failed early stopped the caller's Wine server"
echo "ok    outside CI, .ci/run leaves the caller's build trees and Wine server alone"

run_ci .ci/run linux >"$scratch/ci.log" 2>&1 || fail "the linux stage failed with every platform passing: $(tail -n 20 "$scratch/ci.log")"
! STUB_FAIL=riscv64-tests run_ci .ci/run linux >"$scratch/ci.log" 2>&1 ||
  fail "the linux stage passed with the tests of riscv64 failing"
grep -q "riscv64: FAILED" "$scratch/ci.log" || fail "the linux stage did not say which platform failed"
! STUB_SKIP=static-armv6l-tests run_ci .ci/run linux >"$scratch/ci.log" 2>&1 ||
  fail "the linux stage passed with the tests of static-armv6l never run"
echo "ok    the linux stage fails when a platform's tests fail or never ran"

# Between them, the platform stages run every platform's two workflows.
rm -f "$scratch/workflows"
run_ci .ci/run windows web linux >"$scratch/ci.log" 2>&1 ||
  fail "the platform stages failed with every platform passing: $(tail -n 20 "$scratch/ci.log")"
for platform in "${platforms[@]}"; do
  for preset in "$platform" "$platform-tests"; do
    grep -qx "$preset" "$scratch/workflows" || fail "no stage of CI runs the workflow $preset"
  done
done
echo "ok    the platform stages run every platform's workflows"
