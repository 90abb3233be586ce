#!/usr/bin/env bash
# Authenticode for the Windows programs, by the code-signing key the
# environment gives (read here, at packaging time, so that no key's path
# lands in a cache or a log):
#   QUILLORA_CODESIGN_CERT            the certificate, PEM
#   QUILLORA_CODESIGN_KEY             its key: a PEM file, or with the module
#                                     below a PKCS#11 URI (a PIN in it as
#                                     pin-value or ?pin-source=file:...)
#   QUILLORA_CODESIGN_PKCS11_MODULE   the token's PKCS#11 module
#   QUILLORA_CODESIGN_TIMESTAMP_URL   an RFC 3161 time-stamping service
#
#   authenticode.sh check        the settings are usable: prints the
#                                certificate's SHA-256 fingerprint, or
#                                "none" where no key is given
#   authenticode.sh sign NAME URL FILE...
#                                signs each in place as the program NAME,
#                                whose page is URL (nothing without a key)
#
# Each program signed is said on standard output, as QUILLORA_SIGNED_AS names
# it (its file name otherwise), and added to the file QUILLORA_SIGNED_LOG
# names, if any. A failure names the setting at fault. Nothing the settings hold (a path, a
# URI with its PIN) is printed: osslsigncode's own words are shown with each
# of them replaced by the setting's name.
set -euo pipefail
cert=${QUILLORA_CODESIGN_CERT-}
key=${QUILLORA_CODESIGN_KEY-}
module=${QUILLORA_CODESIGN_PKCS11_MODULE-}
timestamp=${QUILLORA_CODESIGN_TIMESTAMP_URL-}

fail() { echo "$*" >&2; exit 1; }

# Text with every setting's value replaced by the setting's name.
masked() {
  local text=$1 name
  for name in QUILLORA_CODESIGN_KEY QUILLORA_CODESIGN_CERT QUILLORA_CODESIGN_PKCS11_MODULE; do
    [[ -z ${!name} ]] || text=${text//"${!name}"/\$$name}
  done
  # A PIN written in some other spelling of the URI.
  sed -E 's/(pin-value=)[^;?&[:space:]]*/\1.../g' <<<"$text"
}

check() {
  if [[ -z $cert && -z $key ]]; then
    [[ -z $module ]] || fail "QUILLORA_CODESIGN_PKCS11_MODULE is set, but not QUILLORA_CODESIGN_CERT and QUILLORA_CODESIGN_KEY"
    echo none
    return
  fi
  [[ -n $cert ]] || fail "QUILLORA_CODESIGN_KEY is set, but not QUILLORA_CODESIGN_CERT, its certificate"
  [[ -n $key ]] || fail "QUILLORA_CODESIGN_CERT is set, but not QUILLORA_CODESIGN_KEY, its key"
  [[ -f $cert && -r $cert ]] || fail "QUILLORA_CODESIGN_CERT names no file that can be read"
  openssl x509 -in "$cert" -noout 2>/dev/null ||
    fail "QUILLORA_CODESIGN_CERT holds no PEM certificate"
  openssl x509 -in "$cert" -noout -checkend 0 >/dev/null 2>&1 ||
    fail "QUILLORA_CODESIGN_CERT has expired (or is not valid yet)"
  openssl x509 -in "$cert" -noout -ext extendedKeyUsage 2>/dev/null | grep -q 'Code Signing' ||
    fail "QUILLORA_CODESIGN_CERT is not a code-signing certificate (its extended key usage lacks Code Signing)"
  if [[ -n $module ]]; then
    [[ -f $module && -r $module ]] || fail "QUILLORA_CODESIGN_PKCS11_MODULE names no file that can be read"
    [[ $key == pkcs11:* ]] || fail "QUILLORA_CODESIGN_KEY is not a PKCS#11 URI (pkcs11:...), as a token's key is named"
  else
    [[ $key != pkcs11:* ]] || fail "QUILLORA_CODESIGN_KEY is a PKCS#11 URI: QUILLORA_CODESIGN_PKCS11_MODULE must name the token's module"
    [[ -f $key && -r $key ]] || fail "QUILLORA_CODESIGN_KEY names no file that can be read"
    local public
    # An empty passphrase: an encrypted key fails here rather than asking.
    public=$(openssl pkey -in "$key" -passin pass: -pubout 2>/dev/null) ||
      fail "QUILLORA_CODESIGN_KEY holds no unencrypted PEM private key"
    [[ $public == "$(openssl x509 -in "$cert" -noout -pubkey)" ]] ||
      fail "QUILLORA_CODESIGN_KEY is not the key of the certificate in QUILLORA_CODESIGN_CERT"
  fi
  openssl x509 -in "$cert" -noout -fingerprint -sha256 | sed 's/^.*=//; s/://g'
}

sign() {
  local name=$1 url=$2 state file signed output said
  shift 2
  state=$(check)
  [[ $state != none ]] || return 0
  local with_key=(-certs "$cert" -key "$key")
  [[ -z $module ]] || with_key+=(-pkcs11module "$module")
  # The signing time is the sources' date, as every other date in the
  # downloads is: the same commit, signed with the same key, gives the same
  # bytes. A time-stamping service's countersignature carries its own time.
  local when=()
  [[ -z ${SOURCE_DATE_EPOCH-} ]] || when=(-time "$SOURCE_DATE_EPOCH")
  [[ -z $timestamp ]] || when+=(-ts "$timestamp")
  for file in "$@"; do
    signed=$file.signed
    rm -f "$signed"
    if ! output=$(osslsigncode sign "${with_key[@]}" -h sha256 -n "$name" \
      -i "$url" "${when[@]}" -in "$file" -out "$signed" </dev/null 2>&1); then
      rm -f "$signed"
      fail "QUILLORA_CODESIGN_KEY: osslsigncode could not sign $(basename "$file"):
$(masked "$output")"
    fi
    mv "$signed" "$file"
    said="Signed ${QUILLORA_SIGNED_AS:-$(basename "$file")} with Authenticode"
    echo "$said"
    [[ -z ${QUILLORA_SIGNED_LOG-} ]] || echo "$said" >>"$QUILLORA_SIGNED_LOG"
  done
}

case ${1-} in
  check) check ;;
  sign) (($# >= 3)) || fail "usage: authenticode.sh sign NAME URL FILE..."; shift; sign "$@" ;;
  *) fail "usage: authenticode.sh check | sign NAME URL FILE..." ;;
esac
