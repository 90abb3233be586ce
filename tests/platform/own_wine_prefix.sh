#!/usr/bin/env bash
# Runs a command with Wine in a prefix of its own, made for it and removed
# after it, with that prefix's server stopped: the caller's Wine (its prefix
# and its server) is never touched, and two builds testing at once keep apart.
# Usage: tests/platform/own_wine_prefix.sh COMMAND...
set -euo pipefail
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quillora-wine-XXXXXX")
export WINEPREFIX
trap 'wineserver --kill >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
"$@"
