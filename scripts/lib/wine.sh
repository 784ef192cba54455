# shellcheck shell=bash
# wine.sh - running Windows programs in the project's Wine prefixes, for scripts/run.sh and the
# end-to-end scenarios under Wine. Sourced, never run.
#
# Prefixes are 64-bit, as the Windows of nearly every user of a 32-bit installer is. 32-bit
# programs (the release, the pack's uninstall.exe) run in them through Debian's 32-bit loader,
# which the kernel runs itself or, where it cannot, through qemu-i386 (scripts/lib/wine32.sh);
# 64-bit programs (the test driver, reg, cmd) run through the 64-bit loader, natively. Both loaders are named
# explicitly: with wine32 installed, plain "wine" starts the 32-bit one first.

WINE32_LOADER=/usr/lib/wine/wine
WINE64_LOADER=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# shellcheck source=i386.sh
source "$(dirname "${BASH_SOURCE[0]}")/i386.sh"

# Why 32-bit programs cannot run here, or nothing when they can.
wine_32bit_missing() {
    if [[ ! -x $WINE32_LOADER ]]; then
        echo "no 32-bit Wine ($WINE32_LOADER): scripts/setup.sh installs wine32:i386"
    elif [[ $(i386_runner) == none ]]; then
        echo "this machine runs no 32-bit programs: its kernel cannot, and no qemu-i386 handler is enabled (scripts/setup.sh registers one where it may)"
    fi
}

# The major version of this machine's Wine (8 for "wine-8.0 (Debian 8.0~repack-4)"), for the
# known differences that one Wine shows and a later one no longer does.
wine_major() {
    local version
    version=$("$WINE64_LOADER" --version 2>/dev/null) || return 1
    version=${version#wine-}
    printf '%s\n' "${version%%.*}"
}

# Whether PROGRAM is a 32-bit Windows program (PE machine i386).
wine_is_32bit() {
    local file=$1 offset machine
    [[ -f $file ]] || return 1
    offset=$(od -An -t u4 -j 60 -N 4 "$file" 2>/dev/null | tr -d ' ')
    [[ -n $offset ]] || return 1
    machine=$(od -An -t x2 -j $((offset + 4)) -N 2 "$file" 2>/dev/null | tr -d ' ')
    [[ $machine == 014c ]]
}

# wine_run PROGRAM ARGS... - runs a Windows program in $WINEPREFIX with the loader its kind needs.
# Programs named without a path (reg, cmd, wineboot) are Wine's own 64-bit ones.
wine_run() {
    if wine_is_32bit "$1"; then
        "$WINE32_LOADER" "$@"
    else
        "$WINE64_LOADER" "$@"
    fi
}

# Waits for the prefix's server to end (it saves the registry files then); kills it when it does
# not end in time, so that a hung background program cannot hold a later scenario.
wine_stop_server() {
    timeout "${1:-30}" wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}

# wine_make_prefix - makes $WINEPREFIX if it has no registry yet. Booting a prefix fails now and
# then at once, without a word; one more try is made then.
wine_make_prefix() {
    [[ -f $WINEPREFIX/system.reg ]] && return 0
    local try
    for try in 1 2; do
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        if "$WINE64_LOADER" wineboot -i >/dev/null 2>&1 && wine_stop_server 120 && [[ -f $WINEPREFIX/system.reg ]]; then
            return 0
        fi
        wine_stop_server 10
        echo "wine: making the prefix $WINEPREFIX failed (try $try)" >&2
    done
    return 1
}
