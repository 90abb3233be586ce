#!/usr/bin/env bash
# Makes keys to sign a release with, for tests alone, in DIR (made afresh):
#   openpgp/key.asc          armoured OpenPGP secret key, with the passphrase
#   openpgp/passphrase       in this file
#   openpgp/expired.asc      a key that expired in 2020 (made at a faked time)
#   openpgp/public.asc       key.asc's public key alone
#   codesign/cert.pem        a self-signed code-signing certificate
#   codesign/key.pem         its key
#   token/                   a SoftHSM token holding that same key, with
#                            token/softhsm2.conf for SOFTHSM2_CONF
#   env                      export lines of the settings that sign with the
#                            files above (source it)
#   token.env                the same, the code-signing key read from the token
# Every tool works in DIR: no keyring, token store or home of the user's is
# read or changed.
#   throwaway_keys.sh DIR
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir/openpgp" "$dir/codesign" "$dir/token/tokens"
dir=$(cd "$dir" && pwd)

home=$(mktemp -d)
trap 'gpgconf --homedir "$home" --kill all 2>/dev/null || true; rm -rf "$home"' EXIT
gpg_here() { gpg --homedir "$home" --batch --no-tty --quiet --pinentry-mode loopback "$@"; }
printf 'a throwaway passphrase\n' >"$dir/openpgp/passphrase"
gpg_here --passphrase-file "$dir/openpgp/passphrase" \
  --quick-gen-key 'Quillora test key <test@quillora.invalid>' ed25519 sign 1d 2>/dev/null
gpg_here --passphrase-file "$dir/openpgp/passphrase" --armor --export-secret-keys >"$dir/openpgp/key.asc"
gpg_here --armor --export >"$dir/openpgp/public.asc"
gpgconf --homedir "$home" --kill all 2>/dev/null || true
rm -rf "$home" && home=$(mktemp -d)
gpg_here --passphrase '' --faked-system-time 20200101T000000 \
  --quick-gen-key 'Quillora expired key <expired@quillora.invalid>' ed25519 sign 1d 2>/dev/null
gpg_here --passphrase '' --armor --export-secret-keys >"$dir/openpgp/expired.asc"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Quillora test signer' \
  -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
  -keyout "$dir/codesign/key.pem" -out "$dir/codesign/cert.pem" 2>/dev/null

module=/usr/lib/softhsm/libsofthsm2.so
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' \
  "$dir/token/tokens" >"$dir/token/softhsm2.conf"
export SOFTHSM2_CONF=$dir/token/softhsm2.conf
softhsm2-util --init-token --free --label quillora --pin 1234 --so-pin 123456 >/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$dir/codesign/key.pem" -out "$dir/token/key.p8"
softhsm2-util --import "$dir/token/key.p8" --token quillora --label signer --id 01 --pin 1234 >/dev/null
rm "$dir/token/key.p8"

{
  echo "export QUILLORA_SIGNING_KEY='$dir/openpgp/key.asc'"
  echo "export QUILLORA_SIGNING_PASSPHRASE_FILE='$dir/openpgp/passphrase'"
  echo "export QUILLORA_CODESIGN_CERT='$dir/codesign/cert.pem'"
} >"$dir/common.env"
{
  cat "$dir/common.env"
  echo "export QUILLORA_CODESIGN_KEY='$dir/codesign/key.pem'"
} >"$dir/env"
{
  cat "$dir/common.env"
  echo "export SOFTHSM2_CONF='$SOFTHSM2_CONF'"
  echo "export QUILLORA_CODESIGN_PKCS11_MODULE='$module'"
  echo "export QUILLORA_CODESIGN_KEY='pkcs11:token=quillora;object=signer;type=private;pin-value=1234'"
} >"$dir/token.env"
rm "$dir/common.env"
