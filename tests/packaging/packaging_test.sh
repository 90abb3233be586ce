#!/usr/bin/env bash
# Every check of what the build hands out, each against the real thing in a
# scratch folder:
#   install  installs the build into a prefix and runs a session from there;
#            the menu entry, its icon and its software centre listing are
#            there and valid
#   menu     the installed menu entry, launched as a desktop launches it,
#            opens the program in a terminal that a session is typed into
#            (run inside tests/support/sealed.sh: a display and session of its own)
#   deb      builds the Debian package: its name and fields, lintian, the
#            hardening of the program in it, its dates; then runs a session;
#            then dpkg installs the release before into a root of its own,
#            upgrades it to this one and goes back, each leaving one set of
#            files and a menu entry that runs, and purges it to nothing
#   zip      builds the Windows zip: its files, line breaks, a stripped program
#   installer  builds the Windows installer and runs it under Wine, in a prefix
#            of its own: over an older release (in the default folder, in
#            another, moved to a third, with its shortcuts in a Start-menu
#            folder of the user's choosing, for the user alone), and again
#            over itself, it leaves one copy, one shortcut beside its README
#            and one Apps entry, whose program runs a session; over a newer
#            one it refuses; every uninstaller left then leaves the prefix's
#            files and registry as they were before
#   tar      builds the static program's tarball: its one folder and files,
#            their dates, a program that needs nothing outside itself (run
#            in an empty root where the program is native), its hardening
#   dates    configures the sources afresh: the manual page's date follows
#            SOURCE_DATE_EPOCH when set, and the last commit's date otherwise
# Usage: packaging_test.sh MODE BUILD_DIR VERSION [LAUNCHER...]
# LAUNCHER (a launcher such as qemu-aarch64 -L /usr/aarch64-linux-gnu) runs a
# program built for another machine.
set -euo pipefail
mode=$1 build=$2 version=$3
shift 3
launcher=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The project's address, as the installer's links and signatures name it.
address=$(cmake -P "$source_dir/cmake/address.cmake" | sed -n 1p)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The session the README shows (tests/golden): the same bytes in every
# release, whatever its number.
golden=$source_dir/tests/golden/one-rocket.output
# A check this machine lacks the tool for is passed over, saying so; where
# every test must run (QUILLORA_ALL_TESTS=ON, as in CI), that fails instead.
lacking() {
  [[ ${QUILLORA_ALL_TESTS-} != ON ]] || fail "$*"
  echo "$*"
}

# shellcheck source=tests/support/wait.sh
source "$(dirname "$0")/../support/wait.sh"

# The alpha of a PNG's top left pixel (RGBA, 8 bits): whatever the row's
# filter, the first pixel of the first row is stored as it is.
corner_alpha() {
  python3 -c 'import sys, zlib
data = open(sys.argv[1], "rb").read()
at, idat = 8, b""
while at < len(data):
    length = int.from_bytes(data[at:at + 4], "big")
    if data[at + 4:at + 8] == b"IDAT":
        idat += data[at + 8:at + 8 + length]
    at += 12 + length
print(zlib.decompress(idat)[4])' "$1"
}

