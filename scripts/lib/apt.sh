# shellcheck shell=bash
# apt.sh - install Debian packages, but only touch apt when something is missing.
#
# CI runs set-up on every run, so the common case is "everything is there":
# that path must cost one dpkg-query call and no network.

export DEBIAN_FRONTEND=noninteractive

# Whether apt-get update already ran in this invocation; a second update in
# the same run would only cost time.
APT_UPDATED=0

# apt_get ARG... - apt-get with its output shown as it runs. A failure ends the set-up with a
# message that says what failed and, when apt's output shows it, that the network or the Debian
# mirror could not be reached; apt's own last lines are repeated beneath.
apt_get() {
    local out status=0
    out=$(mktemp)
    apt-get "$@" </dev/null 2>&1 | tee "$out" >&2 || status=$?
    # apt-get update ends 0 after failing to fetch an index, with only a warning: the set-up would
    # then go on with an index that is missing or stale, so that counts as failing here.
    if [[ $status -eq 0 ]] && grep -qE '^(W|E): (Failed to fetch|Some index files failed to download)' "$out"; then
        status=100
    fi
    if [[ $status -ne 0 ]]; then
        local why="apt-get $* failed (exit $status)"
        if grep -qE ' 404 +Not Found' "$out"; then
            why+=": the Debian mirror does not have a file that its index lists (404 Not Found)"
        elif grep -qiE 'Temporary failure resolving|Could not resolve|Failed to fetch|Unable to connect|Connection (failed|timed out|refused)|Network is unreachable|No route to host' "$out"; then
            why+=": the network or the Debian mirror could not be reached"
        fi
        printf '[%s] apt said:\n' "$SCRIPT_NAME" >&2
        grep -E '^(E|W|Err):' "$out" | tail -n 10 | sed 's/^/    /' >&2 || true
        rm -f "$out"
        die "$why"
    fi
    rm -f "$out"
}

apt_update_once() {
    if [[ $APT_UPDATED -eq 0 ]]; then
        log "apt-get update"
        apt_get update -q
        APT_UPDATED=1
    fi
}

# Forces the next apt_update_once to run again; needed after editing sources.
apt_invalidate() { APT_UPDATED=0; }

# Prints the packages from "$@" that are not fully installed, one a line.
# dpkg-query -W fails for names it has never seen, so each package is asked
# separately and any failure counts as missing.
apt_missing_packages() {
    local pkg status
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [[ $status == "install ok installed" ]] || printf '%s\n' "$pkg"
    done
}

# apt_ensure_packages PKG... - installs whatever is missing; records the
# outcome for the summary.
apt_ensure_packages() {
    local -a missing
    mapfile -t missing < <(apt_missing_packages "$@")
    if [[ ${#missing[@]} -eq 0 ]]; then
        log "all $# packages are installed already"
        summary_add "packages: all $# present already, apt not run"
        return 0
    fi
    log "installing: ${missing[*]}"
    apt_update_once
    # Recommends are wanted, and asked for explicitly in case an image turns
    # them off: clang's fuzzer runtime (libclang-rt-N-dev) and llvm-symbolizer
    # for readable sanitizer traces only come in that way.
    apt_get install -y -q -o APT::Install-Recommends=true "${missing[@]}"
    summary_add "packages: installed ${missing[*]}"
}

# apt_source_listing PACKAGE - prints apt-cache showsrc's records of PACKAGE, or nothing when the
# sources have no deb-src entry or the index lists no such source (apt-cache exits 100 then, on a
# machine with only deb entries, before any index is fetched). Any other failure is reported
# with apt's own message and returned.
apt_source_listing() {
    local pkg=$1 out status=0
    out=$(apt-cache showsrc --only-source "$pkg" 2>&1) || status=$?
    if [[ $status -eq 0 ]]; then
        printf '%s\n' "$out"
        return 0
    fi
    case $out in
        *"deb-src"*|*"Unable to find a source package"*|*"No packages found"*) return 0 ;;
    esac
    warn "apt-cache showsrc $pkg failed (exit $status): $out"
    return "$status"
}
