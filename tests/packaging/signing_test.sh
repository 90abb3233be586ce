#!/usr/bin/env bash
# The release's signatures, made with throwaway keys (tests/packaging/throwaway_keys.sh):
#   programs  the Windows build packed by cpack, unsigned, then signed with a
#             key file and with the same key in a SoftHSM token: the program
#             in the zip, the setup program and its uninstaller verify
#             against the certificate and name the product; a changed byte
#             fails each; the two signed builds are the same bytes; signing
#             changes nothing but the signature; without keys nothing is
#             signed; a wrong PIN stops cpack with no package made, naming
#             the setting and never the PIN or a path
#   dist      a dist tree stops at once, with nothing built, for each wrong
#             setting (a missing file, the wrong kind of key, an expired
#             key, a wrong or missing passphrase, a certificate without its
#             key), naming the setting and never a key's path; SHA256SUMS
#             signed as dist signs it verifies with the public key beside it,
#             and fails for a changed byte; the build tree holds no key
# Usage: signing_test.sh programs BUILD_DIR VERSION
#        signing_test.sh dist SOURCE_DIR
set -euo pipefail
mode=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The project's address, as the installer's links and signatures name it.
address=$(cmake -P "$source_dir/cmake/address.cmake" | sed -n 1p)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

keys=$scratch/keys
bash "$source_dir/tests/packaging/throwaway_keys.sh" "$keys"
cert=$keys/codesign/cert.pem

# The file's Authenticode signature holds, by the throwaway certificate, and
# names the product and its page.
verifies() {
  local found
  found=$(osslsigncode verify -CAfile "$cert" -in "$1" 2>&1) || return 1
  grep -q 'Signature verification: ok' <<<"$found" &&
    grep -q 'Text description: Quillora' <<<"$found" &&
    awk -v want="URL description: $address" '{ sub(/^[ \t]+/, ""); sub(/[ \r]+$/, "") } $0 == want { found = 1 } END { exit !found }' <<<"$found"
}
signed() { osslsigncode extract-signature -in "$1" -out "$scratch/signature" >/dev/null 2>&1; }
# A copy of the file with one byte changed, half way in.
changed() {
  python3 -c 'import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)' "$1" "$2"
}

# The packages of a cpack run into OUT, with the settings of ENV_FILE (or
# none), in a clean environment of settings; the Windows programs unpacked
# under OUT/programs.
pack() {
  local out=$1 env_file=${2-}
  (
    unset "${!QUILLORA_CODESIGN@}" "${!QUILLORA_SIGNING@}"
    # shellcheck source=/dev/null # the settings are written as the keys are made
    [[ -z $env_file ]] || source "$env_file"
    cd "$build" && cpack -B "$out" >"$out.log" 2>&1
  ) || fail "cpack failed: $(tail -n 20 "$out.log")"
  mkdir -p "$out/programs"
  unzip -q -d "$out/programs/zip" "$out/quillora-$version-win64.zip"
  7z x -y -o"$out/programs/setup" "$out/quillora-$version-win64-setup.exe" Uninstall.exe >/dev/null
  [[ -f $out/programs/setup/Uninstall.exe ]] || fail "no uninstaller in the setup program"
  cp "$out/quillora-$version-win64-setup.exe" "$out/programs/setup.exe"
  cp "$out/programs/zip/quillora-$version-win64/quillora.exe" "$out/programs/quillora.exe"
}
programs=(quillora.exe setup.exe setup/Uninstall.exe)

