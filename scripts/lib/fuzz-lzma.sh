# shellcheck shell=bash
# fuzz-lzma.sh - liblzma for the libFuzzer targets, instrumented like the code under test.
#
# The fuzz targets decode with liblzma. Linked against the host's package, the
# decoder is a black box: libFuzzer sees no coverage inside it, and
# AddressSanitizer does not watch its reads and writes. This builds a static,
# decoder-only liblzma from the same Debian xz-utils source as the MinGW
# builds (scripts/lib/mingw-lzma.sh, which fetches and unpacks it) with clang
# and -fsanitize=fuzzer-no-link,address,undefined.
#
# Layout under the repo's build tree (git-ignored):
#   build/deps/src/xz-utils-<upstream>/   the unpacked source (from the set-up)
#   build/deps/obj/fuzz/                  out-of-tree configure/make directory
#   build/deps/fuzz-liblzma/include/      lzma.h and lzma/
#   build/deps/fuzz-liblzma/lib/          liblzma.a
#   build/deps/fuzz-liblzma/liblzma.stamp what was built, for skipping re-runs
#
# Needs common.sh and mingw-lzma.sh sourced first (log, die, the version and
# the configure flags).

FUZZ_LZMA_CC=${FUZZ_LZMA_CC:-clang}
# The fuzz targets' own instrumentation; -O1 -g as they are built. Part of the stamp.
FUZZ_LZMA_CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"

# fuzz_lzma_stamp VERSION
fuzz_lzma_stamp() {
    lzma_stamp_text "$1" "$("$FUZZ_LZMA_CC" --version | head -n 1)" "$FUZZ_LZMA_CFLAGS"
}

# fuzz_lzma_ensure REPO_ROOT - builds build/deps/fuzz-liblzma when missing or stale;
# prints nothing on stdout.
fuzz_lzma_ensure() {
    local deps=$1/build/deps
    local prefix=$deps/fuzz-liblzma obj=$deps/obj/fuzz
    local version upstream src
    lzma_wanted_version
    version=$LZMA_VERSION
    if lzma_is_current "$prefix" "$(fuzz_lzma_stamp "$version")"; then
        log "fuzz liblzma is current ($version)"
        return 0
    fi
    upstream=${version#*:}
    upstream=${upstream%-*}
    src=$deps/src/$LZMA_SRC_PKG-$upstream
    [[ -f $src/configure && -f $src/debian/changelog ]] ||
        die "no $LZMA_SRC_PKG $version source under $deps/src: run scripts/setup.sh first"
    [[ $(dpkg-parsechangelog -l "$src/debian/changelog" -S Version) == "$version" ]] ||
        die "$src is not $LZMA_SRC_PKG $version: run scripts/setup.sh again"

    log "building the fuzz liblzma $version with $FUZZ_LZMA_CC"
    lzma_configure_install "the fuzz liblzma" "$src" "$obj" "$prefix" "${LZMA_CONFIGURE_FLAGS[@]}" \
        CC="$FUZZ_LZMA_CC" CFLAGS="$FUZZ_LZMA_CFLAGS -ffile-prefix-map=$src=$LZMA_SRC_PKG"
    fuzz_lzma_stamp "$version" >"$prefix/liblzma.stamp"
}
