#!/usr/bin/env bash
# Runs a link of the WebAssembly build (the command given), and fails it when
# Asyncify says that a pattern it was given matches no function. Such a
# pattern is stale (the function it meant was renamed or went), so what it
# was to leave out is instrumented after all, at a cost in size and start-up.
# Usage: web/strict-link.sh LINK-COMMAND...
set -uo pipefail
output=$("$@" 2>&1)
status=$?
[[ -z $output ]] || printf '%s\n' "$output"
if grep -q 'Asyncify .*list contained a non-matching pattern' <<<"$output"; then
  echo "web/CMakeLists.txt: an Asyncify pattern matches no function; mend or drop it" >&2
  exit 1
fi
exit "$status"
