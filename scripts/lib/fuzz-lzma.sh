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
#   build/deps/src/xz-utils-<upstream>/   the unpacked source of the version the set-up chose
#                                         (build/deps/source-version)
#   build/deps/obj/fuzz/                  out-of-tree configure/make directory
#   build/deps/fuzz-liblzma/include/      lzma.h and lzma/
#   build/deps/fuzz-liblzma/lib/          liblzma.a
#   build/deps/fuzz-liblzma/liblzma.stamp what was built, for skipping re-runs
#
# Needs common.sh and mingw-lzma.sh sourced first (log, die, the stamp, the
# build step and the configure flags).

FUZZ_LZMA_CC=${FUZZ_LZMA_CC:-clang}
# The fuzz targets' own instrumentation; -O1 -g as they are built. Part of the stamp.
FUZZ_LZMA_CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"

# fuzz_lzma_ensure REPO_ROOT - builds build/deps/fuzz-liblzma when missing or stale, from the
# source version the set-up chose and unpacked; prints nothing on stdout.
fuzz_lzma_ensure() {
    local deps=$1/build/deps
    local prefix=$deps/fuzz-liblzma version src
    [[ -f $(lzma_version_record "$deps") ]] || die "no liblzma source version recorded in $deps: run scripts/setup.sh first"
    version=$(cat "$(lzma_version_record "$deps")")
    if lzma_is_current "$prefix" "$version" "$FUZZ_LZMA_CC" "$FUZZ_LZMA_CFLAGS"; then
        log "fuzz liblzma is current ($version)"
        return 0
    fi
    src=$(lzma_source_dir "$deps" "$version")
    lzma_source_ready "$src" "$version" || die "no $LZMA_SRC_PKG $version source in $src: run scripts/setup.sh again"
    lzma_build "the fuzz liblzma with $FUZZ_LZMA_CC" "$src" "$deps/obj/fuzz" "$prefix" "$version" \
        "$FUZZ_LZMA_CC" "$FUZZ_LZMA_CFLAGS"
}
