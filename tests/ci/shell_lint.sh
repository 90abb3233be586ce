#!/usr/bin/env bash
# Every shell script of the tree held to shellcheck, found by itself: each file
# whose first line runs a shell (#! ... sh or bash), or that names its shell
# for shellcheck (a file that is only sourced). A script added anywhere is
# held too, in a checkout and in the source tarball alike.
# Usage: tests/ci/shell_lint.sh SOURCE_DIR
set -euo pipefail
cd "$1"
scripts=()
while IFS= read -r -d '' file; do
  first=$(head -c 200 "$file" | head -n 1 | tr -d '\0')
  if [[ $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) || $first =~ ^#\ shellcheck\ shell= ]]; then
    scripts+=("${file#./}")
  fi
done < <(find . -type d \( -name .git -o -name 'build*' -o -name node_modules \) -prune -o -type f -print0 | sort -z)
((${#scripts[@]})) || { echo "no shell script found under $1" >&2; exit 1; }
shellcheck --external-sources "${scripts[@]}"
echo "${#scripts[@]} shell scripts: ${scripts[*]}"
