#!/usr/bin/env bash
# The Windows tests leave the user's Wine alone: a Wine server of the default
# prefix (in a home made for this test, never the real one) runs through some
# of the platform suite, and is still there after it. Stops only the server
# it started, by its pid.
# Usage: tests/platform/wine_left_alone.sh PLATFORM_TESTS [--crlf] LAUNCHER PROGRAM
set -euo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/quillora-home-XXXXXX")
decoy=
trap 'if [[ -n $decoy ]]; then kill "$decoy" 2>/dev/null || true; wait "$decoy" 2>/dev/null || true; fi
rm -rf "$home"' EXIT
export HOME=$home
unset WINEPREFIX
mkdir "$home/.wine"
# The user's own server, of the default prefix, as a desktop session keeps one.
wineserver --foreground --persistent &
decoy=$!
"$@" --gtest_filter='PlatformArgumentsTest.*' >"$home/suite.log" 2>&1 ||
  { cat "$home/suite.log"; echo "the platform tests failed" >&2; exit 1; }
if ! kill -0 "$decoy" 2>/dev/null; then
  echo "the Windows tests stopped the Wine server of the default prefix, which is not theirs" >&2
  exit 1
fi
# (The server keeps a file of its own there; a prefix made holds a registry.)
if [[ -e $home/.wine/system.reg || -e $home/.wine/drive_c ]]; then
  echo "the Windows tests made their prefix in the default one: $(ls -A "$home/.wine")" >&2
  exit 1
fi
echo "the default prefix's Wine server ran through the suite, its prefix untouched"