# What Windows shows of a program (Explorer, the taskbar, Add/Remove, its
# Properties): an icon of 16 to 256 px, and version information naming the
# product, its maker and this version. Arguments: the program, and the
# ProductName it must carry.
check_windows_resources() {
  local program=$1 product=$2
  if ! command -v wrestool >/dev/null || ! command -v icotool >/dev/null; then
    lacking "wrestool and icotool (icoutils) are not installed: $(basename "$program")'s resources are not read"
    return 0
  fi
  wrestool -x -t 14 "$program" >"$scratch/icon.ico" 2>/dev/null || true
  [[ -s $scratch/icon.ico ]] || fail "$(basename "$program") has no icon"
  local size sizes
  sizes=$(icotool -l "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  for size in 16 24 32 48 256; do
    [[ " $sizes" == *" $size "* ]] || fail "$(basename "$program")'s icon has no $size px image (it has $sizes)"
  done
  wrestool -x --raw -t 16 "$program" >"$scratch/version.res" 2>/dev/null || true
  [[ -s $scratch/version.res ]] || fail "$(basename "$program") has no version information"
  # Read as Windows reads it: the strings of the table the Translation entry
  # names, and the numbers of the release doc/changelog names first: its
  # major and minor, its letter's place in the alphabet, its -N or 0 (0.2b
  # is 0.2.2.0, 0.2b-1 is 0.2.2.1).
  local released numbers letter=0
  released=$(sed -n '1s/^quillora (\([^)]*\)) .*/\1/p' "$source_dir/doc/changelog")
  [[ $released == "$version" ]] || fail "testing $version, but doc/changelog's newest release is $released"
  [[ $released =~ ^([0-9]+)\.([0-9]+)([a-z]?)(-([0-9]+))?$ ]] || fail "doc/changelog names $released, which breaks the rule of releases"
  [[ -z ${BASH_REMATCH[3]} ]] || letter=$(($(printf '%d' "'${BASH_REMATCH[3]}") - 96))
  numbers=${BASH_REMATCH[1]}.${BASH_REMATCH[2]}.$letter.${BASH_REMATCH[5]:-0}
  python3 "$source_dir/tests/packaging/windows_version.py" "$scratch/version.res" "$version" "$numbers" \
    "ProductName=$product" "CompanyName=The Quillora developers" \
    "LegalCopyright=$(grep -m 1 '^Copyright ' "$source_dir/LICENSE")" >/dev/null ||
    fail "$(basename "$program")'s version information is not what Windows should show"
}

# The desktop's files for the program in an installed tree (ROOT/share): the
# menu entry, its icon and the software centre's listing, each valid, the
# listing naming every release in the changelog.
check_desktop_files() {
  local share=$1 id=invalid.quillora.Quillora release
  [[ -f $share/applications/$id.desktop ]] || fail "no menu entry $id.desktop"
  [[ -f $share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no icon $id.svg"
  # Drawn for its size, on no ground: a menu at 16 px shows the PNG, not the
  # SVG scaled down, and a square ground there reads as a blot.
  local size icon
  for size in 16 24 32 48; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $icon ]] || fail "no ${size} px icon $id.png"
    [[ $(file -b "$icon") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
      fail "the $size px icon is $(file -b "$icon")"
    [[ $(corner_alpha "$icon") == 0 ]] || fail "the $size px icon has a ground: its corner is not transparent"
  done
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w 48 -h 48 -o "$scratch/scalable.png" "$share/icons/hicolor/scalable/apps/$id.svg"
    [[ $(corner_alpha "$scratch/scalable.png") == 0 ]] ||
      fail "the scalable icon has a ground: its corner is not transparent"
  else
    lacking "rsvg-convert is not installed: the scalable icon is not drawn to be checked"
  fi
  # A terminal program, as the desktop's menus are told.
  grep -q '^Categories=.*;ConsoleOnly;' "$share/applications/$id.desktop" ||
    fail "the menu entry's categories lack ConsoleOnly"
  [[ -f $share/metainfo/$id.metainfo.xml ]] || fail "no listing $id.metainfo.xml"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" || fail "the menu entry is not valid"
  else
    lacking "desktop-file-validate is not installed: the menu entry is not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >"$scratch/appstream" 2>&1 ||
      fail "the listing is not valid: $(cat "$scratch/appstream")"
  else
    lacking "appstreamcli is not installed: the listing is not validated"
  fi
  # Every release of the changelog, with the day its entry gives, as a
  # software centre shows it.
  local day stamp
  while read -r release stamp; do
    day=$(date -u -d "$stamp" +%F) || fail "the changelog's date for $release does not read: $stamp"
    grep -q "<release version=\"$release\" date=\"$day\"/>" "$share/metainfo/$id.metainfo.xml" ||
      fail "the listing lacks the release $release of $day: $(grep '<release ' "$share/metainfo/$id.metainfo.xml")"
  done < <(awk '/^quillora \(/ { release = substr($2, 2, length($2) - 2) }
    /^ -- / && release != "" { sub(/.*>  /, ""); print release, $0; release = "" }' "$source_dir/doc/changelog")
}

# The session the README shows (tests/golden), compared byte for byte.
# Arguments: the command that runs the program (the launcher and the
# program's path, by default).
run_session() {
  local command=("$@")
  ((${#command[@]} > 1)) || command=("${launcher[@]}" "$1")
  "${command[@]}" <"$source_dir/tests/golden/one-rocket.input" >"$scratch/got"
  cmp "$scratch/got" "$golden" ||
    fail "the $mode program's session differs"
}

check_manual_page() {
  [[ $1 != *.gz ]] || gzip -t "$1" || fail "no gzipped manual page"
  [[ -f $1 ]] || fail "no manual page $1"
  if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q 'size recovery parachutes' ||
      fail "the manual page does not render"
  else
    lacking "man is not installed: the manual page is not rendered"
  fi
}

# The date the build stamps on what it makes: SOURCE_DATE_EPOCH if set, or
# the last commit's.
source_epoch() {
  if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true
  fi
}

# The date the build was configured to stamp on its packages (see the dates
# mode for how it is chosen); empty where there is none.
packaged_epoch() {
  sed -n 's/^set(CPACK_QUILLORA_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$build/CPackConfig.cmake"
}

# Every entry of a tar listing (tar -tv --full-time, in UTC) dated to the
# second as the sources are: the last commit's time, or SOURCE_DATE_EPOCH.
# The build must have been configured for that date; a tree configured before
# the last commit would stamp an older one.
check_dated_as_sources() {
  local listing=$1 what=$2 epoch packaged dates want
  epoch=$(source_epoch)
  [[ -n $epoch ]] || { echo "not a git checkout: $what not checked against a commit date"; return; }
  packaged=$(packaged_epoch)
  [[ $packaged == "$epoch" ]] ||
    fail "the build stamps $what with ${packaged:-no date}, the sources are dated $epoch: configure it again"
  dates=$(awk '{ print $4, $5 }' <<<"$listing" | sort -u)
  want=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  [[ $dates == "$want" ]] || fail "$what's files are dated $dates, not $want"
}

# Hardened as Debian hardens its own programs (dpkg-buildflags, hardening=+all).
# LINKING is dynamic or static: a static program must need no loader and no
# library, and has no dynamic symbols to name the stack protector by, so its
# compile flags speak for that; it is position-independent wherever the
# toolchain can link it so. Each listing is read whole first: grep -q would
# stop reading early, and the pipe's writer would die of SIGPIPE, which
# pipefail counts as failure.
check_hardening() {
  local program=$1 linking=$2 header segments dynamic symbols
  header=$(readelf -hW "$program") segments=$(readelf -lW "$program")
  dynamic=$(readelf -dW "$program")
  if [[ $linking == static ]]; then
    ! grep -q INTERP <<<"$segments" || fail "the program asks for a loader"
    ! grep -q NEEDED <<<"$dynamic" || fail "the program needs libraries: $dynamic"
  else
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
  fi
  grep -q GNU_RELRO <<<"$segments" || fail "no RELRO segment"
  if grep -q 'Type: *DYN' <<<"$header"; then
    grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || fail "relocations not bound at start (-z now)"
  elif [[ $linking == dynamic ]]; then
    fail "not a position-independent executable"
  elif links_static_pie; then
    fail "not a static position-independent executable, though the toolchain can link one"
  fi
  check_build_flags "$program"
}

# Whether the build's compiler links a static position-independent program:
# tried on a program of our own, whatever the build decided.
links_static_pie() {
  local compiler header segments
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)
  [[ -x $compiler ]] || fail "cannot tell the build's compiler: ${compiler:-none found}"
  printf 'int main() { return 0; }\n' >"$scratch/probe.cc"
  "$compiler" -fPIE -static-pie "$scratch/probe.cc" -o "$scratch/probe" 2>/dev/null || return 1
  header=$(readelf -hW "$scratch/probe") segments=$(readelf -lW "$scratch/probe")
  grep -q 'Type: *DYN' <<<"$header" && ! grep -q INTERP <<<"$segments"
}

check_build_flags() {
  local sections commands=$build/compile_commands.json
  sections=$(readelf -SW "$1")
  ! grep -q '\.comment' <<<"$sections" || fail "the .comment section is still there"
  # Fortification shows in the program only where a call has a checked
  # variant, so its flags are what shows it throughout: every source
  # compiled with them.
  [[ -f $commands ]] || fail "no $commands to read the compile flags from"
  local sources fortified
  sources=$(grep -c '"file": ".*/src/[^"]*\.cc"' "$commands")
  fortified=$(grep '"command"' "$commands" | grep '/src/' |
    grep -- '-D_FORTIFY_SOURCE=2' | grep -c -- '-fstack-protector-strong' || true)
  ((sources > 0 && fortified == sources)) ||
    fail "$fortified of $sources sources compiled with -D_FORTIFY_SOURCE=2 -fstack-protector-strong"
}

case $mode in
  install)
    cmake --install "$build" --prefix "$scratch/root/usr" >/dev/null
    check_manual_page "$scratch/root/usr/share/man/man1/quillora.1.gz"
    check_desktop_files "$scratch/root/usr/share"
    run_session "$scratch/root/usr/bin/quillora"
    ;;
  menu)
    # As a desktop does it: GLib opens the entry (Terminal=true) in the
    # terminal it finds, xterm here, which logs what it shows to a file.
    cmake --install "$build" --prefix "$scratch/root/usr" >/dev/null
    printf 'XTerm*logging: true\nXTerm*logFile: %s\n' "$scratch/screen" >"$scratch/resources"
    XENVIRONMENT=$scratch/resources PATH=$scratch/root/usr/bin:$PATH \
      XDG_DATA_DIRS=$scratch/root/usr/share gio launch \
      "$scratch/root/usr/share/applications/invalid.quillora.Quillora.desktop" &
    shows() { [[ -f $scratch/screen ]] && [[ $(tr -d '\r' <"$scratch/screen") == *"$1" ]]; }
    window() { xdotool search --onlyvisible --class xterm 2>/dev/null | head -n 1; }
    within_2_minutes shows "circular 'chute?(x/c) -> " || fail "the entry opened no program in a terminal"
    terminal=$(window)
    [[ -n $terminal ]] || fail "no terminal window"
    xdotool windowfocus --sync "$terminal"
    # The README's session, an answer at a time as a user types it.
    while read -r answer; do
      # shellcheck disable=SC2034 # read by the check that eval runs
      before=$(wc -c <"$scratch/screen")
      xdotool type --delay 50 "$answer"
      xdotool key Return
      # shellcheck disable=SC2016 # expanded by eval, at each try
      within_2_minutes eval '(($(wc -c <"$scratch/screen") > before + ${#answer} + 2))' ||
        fail "no answer to $answer: $(cat "$scratch/screen")"
    done <"$source_dir/tests/golden/one-rocket.input"
    within_2_minutes shows ' Press Enter to continue ' || fail "no pause: $(cat "$scratch/screen")"
    tr -d '\r' <"$scratch/screen" | grep -qF "$(sed -n '/needs a/p' "$golden" | head -n 1)" ||
      fail "the result is not on the screen: $(cat "$scratch/screen")"
    # The pause holds the window open until Enter, which closes it.
    sleep 1
    [[ -n $(window) ]] || fail "the window closed before Enter"
    xdotool key Return
    # shellcheck disable=SC2016 # expanded by eval, at each try
    within_2_minutes eval '[[ -z $(window) ]]' || fail "the window stayed open after Enter"
    wait
    ;;
  deb)
    (cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
    packages=("$scratch"/out/quillora_*.deb)
    { ((${#packages[@]} == 1)) && [[ -f ${packages[0]} ]]; } || fail "not one package: ${packages[*]}"
    package=${packages[0]}
    arch=$(dpkg-deb -f "$package" Architecture)
    [[ $(basename "$package") == "quillora_${version}_${arch}.deb" ]] ||
      fail "the package is named $(basename "$package")"
    dpkg-deb -f "$package" Depends | grep -q 'libc6' || fail "Depends lacks libc6"
    dpkg-deb -f "$package" Section | grep -qx 'utils' || fail "Section is not utils"
    listing=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time)
    check_dated_as_sources "$listing" "the package"
    if command -v lintian >/dev/null; then
      found=$(lintian -EvIL +pedantic "$package" 2>&1 | sed '/^running with root privileges/d')
      [[ -z $found ]] || fail "lintian: $found"
    else
      lacking "lintian is not installed: the package is not linted"
    fi
    dpkg-deb -x "$package" "$scratch/root"
    check_desktop_files "$scratch/root/usr/share"
    check_hardening "$scratch/root/usr/bin/quillora" dynamic
    check_manual_page "$scratch/root/usr/share/man/man1/quillora.1.gz"
    run_session "$scratch/root/usr/bin/quillora"
    # Installed by dpkg into a root of the test's own (its own database,
    # nothing of this machine's touched): the release before, then this one
    # over it, then back, then purged. Each step leaves one set of files,
    # the package's, with a menu entry that opens a program that runs.
    (cd "$build" && cpack -G DEB -D CPACK_PACKAGE_VERSION=0.1 -B "$scratch/older" >/dev/null)
    older_debs=("$scratch"/older/quillora_0.1_*.deb)
    [[ -f ${older_debs[0]} ]] || fail "no older package was built: ${older_debs[*]}"
    system=$scratch/system
    mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates" "$system/var/lib/dpkg/triggers"
    touch "$system/var/lib/dpkg/status"
    in_system() {
      dpkg --root="$system" --log=/dev/null --force-not-root --force-depends \
        --force-architecture "$@" >"$scratch/dpkg.log" 2>&1 || fail "dpkg $*: $(cat "$scratch/dpkg.log")"
    }
    # The files under the root, but dpkg's own database.
    files_in_system() { (cd "$system" && find . -path ./var/lib/dpkg -prune -o ! -type d -print | sort); }
    empty=$(files_in_system)
    for step in "${older_debs[0]}:0.1" "$package:$version" "${older_debs[0]}:0.1"; do
      in_system -i "${step%:*}"
      installed=$(dpkg-query --admindir="$system/var/lib/dpkg" -W -f '${Version}' quillora)
      [[ $installed == "${step##*:}" ]] || fail "dpkg -i $(basename "${step%:*}") left $installed installed"
      listed=$(dpkg-query --admindir="$system/var/lib/dpkg" -L quillora | while read -r name; do
        [[ -d $system$name ]] || echo ".$name"
      done | sort)
      [[ $(files_in_system) == "$listed" ]] ||
        fail "after dpkg -i $(basename "${step%:*}"), the files are not the package's: $(diff <(echo "$listed") <(files_in_system))"
      entry=$system/usr/share/applications/invalid.quillora.Quillora.desktop
      [[ $(sed -n 's/^Exec=//p' "$entry") == quillora ]] || fail "the menu entry runs $(sed -n 's/^Exec=//p' "$entry")"
      desktop-file-validate "$entry" || fail "the menu entry is not valid after dpkg -i $(basename "${step%:*}")"
      run_session "$system/usr/bin/quillora"
    done
    in_system --purge quillora
    [[ $(files_in_system) == "$empty" ]] || fail "purged, the package left: $(files_in_system)"
    ! dpkg-query --admindir="$system/var/lib/dpkg" -W quillora >/dev/null 2>&1 ||
      fail "purged, dpkg still knows the package"
    ;;
  zip)
    (cd "$build" && cpack -G ZIP -B "$scratch/out" >/dev/null)
    zip=$scratch/out/quillora-${version}-win64.zip
    [[ -f $zip ]] || fail "no package named $(basename "$zip")"
    (cd "$scratch" && unzip -q "$zip")
    folder=$scratch/quillora-${version}-win64
    # Texts Windows opens with a double-click: .txt, CR LF.
    listed=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
    [[ $listed == "./LICENSE.txt ./README.txt ./quillora.exe " ]] || fail "the zip holds $listed"
    for text in README.txt LICENSE.txt; do
      grep -q $'\r$' "$folder/$text" || fail "$text lacks CR LF"
      ! grep -q $'[^\r]$' "$folder/$text" || fail "$text has a bare LF"
    done
    # The README is the Windows one: how to run it and remove it there,
    # and what it does with each answer.
    for words in 'double-click quillora.exe' 'Settings, then Apps' 'Ctrl+Z' 'gives 12 ounces'; do
      tr -d '\r' <"$folder/README.txt" | tr -s ' \n' '  ' | grep -q "$words" ||
        fail "README.txt does not say \"$words\""
    done
    ! objdump -h "$folder/quillora.exe" 2>/dev/null | grep -q debug ||
      fail "quillora.exe is not stripped"
    check_windows_resources "$folder/quillora.exe" Quillora
    ;;
  installer)
    # Wine's menu builder off: nothing is written into the real home's menus.
    export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=d;mshtml=d'
    export SCRATCH=$scratch
    trap 'wineserver --kill >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
    (cd "$build" && cpack -G NSIS64 -B "$scratch/out" >/dev/null)
    (cd "$build" && cpack -G NSIS64 -D CPACK_PACKAGE_VERSION=0.1 -B "$scratch/older" >/dev/null)
    (cd "$build" && cpack -G NSIS64 -D CPACK_PACKAGE_VERSION=9.0 -B "$scratch/newer" >/dev/null)
    setup=$scratch/out/quillora-${version}-win64-setup.exe
    older=$scratch/older/quillora-0.1-win64-setup.exe
    newer=$scratch/newer/quillora-9.0-win64-setup.exe
    for installer in "$setup" "$older" "$newer"; do
      [[ -f $installer ]] || fail "no installer named $(basename "$installer")"
    done
    [[ $(file -b "$setup") == *x86-64* ]] || fail "not a 64-bit installer: $(file -b "$setup")"
    # A Windows program's exit status, once everything it started has ended.
    run() {
      local status=0
      wine "$@" >/dev/null 2>&1 || status=$?
      wineserver -w
      return "$status"
    }
    # What the prefix holds: its files (but the temporary ones) and registry.
    snapshot() {
      (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -print | sort) >"$scratch/$1.files"
      local hive
      for hive in HKLM HKCU; do
        wine reg export "$hive\\Software" "$scratch/$1.$hive.reg" /y >/dev/null 2>&1
        wineserver -w
      done
    }
    # The prefix as the snapshot $1 had it, or a failure saying what differs.
    unchanged_since() {
      local part
      snapshot now
      # (The registry exports are UTF-16; the list of files is not.)
      cmp -s "$scratch/$1.files" "$scratch/now.files" ||
        fail "$2: the prefix's files changed: $(diff "$scratch/$1.files" "$scratch/now.files" | head -n 40)"
      for part in HKLM.reg HKCU.reg; do
        cmp -s "$scratch/$1.$part" "$scratch/now.$part" ||
          fail "$2: the prefix's $part changed: $(diff <(iconv -f UTF-16 -t UTF-8 "$scratch/$1.$part") \
            <(iconv -f UTF-16 -t UTF-8 "$scratch/now.$part") | head -n 40)"
      done
    }
    # Every uninstaller left anywhere, run as Apps runs it, silently.
    uninstall_everything() {
      local uninstaller
      while read -r uninstaller; do
        run "$uninstaller" /S || fail "the silent uninstall by $uninstaller failed"
      done < <(find "$WINEPREFIX/drive_c" -path '*/users/*/Temp' -prune -o -iname uninstall.exe -print)
    }
    uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
    # The one release installed: in the folder $1 (as Windows names it), its
    # entry in the hive $2, its shortcut in the Start-menu folder $3, with
    # README beside it; one copy, one uninstaller, one shortcut, one entry.
    check_installed() {
      local dir=$1 hive=$2 menu=${3:-Quillora} folder other entries entry value
      folder=$(wine winepath -u "$dir" 2>/dev/null | tr -d '\r')
      folder=${folder%/}
      for name in quillora.exe README.txt LICENSE.txt Uninstall.exe; do
        [[ -f $folder/$name ]] || fail "not installed in $dir: $name ($(find "$WINEPREFIX/drive_c" -iname quillora.exe))"
      done
      for name in quillora.exe uninstall.exe; do
        copies=$(find "$WINEPREFIX/drive_c" -path '*/users/*/Temp' -prune -o -iname "$name" -print | wc -l)
        ((copies == 1)) || fail "$copies copies of $name: $(find "$WINEPREFIX/drive_c" -iname "$name")"
      done
      mapfile -t shortcuts < <(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*.lnk' | sort)
      ((${#shortcuts[@]} == 2)) || fail "${#shortcuts[@]} Start-menu shortcuts: ${shortcuts[*]}"
      [[ ${shortcuts[0]} == */"$menu"/Quillora.lnk && ${shortcuts[1]} == */"$menu"/README.lnk ]] ||
        fail "the Start menu holds ${shortcuts[*]}, not Quillora and README in $menu"
      other=HKCU
      [[ $hive == HKCU ]] && other=HKLM
      entries=$(wine reg query "$hive\\$uninstall_key" 2>/dev/null | tr -d '\r' | grep -ci 'quillora' || true)
      ((entries == 1)) || fail "$entries Apps entries in $hive"
      entries=$(wine reg query "$other\\$uninstall_key" 2>/dev/null | tr -d '\r' | grep -ci 'quillora' || true)
      ((entries == 0)) || fail "an Apps entry in $other too"
      entry=$(wine reg query "$hive\\$uninstall_key\\Quillora" 2>/dev/null | tr -d '\r')
      for value in "DisplayName.*Quillora\$" "DisplayVersion.* $version\$" "Publisher.*The Quillora developers" \
        "InstallLocation.*REG_SZ *${dir//\\/\\\\}\$" "HelpLink.*$address\$" \
        "EstimatedSize.*REG_DWORD *0x[0-9a-f]*[1-9a-f]"; do
        grep -qi "$value" <<<"$entry" || fail "the Apps entry lacks $value: $entry"
      done
      # The shortcut opens what it stores, as Windows opens it: a path that
      # names no program says "Path not found" to whoever clicks it.
      target=$( (strings -a "${shortcuts[0]}"; strings -a -el "${shortcuts[0]}") |
        grep -m 1 -i '^[a-z]:\\.*\.exe$' || true)
      [[ -n $target ]] || fail "the shortcut stores no program: $(strings -a "${shortcuts[0]}" | head -n 20)"
      target_file=$(wine winepath -u "$target" 2>/dev/null | tr -d '\r')
      [[ $target_file -ef $folder/quillora.exe ]] || fail "the shortcut opens $target, not $dir\\quillora.exe"
      sed -z 's/\n/\r\n/g' "$golden" >"$scratch/want"
      wine "$target_file" <"$source_dir/tests/golden/one-rocket.input" >"$scratch/got" 2>/dev/null
      cmp "$scratch/got" "$scratch/want" || fail "the session through the Start-menu shortcut differs"
    }
    # Runs the script $2 (bash, as text) beside the installer $1, shown on a
    # display of its own in a Wine desktop of its own, which gives the wizard
    # the keyboard; fails saying $3 when the script does. The script has
    # $installer, the installer's pid; page_text GREP_ARGUMENT..., the lines
    # of the page's texts that match, as the installer writes them out for a
    # page before it shows it (a read of the file while it is being written
    # gives nothing, and is tried again); press KEY..., keys to the wizard.
    on_screen() {
      if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
        lacking "xvfb-run and xdotool are not installed: the installer is not shown on screen"
        return 1
      fi
      find "$WINEPREFIX/drive_c/users" -name ioSpecial.ini -delete 2>/dev/null || true
      export shown=$1
      # The script is in single quotes on purpose: its own bash expands it.
      # shellcheck disable=SC2016
      local helpers='
        set -euo pipefail
        wine explorer /desktop=quillora,800x600 "$shown" >/dev/null 2>&1 &
        installer=$!
        page_text() {
          local page
          page=$(find "$WINEPREFIX/drive_c/users" -name ioSpecial.ini -print -quit 2>/dev/null || true)
          [[ -n $page ]] || return 0
          (iconv -f UTF-16 -t UTF-8 "$page" 2>/dev/null || true) | tr -d "\r" | grep "$@" || true
        }
        press() {
          local desktop
          desktop=$(xdotool search --name "quillora - Wine desktop" 2>/dev/null | head -n 1 || true)
          [[ -n $desktop ]] || return 0
          xdotool windowfocus --sync "$desktop" 2>/dev/null || true
          xdotool key "$@"
        }
'
      xvfb-run -a -s '-screen 0 1024x768x24' bash -c "$helpers$2" || fail "$3"
      wineserver -w
    }
    # The installer $1 on screen: once its first page shows a text matching
    # $2, Cancel and Yes. The page's text is left in $scratch/welcome.
    welcome_then_cancel() {
      export wanted=$2
      # shellcheck disable=SC2016
      on_screen "$1" '
        # The page'"'"'s own text is written out first, then the installer'"'"'s.
        welcome=
        for ((tries = 0; tries < 1200; tries++)); do
          welcome=$(page_text "^Text=.*$wanted")
          [[ -z $welcome ]] || break
          sleep 0.1
        done
        [[ -n $welcome ]] || { echo "FAIL: the installer showed no first page saying \"$wanted\" in 2 minutes" >&2; exit 1; }
        printf "%s\n" "$welcome" >"$SCRATCH/welcome"
        # Cancel (Escape), and Yes (Enter) to "Are you sure you want to
        # quit?". The page is written out a moment before it is shown, and
        # keys sent before it has the keyboard are lost: they are sent again
        # until the installer ends. (A lost Escape with its Enter kept would
        # only move on a page; Cancel there must keep what is installed too.)
        for ((round = 0; round < 24; round++)); do
          press Escape Return
          for ((tries = 0; tries < 50; tries++)); do
            kill -0 "$installer" 2>/dev/null || exit 0
            sleep 0.1
          done
        done
        echo "FAIL: the installer did not end in 2 minutes of Cancel and Yes" >&2
        exit 1' "the installer could not be shown and cancelled"
    }

    # The installer $1 on screen, through its wizard with Enter alone, as
    # far as its Finish page, whose texts are left in $scratch/finish; then
    # Enter there, which closes it (nothing is ticked to run).
    wizard_through() {
      # shellcheck disable=SC2016
      on_screen "$1" '
        # Until the Finish page, Enter (Next, Install) once a second, each
        # time after a look that it is not there yet.
        finish=
        for ((tries = 0; tries < 1800; tries++)); do
          kill -0 "$installer" 2>/dev/null || break
          finish=$(page_text -e "^Text=Run Quillora" -e "^Text=Show README")
          [[ $finish != *Run*Show* ]] || break
          ((tries % 10)) || press Return
          sleep 0.1
        done
        [[ $finish == *Run*Show* ]] || { echo "FAIL: the wizard showed no Finish page offering to run Quillora and show its README" >&2; exit 1; }
        printf "%s\n" "$finish" >"$SCRATCH/finish"
        for ((round = 0; round < 120; round++)); do
          kill -0 "$installer" 2>/dev/null || exit 0
          press Return
          sleep 1
        done
        echo "FAIL: the wizard did not close from its Finish page in 2 minutes" >&2
        exit 1' "the installer's wizard could not be gone through"
    }

    check_windows_resources "$setup" Quillora
    nsi=$scratch/out/_CPack_Packages/win64/NSIS64/project.nsi
    grep -qx "BrandingText \"Quillora $version\"" "$nsi" || fail "the installer's pages show another maker's name"
    grep -qx "Caption \"Quillora $version Setup\"" "$nsi" || fail "the installer's title does not name $version"
    run wineboot --init
    # Folders of the user's own, to install into, and the one where programs
    # for one user go (Windows makes it with the first such program, and
    # leaves it).
    local_data=$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
    wineserver -w
    mkdir -p "$WINEPREFIX/drive_c/Tools" "$WINEPREFIX/drive_c/Apps" \
      "$(wine winepath -u "$local_data" 2>/dev/null | tr -d '\r')/Programs"
    snapshot before

    # Through the wizard, as a person goes, pressing Enter: installed for
    # everyone, into Program Files, with a Finish page that offers to run it
    # and to show its README.
    if wizard_through "$setup"; then
      check_installed 'C:\Program Files\Quillora' HKLM
      uninstall_everything
      unchanged_since before "installed through the wizard, then uninstalled"
    fi

    # Over an older release in the default folder, as a person meets it: the
    # first page names both releases, and Cancel there leaves the older one
    # as it was. Then this release over it, and again over itself.
    run "$older" /S || fail "the silent install of $(basename "$older") failed"
    snapshot older
    if welcome_then_cancel "$setup" "is installed on this computer"; then
      welcome=$(cat "$scratch/welcome")
      [[ $welcome == *"Quillora 0.1 is installed"*"replace it with Quillora $version"* ]] ||
        fail "the first page of a second install does not name both releases: $welcome"
      unchanged_since older "cancelled at its first page"
    fi
    for installer in "$setup" "$setup"; do
      run "$installer" /S || fail "the silent install of $(basename "$installer") failed"
    done
    check_installed 'C:\Program Files\Quillora' HKLM
    uninstall_everything
    unchanged_since before "uninstalled"

    # An older release in a folder of its own: upgraded there, and again.
    run "$older" /S '/D=C:\Tools\Quillora' || fail "the older release could not go into C:\\Tools"
    run "$setup" /S || fail "the upgrade in C:\\Tools failed"
    check_installed 'C:\Tools\Quillora' HKLM
    run "$setup" /S || fail "the reinstall in C:\\Tools failed"
    check_installed 'C:\Tools\Quillora' HKLM
    uninstall_everything
    unchanged_since before "upgraded in another folder, then uninstalled"

    # An upgrade that moves to a new folder: the old one goes whole.
    run "$older" /S '/D=C:\Tools\Quillora' || fail "the older release could not go into C:\\Tools"
    run "$setup" /S '/D=C:\Apps\Quillora' || fail "the upgrade into C:\\Apps failed"
    check_installed 'C:\Apps\Quillora' HKLM
    [[ ! -e $WINEPREFIX/drive_c/Tools/Quillora ]] ||
      fail "the old folder is left: $(find "$WINEPREFIX/drive_c/Tools")"
    uninstall_everything
    unchanged_since before "moved to another folder, then uninstalled"

    # A Start-menu folder of the user's choosing, as the wizard keeps it.
    wine reg add 'HKLM\Software\The Quillora developers\Quillora' /v 'Start Menu Folder' /d Rocketry /f >/dev/null 2>&1
    wineserver -w
    run "$older" /S || fail "the older release could not be installed into Rocketry"
    run "$setup" /S || fail "the upgrade with the shortcuts in Rocketry failed"
    check_installed 'C:\Program Files\Quillora' HKLM Rocketry
    uninstall_everything
    unchanged_since before "with its shortcuts in Rocketry, uninstalled"

    # A newer release, then this one: the silent install refuses and says
    # why; the wizard's first page says so.
    run "$newer" /S || fail "the silent install of the newer release failed"
    status=0
    run "$setup" /S || status=$?
    ((status == 3)) || fail "a silent install over a newer release ended with $status, not 3"
    log=$(find "$WINEPREFIX/drive_c/users" -name quillora-setup.log -exec cat {} + | tr -d '\r')
    [[ $log == *"Quillora 9.0, a newer release, is installed"* ]] || fail "the refusal is not in the log: $log"
    wine reg query "HKLM\\$uninstall_key\\Quillora" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q ' 9\.0$' ||
      fail "the newer release's entry changed"
    if welcome_then_cancel "$setup" "a newer release"; then
      grep -q "Quillora 9.0, a newer release than this one, is installed" "$scratch/welcome" ||
        fail "over a newer release, the first page says: $(cat "$scratch/welcome")"
    fi
    uninstall_everything
    unchanged_since before "a newer release, uninstalled"

    # For the user alone: an older release, then this one over it, which
    # follows it there.
    run "$older" /S /CurrentUser || fail "the older release could not be installed for the user alone"
    run "$setup" /S || fail "the upgrade for the user alone failed"
    check_installed "$local_data\\Programs\\Quillora" HKCU
    uninstall_everything
    unchanged_since before "installed for the user alone, uninstalled"
    ;;
  tar)
    (cd "$build" && cpack -G TGZ -B "$scratch/out" >/dev/null)
    tarballs=("$scratch"/out/quillora-"$version"-*-linux.tar.gz)
    { ((${#tarballs[@]} == 1)) && [[ -f ${tarballs[0]} ]]; } || fail "not one tarball: ${tarballs[*]}"
    folder=$(basename "${tarballs[0]}" .tar.gz)
    # One folder, as named as the tarball, holding exactly these, by root,
    # dated as the sources are.
    listing=$(TZ=UTC tar -tvzf "${tarballs[0]}" --full-time --numeric-owner)
    names=$(awk '{ print $6 }' <<<"$listing" | sort)
    want=$(printf '%s\n' "$folder/LICENSE" "$folder/README.md" "$folder/quillora" \
      "$folder/quillora.1")
    [[ $names == "$want" ]] || fail "the tarball holds: $names"
    owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
    [[ $owners == 0/0 ]] || fail "files not owned by root: $owners"
    grep -q '^-rwxr-xr-x .* '"$folder"'/quillora$' <<<"$listing" || fail "the program is not executable"
    check_dated_as_sources "$listing" "the tarball"
    tar -xzf "${tarballs[0]}" -C "$scratch"
    program=$scratch/$folder/quillora
    # Its README speaks of what is in the folder: how to run and check it,
    # not how to build it from sources the tarball does not hold.
    readme=$scratch/$folder/README.md
    for words in "Quillora $version" './quillora' 'man ./quillora.1' 'sha256sum --check'; do
      grep -qF "$words" "$readme" || fail "the tarball's README does not say \"$words\""
    done
    for words in 'cmake' 'doc/' 'Run it, test it' 'libgtest'; do
      ! grep -qF "$words" "$readme" || fail "the tarball's README speaks of \"$words\", which the tarball lacks"
    done
    # Its session runs as written there.
    piped=$(sed -n "s/^printf '\(.*\)' | .\/quillora\$/\1/p" "$readme")
    [[ -n $piped ]] || fail "the tarball's README pipes no answers in"
    # shellcheck disable=SC2059 # the README's format string, as it is written there
    printf "$piped" | (cd "$scratch/$folder" && "${launcher[@]}" ./quillora) >"$scratch/piped" ||
      fail "the README's piped session failed"
    grep -q 'needs a .* inch' "$scratch/piped" || fail "the README's piped session sized nothing: $(cat "$scratch/piped")"
    check_hardening "$program" static
    check_manual_page "$scratch/$folder/quillora.1"
    run_session "$program"
    # Nothing outside itself: the program alone in an otherwise empty root.
    # A root of one's own needs root, or a user namespace that maps us to it.
    if ((${#launcher[@]} == 0)); then
      mkdir "$scratch/empty"
      cp "$program" "$scratch/empty/quillora"
      if [[ $(id -u) == 0 ]]; then
        run_session chroot "$scratch/empty" /quillora
      elif unshare -r true 2>/dev/null; then
        run_session unshare -r chroot "$scratch/empty" /quillora
      else
        lacking "neither root nor user namespaces here: not run in an empty root"
      fi
    fi
    ;;
  dates)
    for epoch in 1000000000 ""; do
      rm -rf "$scratch/configured"
      if [[ -n $epoch ]]; then
        SOURCE_DATE_EPOCH=$epoch cmake -S "$source_dir" -B "$scratch/configured" \
          -DQUILLORA_TESTS=OFF >/dev/null
      else
        env -u SOURCE_DATE_EPOCH cmake -S "$source_dir" -B "$scratch/configured" \
          -DQUILLORA_TESTS=OFF >/dev/null
        epoch=$(unset SOURCE_DATE_EPOCH; source_epoch)
      fi
      [[ -n $epoch ]] || { echo "not a git checkout: no commit date to check"; continue; }
      want=$(date -u -d "@$epoch" '+%Y-%m-%d')
      grep -q "^\.TH QUILLORA 1 $want " "$scratch/configured/quillora.1" ||
        fail "the manual page is not dated $want: $(grep '^\.TH' "$scratch/configured/quillora.1")"
    done
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASS: $mode"
