#!/usr/bin/env bash
# Installs the build into a scratch prefix ("install"), or builds the Debian
# package and unpacks it ("deb"), then runs the program from there.
# Usage: packaging_test.sh install|deb BUILD_DIR VERSION
set -euo pipefail
mode=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
  install)
    cmake --install "$build" --prefix "$scratch/root/usr" >/dev/null
    ;;
  deb)
    (cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
    package="$scratch/out/quillora_${version}_$(dpkg --print-architecture).deb"
    [[ -f $package ]] || fail "no package named $(basename "$package")"
    dpkg-deb -f "$package" Depends | grep -q 'libc6' || fail "Depends lacks libc6"
    dpkg-deb -f "$package" Section | grep -qx 'utils' || fail "Section is not utils"
    dpkg-deb -x "$package" "$scratch/root"
    ;;
  *) fail "unknown mode $mode" ;;
esac

page="$scratch/root/usr/share/man/man1/quillora.1.gz"
gzip -t "$page" || fail "no gzipped manual page"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'size recovery parachutes' ||
    fail "the manual page does not render"
fi

# A short session, compared byte for byte.
printf 'x\nn\n16\nn\nn\n' | "$scratch/root/usr/bin/quillora" >"$scratch/got"
printf '%s' $'Quillora\xAA Brellisto v0.2b by the backyard rocketry workbench\n\n' \
  $'\nDo you want an X-form or circular \'chute?(x/c) -> ' \
  $'\nWill your rocket use a drogue \'chute? (y/n) -> ' \
  $'\nYour rocket\'s weight in ounces? -> ' \
  $'\n\nYour 1.00 pound rocket needs a 34.70 inch x-form parachute.\n' \
  $'\nSee note about rocket parachute sizes?(y/n) -> ' \
  $'\nCalculate a parachute size for another rocket?\n(y/n) -> ' \
  $'\nThanks for using Quillora\xA8 May all your rockets land softly.\a' >"$scratch/want"
cmp "$scratch/got" "$scratch/want" || fail "the $mode program's session differs"
echo "PASS: $mode"
