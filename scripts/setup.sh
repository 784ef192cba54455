#!/usr/bin/env bash
# setup.sh - prepare a Debian 12 (bookworm) or 13 (trixie) machine to build and test Tevorlyn Setup.
#
# Installs the host and MinGW toolchains plus the test tools, then builds a
# static liblzma for both MinGW targets into build/deps/. Run as root, from
# any directory, without a terminal. It is idempotent and CI runs it every
# time, so a prepared machine gets through it in seconds: apt is only used
# when a package is missing or the host's xz-utils is behind the newest source
# the archive offers, and liblzma is only rebuilt when its stamp no longer
# matches that source version or the build flags. It also lets the machine
# run 32-bit programs (lib/wine32.sh), so that the release runs under Wine. A step that fails
# names itself: file, line, exit status and command (lib/common.sh), and apt's failures say
# whether the network or the mirror was the cause (lib/apt.sh).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR

SCRIPT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_ROOT=$(cd "$SCRIPT_DIR/.." && pwd)

# shellcheck source=lib/common.sh
source "$SCRIPT_DIR/lib/common.sh"
report_failures setup
# shellcheck source=lib/apt.sh
source "$SCRIPT_DIR/lib/apt.sh"
# shellcheck source=lib/deb-src.sh
source "$SCRIPT_DIR/lib/deb-src.sh"
# shellcheck source=lib/mingw-toolchain.sh
source "$SCRIPT_DIR/lib/mingw-toolchain.sh"
# shellcheck source=lib/mingw-lzma.sh
source "$SCRIPT_DIR/lib/mingw-lzma.sh"
# shellcheck source=lib/i386.sh
source "$SCRIPT_DIR/lib/i386.sh"
# shellcheck source=lib/wine32.sh
source "$SCRIPT_DIR/lib/wine32.sh"
# shellcheck source=lib/wine.sh
source "$SCRIPT_DIR/lib/wine.sh"
# shellcheck source=lib/wine-user.sh
source "$SCRIPT_DIR/lib/wine-user.sh"

PACKAGES=(
    # host build and unit tests
    build-essential cmake ninja-build pkg-config liblzma-dev xz-utils
    libgtest-dev googletest clang
    # memory checking of a plain build, fuzzing (libFuzzer's runtime of the release's default
    # clang, whatever its version), benchmarks
    valgrind libclang-rt-dev libbenchmark-dev
    # the Windows cross toolchain (posix threading flavour)
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64 mingw-w64-tools
    # running and inspecting the Windows build: wine under a virtual X
    # display, screenshots, shortcut (.lnk) checks, signing. "wine" is
    # listed on its own because it owns /usr/bin/wine; wine64 only
    # recommends it. x11-utils: xwininfo, to tell whether a display is reachable.
    wine64 wine xvfb xauth imagemagick liblnk-utils file osslsigncode x11-utils
    # openssl: the throwaway code-signing certificate of the signing test
    openssl
    # tools and pack scripts; shellcheck, which the test command runs over every script
    python3 shellcheck
    # apt-get source and unpacking of xz-utils for the MinGW liblzma build
    # (the release's generated configure is used, so no autotools)
    dpkg-dev make
)

# The Debian release this machine runs, as its os-release names it.
setup_release() (
    PRETTY_NAME="" VERSION_CODENAME=""
    # shellcheck disable=SC1091
    source /etc/os-release
    printf '%s, %s' "${PRETTY_NAME:-unknown}" "$(cat /etc/debian_version 2>/dev/null || echo ?)"
)

main() {
    local start=$SECONDS
    require_root
    cd "$REPO_ROOT"

    apt_ensure_packages "${PACKAGES[@]}"
    mingw_select_posix
    # The source first: where the archive lists a version it does not deliver, an older one is
    # taken. Then the host's xz-utils packages, so that the i386 liblzma5 that wine32 brings
    # comes at the same version as the amd64 one.
    lzma_wanted_version
    lzma_fetch_source "$REPO_ROOT/build/deps" "$LZMA_VERSION"
    lzma_align_host "$LZMA_VERSION"
    wine32_ensure
    wine_user_ensure
    lzma_ensure_all "$REPO_ROOT" "$LZMA_VERSION"

    summary_add "release: $(setup_release)"
    summary_add "Wine: $("$WINE64_LOADER" --version 2>/dev/null || echo "not runnable ($WINE64_LOADER)")"
    printf '\nTevorlyn Setup build machine ready (%ss)\n' "$((SECONDS - start))"
    printf '  %s\n' "${SETUP_SUMMARY[@]}"
    printf '  link liblzma statically with -DLZMA_API_STATIC\n'
}

main "$@"
