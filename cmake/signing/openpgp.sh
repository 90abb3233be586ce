#!/usr/bin/env bash
# The OpenPGP signature of the downloads' SHA256SUMS, by the release key the
# environment gives (read here, as dist runs, so that no key's path lands in
# a cache or a log):
#   QUILLORA_SIGNING_KEY              a file holding the armoured secret key
#   QUILLORA_SIGNING_PASSPHRASE_FILE  a file holding its passphrase, if any
#
#   openpgp.sh check     the key can sign: prints its fingerprint, or "none"
#                        where no key is given
#   openpgp.sh sign DIR  writes DIR/SHA256SUMS.asc, a detached armoured
#                        signature of DIR/SHA256SUMS, and the public key
#                        beside it; without a key, removes both
#
# gpg works in a home of its own, made for this run and removed after it:
# the user's keyring is never read or changed. Nothing is asked: a key that
# needs a passphrase and has none given fails. A failure names the setting at
# fault, never the path it holds.
set -euo pipefail
key=${QUILLORA_SIGNING_KEY-}
passphrase=${QUILLORA_SIGNING_PASSPHRASE_FILE-}
public_name=quillora-signing-key.asc

fail() { echo "$*" >&2; exit 1; }

home=
trap 'if [[ -n $home ]]; then gpgconf --homedir "$home" --kill all 2>/dev/null || true; rm -rf "$home"; fi' EXIT

# gpg in this run's home, never asking, its status lines on descriptor 3.
gpg_here() {
  gpg --homedir "$home" --batch --no-tty --quiet --pinentry-mode loopback "$@"
}

# Imports the key into a new home; sets fingerprint.
fingerprint=
import_key() {
  [[ -f $key && -r $key ]] || fail "QUILLORA_SIGNING_KEY names no file that can be read"
  if [[ -n $passphrase ]]; then
    [[ -f $passphrase && -r $passphrase ]] ||
      fail "QUILLORA_SIGNING_PASSPHRASE_FILE names no file that can be read"
  fi
  home=$(mktemp -d)
  gpg_here --import "$key" >/dev/null 2>&1 || true
  # One primary secret key: its fingerprint, validity (e expired, r
  # revoked) and what the key as a whole can do (S: sign).
  local found
  found=$(gpg_here --with-colons --list-secret-keys 2>/dev/null | awk -F: '
    $1 == "sec" { keys++; validity = $2; can = $12; want = 1; next }
    $1 == "fpr" && want { fpr = $10; want = 0 }
    END { if (keys != 1) print "count " keys + 0; else print fpr, validity, can }')
  case $found in
    "count 0") fail "QUILLORA_SIGNING_KEY holds no OpenPGP secret key (an armoured one, as gpg --armor --export-secret-keys writes it)" ;;
    count*) fail "QUILLORA_SIGNING_KEY holds ${found#count } secret keys: give the release key alone" ;;
  esac
  local validity can
  read -r found validity can <<<"$found"
  [[ $validity != e ]] || fail "QUILLORA_SIGNING_KEY: the key $found has expired"
  [[ $validity != r ]] || fail "QUILLORA_SIGNING_KEY: the key $found has been revoked"
  [[ $can == *S* ]] || fail "QUILLORA_SIGNING_KEY: the key $found cannot sign"
  fingerprint=$found
}

# Signs FILE into OUT, saying what went wrong in the settings' words.
sign_file() {
  local file=$1 out=$2 status given=(--passphrase '')
  [[ -z $passphrase ]] || given=(--passphrase-file "$passphrase")
  if status=$(gpg_here "${given[@]}" --status-fd 3 --local-user "$fingerprint" --yes --armor \
    --detach-sign --output "$out" "$file" 3>&1 1>/dev/null 2>/dev/null); then
    return 0
  fi
  rm -f "$out"
  # gpg's error code, as the FAILURE line gives it: its low 16 bits.
  local code
  code=$(sed -n 's/^\[GNUPG:\] FAILURE sign \([0-9]*\).*/\1/p' <<<"$status" | head -n 1)
  code=$((${code:-0} & 0xFFFF))
  case $code in
    11 | 177) # a bad passphrase, or none given
      if [[ -n $passphrase ]]; then
        fail "QUILLORA_SIGNING_PASSPHRASE_FILE does not hold the passphrase of the key in QUILLORA_SIGNING_KEY"
      fi
      fail "QUILLORA_SIGNING_KEY: the key needs a passphrase: name the file that holds it in QUILLORA_SIGNING_PASSPHRASE_FILE" ;;
    *) fail "QUILLORA_SIGNING_KEY: gpg could not sign with the key $fingerprint" ;;
  esac
}

check() {
  if [[ -z $key ]]; then
    [[ -z $passphrase ]] || fail "QUILLORA_SIGNING_PASSPHRASE_FILE is set, but not QUILLORA_SIGNING_KEY"
    echo none
    return
  fi
  import_key
  printf 'a test of the key\n' >"$home/probe"
  sign_file "$home/probe" "$home/probe.asc"
  echo "$fingerprint"
}

sign() {
  local dir=$1
  if [[ -z $key ]]; then
    rm -f "$dir/SHA256SUMS.asc" "$dir/$public_name"
    return 0
  fi
  import_key
  # Written aside and moved into place: a signature that failed half way is
  # never left beside SHA256SUMS.
  rm -f "$dir/SHA256SUMS.asc" "$dir/$public_name"
  sign_file "$dir/SHA256SUMS" "$home/SHA256SUMS.asc"
  gpg_here --armor --export "$fingerprint" >"$home/$public_name"
  mv "$home/$public_name" "$dir/$public_name"
  mv "$home/SHA256SUMS.asc" "$dir/SHA256SUMS.asc"
  echo "Signed SHA256SUMS with the OpenPGP key $fingerprint: SHA256SUMS.asc, and its public key in $public_name"
}

case ${1-} in
  check) check ;;
  sign) (($# == 2)) || fail "usage: openpgp.sh sign DIR"; sign "$2" ;;
  *) fail "usage: openpgp.sh check | sign DIR" ;;
esac
