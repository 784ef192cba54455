#!/usr/bin/env bash
# Signs an executable in place with Authenticode (osslsigncode, SHA-256). The build runs it on
# the release, the pack's programs and the uninstaller when it is given a certificate; tests
# run it directly. With --timestamp the signature is time-stamped by that RFC 3161 server, so
# it stays valid after the certificate expires (the signed bytes then differ from build to build).
#
# usage: sign-release.sh FILE --certs CERT.pem --key KEY.pem [--timestamp URL]
#        sign-release.sh FILE --pkcs12 BUNDLE.p12 [--timestamp URL]
# A password for the key or bundle is read from the environment variable
# TEVORLYN_SIGN_PASSWORD (handed to osslsigncode on a pipe it opens as /dev/fd/3, never on a
# command line).
# With SOURCE_DATE_EPOCH set, that is the signing time, so signed builds are reproducible too.
set -euo pipefail

usage() {
    echo "usage: $0 FILE (--certs CERT --key KEY | --pkcs12 BUNDLE)" >&2
    exit 2
}
[[ $# -ge 1 ]] || usage
file=$1
shift
certs='' key='' pkcs12='' timestamp=''
while [[ $# -gt 0 ]]; do
    case $1 in
    --certs) certs=${2:-} ;;
    --key) key=${2:-} ;;
    --pkcs12) pkcs12=${2:-} ;;
    --timestamp) timestamp=${2:-} ;;
    *) usage ;;
    esac
    shift 2 || usage
done

if [[ -n $pkcs12 && -z $certs && -z $key ]]; then
    credentials=(-pkcs12 "$pkcs12")
elif [[ -z $pkcs12 && -n $certs && -n $key ]]; then
    credentials=(-certs "$certs" -key "$key")
else
    echo "$0: give either a certificate and its key, or a PKCS#12 bundle" >&2
    exit 2
fi

options=(sign "${credentials[@]}" -h sha256 -n "Tevorlyn App Pack")
# A time-stamp server gives the signing time itself.
if [[ -n $timestamp ]]; then
    options+=(-ts "$timestamp")
elif [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    options+=(-time "$SOURCE_DATE_EPOCH")
fi

signed=$file.signing
rm -f "$signed"
if [[ -n ${TEVORLYN_SIGN_PASSWORD:-} ]]; then
    # -readpass names a file, which bookworm's osslsigncode (2.5) opens by name: "-" is not read
    # as standard input there. A descriptor of this shell's own pipe works for every version.
    osslsigncode "${options[@]}" -readpass /dev/fd/3 -in "$file" -out "$signed" >/dev/null \
        3< <(printf '%s' "$TEVORLYN_SIGN_PASSWORD")
else
    osslsigncode "${options[@]}" -in "$file" -out "$signed" >/dev/null
fi || { rm -f "$signed"; echo "$0: signing $file failed" >&2; exit 1; }
mv -f "$signed" "$file"
echo "signed $file"