case $mode in
  programs)
    build=$2 version=$3
    pack "$scratch/unsigned"
    for program in "${programs[@]}"; do
      ! signed "$scratch/unsigned/programs/$program" || fail "$program is signed with no key given"
    done
    pack "$scratch/file" "$keys/env"
    for program in "${programs[@]}"; do
      verifies "$scratch/file/programs/$program" || fail "$program does not verify: $(osslsigncode verify -CAfile "$cert" -in "$scratch/file/programs/$program" 2>&1 | tail -n 5)"
      changed "$scratch/file/programs/$program" "$scratch/changed.exe"
      ! verifies "$scratch/changed.exe" || fail "$program with a byte changed still verifies"
    done
    osslsigncode remove-signature -in "$scratch/file/programs/quillora.exe" -out "$scratch/bare.exe" >/dev/null
    cmp "$scratch/bare.exe" "$scratch/unsigned/programs/quillora.exe" ||
      fail "quillora.exe without its signature is not the unsigned program"
    pack "$scratch/token" "$keys/token.env"
    for package in "quillora-$version-win64.zip" "quillora-$version-win64-setup.exe"; do
      cmp "$scratch/file/$package" "$scratch/token/$package" ||
        fail "$package signed by the token differs from the same key's file"
    done
    # A wrong PIN: cpack stops, with the setting named, and makes nothing.
    mkdir -p "$scratch/wrong"
    if (
      # shellcheck source=/dev/null # the settings are written as the keys are made
      source "$keys/token.env"
      export QUILLORA_CODESIGN_KEY="pkcs11:token=quillora;object=signer;type=private;pin-value=987654"
      cd "$build" && cpack -B "$scratch/wrong" >"$scratch/wrong.log" 2>&1
    ); then
      fail "cpack signed with a wrong PIN"
    fi
    grep -q 'QUILLORA_CODESIGN_KEY' "$scratch/wrong.log" || fail "a wrong PIN's failure names no setting: $(tail -n 20 "$scratch/wrong.log")"
    ! grep -q -e 987654 -e "$keys" "$scratch/wrong.log" || fail "a failure shows a PIN or a key's path: $(cat "$scratch/wrong.log")"
    made=$(find "$scratch/wrong" -maxdepth 1 -type f)
    [[ -z $made ]] || fail "a failed signing left packages: $made"
    ;;
  dist)
    tree=$scratch/dist
    (cd "$2" && cmake --preset dist -B "$tree") >"$scratch/configure.log" 2>&1 ||
      fail "a dist tree could not be configured: $(tail -n 20 "$scratch/configure.log")"
    printf 'not a key\n' >"$scratch/not-a-key"
    # setting=value ...|the setting the message must name
    cases=(
      "QUILLORA_SIGNING_KEY=$keys/missing.asc|QUILLORA_SIGNING_KEY"
      "QUILLORA_SIGNING_KEY=$keys/openpgp/public.asc|QUILLORA_SIGNING_KEY"
      "QUILLORA_SIGNING_KEY=$scratch/not-a-key|QUILLORA_SIGNING_KEY"
      "QUILLORA_SIGNING_KEY=$keys/openpgp/expired.asc|QUILLORA_SIGNING_KEY"
      "QUILLORA_SIGNING_KEY=$keys/openpgp/key.asc|QUILLORA_SIGNING_PASSPHRASE_FILE"
      "QUILLORA_SIGNING_KEY=$keys/openpgp/key.asc QUILLORA_SIGNING_PASSPHRASE_FILE=$scratch/not-a-key|QUILLORA_SIGNING_PASSPHRASE_FILE"
      "QUILLORA_SIGNING_KEY=$keys/openpgp/key.asc QUILLORA_SIGNING_PASSPHRASE_FILE=$keys/gone|QUILLORA_SIGNING_PASSPHRASE_FILE"
      "QUILLORA_CODESIGN_CERT=$cert|QUILLORA_CODESIGN_KEY"
      "QUILLORA_CODESIGN_CERT=$cert QUILLORA_CODESIGN_KEY=$cert|QUILLORA_CODESIGN_KEY"
      "QUILLORA_CODESIGN_CERT=$keys/codesign/key.pem QUILLORA_CODESIGN_KEY=$keys/codesign/key.pem|QUILLORA_CODESIGN_CERT"
      "QUILLORA_CODESIGN_CERT=$cert QUILLORA_CODESIGN_KEY=pkcs11:token=quillora|QUILLORA_CODESIGN_PKCS11_MODULE"
    )
    for case in "${cases[@]}"; do
      settings=${case%|*} named=${case##*|}
      # shellcheck disable=SC2086 # the settings are words on purpose
      if env -u QUILLORA_SIGNING_KEY -u QUILLORA_SIGNING_PASSPHRASE_FILE -u QUILLORA_CODESIGN_CERT \
        -u QUILLORA_CODESIGN_KEY -u QUILLORA_CODESIGN_PKCS11_MODULE $settings \
        cmake --build "$tree" --parallel >"$scratch/build.log" 2>&1; then
        fail "dist went on with $settings"
      fi
      grep -q "$named" "$scratch/build.log" || fail "with $settings, dist's message does not name $named: $(tail -n 20 "$scratch/build.log")"
      ! grep -q -e "$keys" -e "$scratch/not-a-key" "$scratch/build.log" ||
        fail "with $settings, dist's output shows a key's path: $(cat "$scratch/build.log")"
      built=$(find "$tree" -maxdepth 2 \( -name '*.done' -o -name 'SHA256SUMS*' -o -name 'quillora[-_]*' \) -print)
      [[ -z $built ]] || fail "with $settings, dist built $built"
    done
    # SHA256SUMS as dist signs it, over a folder of its own.
    folder=$scratch/folder
    mkdir -p "$folder"
    printf 'a download\n' >"$folder/quillora-0-x.tar.gz"
    (cd "$folder" && sha256sum quillora-0-x.tar.gz >SHA256SUMS)
    # The same environment as dist's own step, keys given.
    # shellcheck source=/dev/null # the settings are written as the keys are made
    (source "$keys/env" && bash "$source_dir/cmake/signing/openpgp.sh" sign "$folder") >"$scratch/sign.log" ||
      fail "SHA256SUMS could not be signed: $(cat "$scratch/sign.log")"
    home=$scratch/verifier
    mkdir -m 700 "$home"
    gpg --homedir "$home" --batch --quiet --import "$folder/quillora-signing-key.asc" 2>/dev/null
    wanted=$(gpg --homedir "$home" --batch --with-colons --show-keys "$keys/openpgp/public.asc" | awk -F: '$1 == "fpr" { print $10; exit }')
    grep -q "$wanted" "$scratch/sign.log" || fail "the signing does not say the key it signed with: $(cat "$scratch/sign.log")"
    gpg --homedir "$home" --batch --status-fd 1 --verify "$folder/SHA256SUMS.asc" "$folder/SHA256SUMS" 2>/dev/null |
      grep -q "VALIDSIG $wanted" || fail "SHA256SUMS.asc does not verify by the release key"
    changed "$folder/SHA256SUMS" "$scratch/SHA256SUMS"
    ! gpg --homedir "$home" --batch --verify "$folder/SHA256SUMS.asc" "$scratch/SHA256SUMS" 2>/dev/null ||
      fail "SHA256SUMS with a byte changed still verifies"
    gpgconf --homedir "$home" --kill all 2>/dev/null || true
    # Without a key, dist's step leaves no signature beside SHA256SUMS.
    (unset "${!QUILLORA_SIGNING@}" && bash "$source_dir/cmake/signing/openpgp.sh" sign "$folder")
    [[ ! -e $folder/SHA256SUMS.asc && ! -e $folder/quillora-signing-key.asc ]] ||
      fail "a signature is left beside SHA256SUMS with no key given"
    # No key, passphrase or path of them in the build tree.
    ! grep -r -q -e "$keys" -e 'PRIVATE KEY' -e 'a throwaway passphrase' "$tree" ||
      fail "the build tree holds a key or its path: $(grep -r -l -e "$keys" -e 'PRIVATE KEY' "$tree")"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASS: $mode"
