#!/usr/bin/env bash
# A release that changes no byte of the dialogue: the sources as they are,
# with one more changelog entry on top (this release's number, then -1, or
# -N+1 after -N). Built from scratch, its program writes the golden session
# byte for byte, banner and all; its .deb carries the new number, which dpkg
# puts after this release's, and so do the four numbers Windows compares.
# Usage: release_raised.sh SOURCE_DIR RELEASE
set -euo pipefail
source_dir=$1 release=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ $release == *-* ]]; then
  raised=${release%-*}-$((${release##*-} + 1))
else
  raised=$release-1
fi

mkdir "$scratch/sources"
(cd "$source_dir" && tar -c --exclude='./build*' --exclude=./.git --exclude=node_modules .) |
  tar -x -C "$scratch/sources"
{
  printf 'quillora (%s) unstable; urgency=medium\n\n  * The same program, released again.\n\n' "$raised"
  printf ' -- Quillora developers <developers@quillora.invalid>  Fri, 01 Jan 2027 12:00:00 +0000\n\n'
  cat "$source_dir/doc/changelog"
} >"$scratch/sources/doc/changelog"

cmake -S "$scratch/sources" -B "$scratch/build" -G Ninja -D QUILLORA_TESTS=OFF >/dev/null
cmake --build "$scratch/build" >/dev/null
"$scratch/build/quillora" <"$source_dir/tests/golden/one-rocket.input" >"$scratch/got"
cmp "$scratch/got" "$source_dir/tests/golden/one-rocket.output" ||
  fail "release $raised writes another session than release $release"

(cd "$scratch/build" && cpack -G DEB -B "$scratch/packages" >/dev/null)
debs=("$scratch"/packages/quillora_"$raised"_*.deb)
[[ -f ${debs[0]} ]] || fail "no quillora_${raised}_*.deb: $(ls "$scratch/packages")"
[[ $(dpkg-deb -f "${debs[0]}" Version) == "$raised" ]] || fail "the .deb is not version $raised"
dpkg --compare-versions "$release" lt "$raised" || fail "dpkg puts $raised before $release"

cat >"$scratch/numbers.cmake" <<EOF
include($source_dir/cmake/version-numbers.cmake)
quillora_version_numbers(\${RELEASE} numbers)
execute_process(COMMAND \${CMAKE_COMMAND} -E echo \${numbers})
EOF
numbers() { cmake -D "RELEASE=$1" -P "$scratch/numbers.cmake"; }
old=$(numbers "$release") new=$(numbers "$raised")
[[ -n $old && -n $new ]] || fail "no Windows numbers for $release ($old) or $raised ($new)"
[[ $(printf '%s\n' "$new" "$old" | sort -V | tail -n 1) == "$new" && $new != "$old" ]] ||
  fail "Windows puts $raised ($new) before $release ($old)"
echo "release $raised after $release on dpkg ($raised) and Windows ($old < $new), with the same session"
