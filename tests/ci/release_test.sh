#!/usr/bin/env bash
# The release command's refusals, in a clone of its own: each way the tag,
# the changelog and the tree can disagree is refused with exit status 3, a
# message that names what disagrees, and nothing built or laid out. (CI's
# release stage runs it through to a published tree.)
# Usage: release_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$scratch/tree
git clone -q "$source_dir" "$tree"
cd "$tree"
git config user.email test@example.org
git config user.name "Release test"
# The command and what it reads as they are in the sources being tested,
# committed here if they are not yet.
for file in .ci/release cmake/release-number.cmake cmake/version-numbers.cmake doc/changelog; do
  cp "$source_dir/$file" "$file"
done
git add -A
git diff --cached --quiet || git commit -qm "The sources under test"
number=$(cmake -D SOURCE=. -P cmake/release-number.cmake)

# case: what to set up | what the refusal must say
refused() {
  local what=$1 want=$2 status=0
  .ci/release "$scratch/out" >"$scratch/said" 2>&1 || status=$?
  [[ $status -eq 3 ]] || fail "$what: exit status $status, not 3: $(cat "$scratch/said")"
  grep -qF -- "$want" "$scratch/said" || fail "$what: the refusal does not say \"$want\": $(cat "$scratch/said")"
  [[ ! -e build-dist && ! -e $scratch/out ]] || fail "$what: something was built or laid out"
  echo "refused, $what: $(head -n 1 "$scratch/said")"
}

refused "no tag" "has no tag v<number>; doc/changelog's newest entry is release $number"
git tag "v9.9"
refused "a tag of another release" "HEAD's tag (v9.9) does not name release $number"
git tag -d v9.9 >/dev/null

# The changelog without this release: its newest entry is the one before.
git tag "v$number-1"
refused "a changelog without the release" "HEAD's tag (v$number-1) does not name release $number"
git tag -d "v$number-1" >/dev/null

git tag "v$number"
echo "more" >>README.md
refused "a changed file" "the tree is not clean"
git checkout -q README.md
touch left-behind
refused "a file not committed" "left-behind"
rm left-behind

# A changelog whose newest entry breaks the rule of numbers, tagged as it says.
sed -i "1s/($number)/($number.1)/" doc/changelog
git commit -qam "A number outside the rule"
git tag "v$number.1"
refused "a number outside the rule" "doc/changelog"
echo "every disagreement refused, with nothing built"
