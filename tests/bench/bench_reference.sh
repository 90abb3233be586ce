#!/usr/bin/env bash
# The benchmark's C yardstick (bench/reference.c) writes what quillora writes,
# byte for byte with the same exit status, on the benchmark's own session
# and the README's: a text changed in either, and the figures would compare
# different work.
# Usage: bench_reference.sh SOURCE_DIR QUILLORA REFERENCE...
set -euo pipefail
source_dir=$1 quillora=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

awk -v rockets=1000 -f "$source_dir/bench/make_session.awk" >"$scratch/fleet"
cp "$source_dir/tests/golden/one-rocket.input" "$scratch/one-rocket"
for session in fleet one-rocket; do
  status=0
  "$quillora" <"$scratch/$session" >"$scratch/want" || status=$?
  for reference in "$@"; do
    got_status=0
    "$reference" <"$scratch/$session" >"$scratch/got" || got_status=$?
    cmp "$scratch/want" "$scratch/got" ||
      fail "$(basename "$reference") writes otherwise than quillora on the $session session: $(diff <(od -c "$scratch/want") <(od -c "$scratch/got") | head -n 10)"
    ((got_status == status)) || fail "$(basename "$reference") ends with $got_status, quillora with $status, on the $session session"
  done
done
echo "PASS: the yardstick writes quillora's bytes"
