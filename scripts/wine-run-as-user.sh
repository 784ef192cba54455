#!/usr/bin/env bash
# Runs a Windows test program under Wine as the unprivileged test user that the set-up makes
# (scripts/lib/wine-user.sh), in a prefix of that user's own, so that the refusals Windows makes
# even to an administrator are real. The program and the data files named after it are copied
# into a fresh folder the user owns, and the program runs there, so they are found by bare name.
# There is no display: the prefix uses Wine's null graphics driver.
# Run by anyone but root, it runs as that person, who is unprivileged already.
#
# usage: wine-run-as-user.sh PROGRAM [DATA_FILE...] [-- PROGRAM_ARG...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/common.sh
source "$root/scripts/lib/common.sh"
report_failures wine-run-as-user
# shellcheck source=lib/wine-user.sh
source "$root/scripts/lib/wine-user.sh"

[[ $# -ge 1 && -f $1 ]] || die "usage: wine-run-as-user.sh PROGRAM [DATA_FILE...] (no program ${1:-given})"
program=$1
shift

if [[ $(id -u) -eq 0 ]]; then
    id -u "$WINE_TEST_USER" >/dev/null 2>&1 ||
        die "no user $WINE_TEST_USER to run the Windows tests as: run scripts/setup.sh"
    user=$WINE_TEST_USER
    home=$WINE_TEST_HOME
    as_user=(runuser -u "$WINE_TEST_USER" --)
else
    user=$(id -un)
    home=${HOME:?}
    as_user=()
fi
stage=$("${as_user[@]}" mktemp -d "$home/run.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/lib"
cp "$root/scripts/lib/wine.sh" "$root/scripts/lib/i386.sh" "$stage/lib/"
cp "$program" "$stage/"
while [[ $# -gt 0 && $1 != -- ]]; do
    cp "$1" "$stage/"
    shift
done
[[ $# -eq 0 ]] || shift
[[ ${#as_user[@]} -eq 0 ]] || chown -R "$WINE_TEST_USER:" "$stage"

# A clean environment: root's own Wine settings and prefix must not leak into the user's. The
# script in quotes is expanded by the user's shell, not this one.
status=0
# shellcheck disable=SC2016
"${as_user[@]}" env -i PATH="$PATH" HOME="$home" USER="$user" \
    WINEPREFIX="$home/wineprefix" bash -c '
        set -euo pipefail
        cd "$1"
        source lib/wine.sh
        wine_make_prefix
        # No display: the null graphics driver of Wine lets the tests make windows all the same.
        if ! grep -q "^\"Graphics\"=\"null\"" "$WINEPREFIX/user.reg"; then
            wine_run reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f >/dev/null
            wine_stop_server
        fi
        program=$2
        shift 2
        wine_run "./$program" "$@"
    ' wine-run-as-user "$stage" "$(basename "$program")" "$@" || status=$?
exit "$status"
