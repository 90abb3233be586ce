#!/usr/bin/env bash
# The C++ as clang-format has it (.clang-format), with the clang-format
# version the project is formatted with: another version lays some lines out
# otherwise, so with it the check is skipped, and says why.
# Usage: tests/ci/cxx_format.sh SOURCE_DIR VERSION
set -euo pipefail
cd "$1"
found=$(clang-format --version)
if [[ ! $found =~ version\ $2\. ]]; then
  echo "skipped: the C++ is formatted with clang-format $2, and this is: $found"
  exit 77
fi
mapfile -d '' -t sources < <(find src tests bench -type d \( -name 'build*' -o -name node_modules \) -prune -o \
  -type f \( -name '*.cc' -o -name '*.h' \) -print0 | sort -z)
((${#sources[@]})) || { echo "no C++ found under $1" >&2; exit 1; }
clang-format --dry-run -Werror "${sources[@]}"
echo "${#sources[@]} C++ files as clang-format $2 has them"
