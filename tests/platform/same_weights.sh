#!/usr/bin/env bash
# Runs one session with every weight from 1 to 200,000, circular and X-form,
# each with a drogue, through the native program and through another build's
# command (a launcher and its program), and fails unless both write exactly
# the same bytes.
# Usage: same_weights.sh NATIVE_PROGRAM COMMAND...
set -euo pipefail
native=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

awk 'BEGIN {
  for (w = 1; w <= 200000; w++) printf "c\ny\n%d\nn\ny\nx\ny\n%d\nn\n%s\n", w, w, w < 200000 ? "y" : "n"
}' >"$scratch/in"
"$native" <"$scratch/in" | sha256sum >"$scratch/native"
"$@" <"$scratch/in" | sha256sum >"$scratch/platform"
if ! cmp -s "$scratch/native" "$scratch/platform"; then
  echo "FAIL: the outputs differ; first differences:" >&2
  diff <("$native" <"$scratch/in") <("$@" <"$scratch/in") | head -n 20 >&2
  exit 1
fi
echo "PASS: $(wc -l <"$scratch/in") lines of answers, the same output"
