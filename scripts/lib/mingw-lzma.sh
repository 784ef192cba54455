# shellcheck shell=bash
# mingw-lzma.sh - static, decoder-only liblzma for each MinGW target.
#
# The installer unpacks its payload with liblzma's raw LZMA1 decoder and must
# run without any DLL beside it, so it links liblzma statically. Debian has no
# MinGW build of liblzma, so it is built here from Debian's own xz-utils
# source (same upstream release and security patches as the host package).
#
# Layout under the repo's build tree (git-ignored):
#   build/deps/src/                  apt-get source output
#   build/deps/obj/<triple>/         out-of-tree configure/make directory
#   build/deps/<triple>/include/     lzma.h and lzma/
#   build/deps/<triple>/lib/         liblzma.a
#   build/deps/<triple>/liblzma.stamp  what was built, for skipping re-runs
#   build/deps/source-version        the xz-utils version the set-up chose
#
# Consumers must define LZMA_API_STATIC, otherwise lzma.h declares the API as
# dllimport and the link against the static archive fails.

LZMA_SRC_PKG=xz-utils

# Compiled for size, with sections per function and datum for the installer's --gc-sections,
# no unwind tables (C code that nothing unwinds through), and the stack protector our own code
# has (the installer brings the guard and seeds it). No jump tables: the decoder's state
# switches become compares, a little more code but no table of addresses, each of which the
# release (built for ASLR) would carry again as a base relocation. Part of the stamp as well, so
# a change here rebuilds it.
LZMA_CFLAGS="-Os -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables -fstack-protector-strong -fno-jump-tables"

# Only what the installer needs: the raw LZMA1 decoder, no tools, no threads
# (the raw decoder is single-threaded anyway), nothing translated or
# documented. --enable-small trades the decoder's unrolled bit loops for plain
# ones: a third of the code, and the payload is small enough that the time
# does not show. Part of the stamp, so changing a flag here forces a rebuild.
LZMA_CONFIGURE_FLAGS=(
    --enable-static --disable-shared
    --disable-encoders --enable-decoders=lzma1
    --enable-checks=crc32 --enable-small
    --disable-microlzma --disable-lzip-decoder
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo
    --disable-lzma-links --disable-scripts --disable-doc --disable-nls
    --disable-threads --disable-dependency-tracking
)

# The host packages built from the xz-utils source: kept at the version the MinGW liblzma is
# built from, so the host tools (payload-builder, tests) and the Windows builds run the same code.
LZMA_HOST_PACKAGES=(xz-utils liblzma5 liblzma-dev)

# Version of the xz-utils source to build: the newest the archive offers, as the local source
# index lists it (so a re-run reads it offline). The installed binaries do not decide it: a
# machine image may carry an older build than any the archive still offers sources for.
# Prints nothing when no deb-src entry lists it: apt-cache then exits 100, which on a machine
# with only deb entries is the expected answer, not a failure.
lzma_newest_source_version() {
    local listing
    listing=$(apt_source_listing "$LZMA_SRC_PKG") || return 1
    sed -n 's/^Version: //p' <<<"$listing" | lzma_max_version
}

# Reads versions, one a line, and prints the highest by dpkg's ordering.
lzma_max_version() {
    local newest
    newest=$(lzma_newest_first | sed -n 1p)
    printf '%s' "$newest"
}

# lzma_wanted_version - sets LZMA_VERSION. The index is refreshed (deb-src entries added first)
# only when it lists no source of xz-utils at all, which is the case once on a fresh machine.
lzma_wanted_version() {
    LZMA_VERSION=$(lzma_newest_source_version)
    if [[ -z $LZMA_VERSION ]]; then
        debsrc_add_entries
        apt_invalidate
        apt_update_once
        LZMA_VERSION=$(lzma_newest_source_version)
    fi
    [[ -n $LZMA_VERSION ]] ||
        die "no deb-src entry offers $LZMA_SRC_PKG (are deb-src entries missing from the apt sources?)"
}

# lzma_align_host VERSION - brings the host's xz-utils binaries (every architecture installed,
# since a multi-arch library must be at one version across them) to VERSION. Nothing to do,
# and no network, when they are there already.
lzma_align_host() {
    local version=$1 pkg arch installed
    local -a wanted=()
    for pkg in "${LZMA_HOST_PACKAGES[@]}"; do
        for arch in $(dpkg --print-architecture) $(dpkg --print-foreign-architectures); do
            installed=$(dpkg-query -W -f='${Status} ${Version}' "$pkg:$arch" 2>/dev/null || true)
            case $installed in
                "install ok installed $version") ;;
                "install ok installed "*) wanted+=("$pkg:$arch=$version") ;;
                *) [[ $arch != "$(dpkg --print-architecture)" ]] || wanted+=("$pkg:$arch=$version") ;;
            esac
        done
    done
    [[ ${#wanted[@]} -gt 0 ]] || return 0
    if ! lzma_binaries_offered "$version"; then
        warn "the archive offers no xz-utils binaries at $version; the host's stay as they are"
        summary_add "host xz-utils packages: left at $(dpkg-query -W -f='${Version}' xz-utils 2>/dev/null || echo none) (none offered at $version)"
        return 0
    fi
    log "bringing the host's xz-utils packages to $version: ${wanted[*]}"
    apt_update_once
    apt_get install -y -q --allow-downgrades "${wanted[@]}"
    summary_add "host xz-utils packages: $version"
}

# lzma_binaries_offered VERSION - whether the package index offers xz-utils itself at VERSION.
lzma_binaries_offered() {
    apt-cache madison "$LZMA_SRC_PKG" 2>/dev/null | awk -F' [|] ' -v v="$1" '$2 == v && $3 ~ / Packages$/ { found = 1 } END { exit !found }'
}

# lzma_source_dir DEPS_DIR VERSION - where the xz-utils source of VERSION is unpacked.
lzma_source_dir() {
    local upstream=${2#*:}
    printf '%s/src/%s-%s' "$1" "$LZMA_SRC_PKG" "${upstream%-*}"
}

# The source version the set-up chose, kept for the builds that come after it (the fuzz build),
# so that the version is decided once, by the set-up.
lzma_version_record() { printf '%s/source-version' "$1"; }

# lzma_stamp_text VERSION CC CFLAGS - the exact content a finished build of VERSION with that
# compiler and those flags writes, for the MinGW builds and the fuzzing build alike. Comparing
# whole texts covers version, configure flags, compiler and compiler flags in one check.
lzma_stamp_text() {
    printf 'source=%s %s\n' "$LZMA_SRC_PKG" "$1"
    printf 'compiler=%s\n' "$("$2" --version | head -n 1)"
    printf 'flags=%s\n' "${LZMA_CONFIGURE_FLAGS[*]}"
    printf 'cflags=%s\n' "$3"
}

# lzma_is_current PREFIX VERSION CC CFLAGS - whether PREFIX holds a finished build with that stamp.
lzma_is_current() {
    local prefix=$1
    shift
    [[ -f $prefix/lib/liblzma.a && -f $prefix/include/lzma.h && -f $prefix/liblzma.stamp ]] &&
        [[ $(cat "$prefix/liblzma.stamp") == "$(lzma_stamp_text "$@")" ]]
}

# lzma_source_ready DIR VERSION - whether DIR holds the unpacked source of exactly VERSION.
lzma_source_ready() {
    [[ -f $1/configure && -f $1/debian/changelog ]] &&
        [[ $(dpkg-parsechangelog -l "$1/debian/changelog" -S Version) == "$2" ]]
}

# lzma_unavailable_record DEPS_DIR - versions that the index lists but the archive did not
# deliver, one a line, so that a later run goes straight to the one it used instead.
lzma_unavailable_record() { printf '%s/source-unavailable' "$1"; }

# lzma_fetch_version DEPS_DIR VERSION - unpacks the source of exactly VERSION, or fails with
# apt's message printed. An unpacked tree of that version is reused; anything else is replaced.
lzma_fetch_version() {
    local deps=$1 version=$2
    local srcroot=$deps/src dir
    dir=$(lzma_source_dir "$deps" "$version")
    lzma_source_ready "$dir" "$version" && return 0
    debsrc_ensure "$LZMA_SRC_PKG" "$version"
    rm -rf "$srcroot"
    mkdir -p "$srcroot"
    log "fetching source $LZMA_SRC_PKG=$version"
    # Running as root, apt cannot drop to the _apt user for a download into a
    # root-owned directory; saying so up front avoids a warning per run.
    (cd "$srcroot" &&
        apt_get source -q -o APT::Sandbox::User=root "$LZMA_SRC_PKG=$version") || return 1
    [[ -f $dir/configure ]] || { warn "no configure script in $dir"; return 1; }
}

# lzma_fetch_source DEPS_DIR VERSION - sets LZMA_SRC_DIR to the unpacked source of VERSION, the
# newest the index lists. A variable rather than output, because a command substitution would
# run apt and the summary bookkeeping in a subshell and lose both. Where the archive does not
# deliver VERSION (a mirror that lists an upload whose files it lacks), the newest older version
# it does deliver is taken instead, said in a warning and the summary, and LZMA_VERSION becomes
# that version.
lzma_fetch_source() {
    local deps=$1 newest=$2 version record
    local -a versions
    record=$(lzma_unavailable_record "$deps")
    mapfile -t versions < <(apt_source_listing "$LZMA_SRC_PKG" | sed -n 's/^Version: //p' | sort -u |
        while read -r version; do
            dpkg --compare-versions "$version" le "$newest" && printf '%s\n' "$version"
        done | lzma_newest_first)
    [[ ${#versions[@]} -gt 0 ]] || versions=("$newest")
    # First the versions not known to be missing; only when none of those comes, the others
    # again: an archive may deliver later what it lacked before.
    local pass skip
    local -A missing=()
    if [[ -f $record ]]; then
        while read -r version; do missing[$version]=1; done <"$record"
    fi
    for pass in 1 2; do
        for version in "${versions[@]}"; do
            skip=${missing[$version]:-0}
            if [[ $pass -eq 1 && $skip -eq 1 ]]; then
                log "source $LZMA_SRC_PKG=$version: not delivered by the archive on an earlier run ($record)"
                continue
            fi
            [[ $pass -eq 1 || $skip -eq 1 ]] || continue
            if lzma_fetch_version "$deps" "$version"; then
                LZMA_SRC_DIR=$(lzma_source_dir "$deps" "$version")
                if [[ $version != "$newest" ]]; then
                    warn "the archive lists $LZMA_SRC_PKG $newest but does not deliver it; building from $version"
                    summary_add "xz-utils source: $version ($newest is listed but was not delivered)"
                fi
                LZMA_VERSION=$version
                return 0
            fi
            mkdir -p "$deps"
            grep -qxF "$version" "$record" 2>/dev/null || printf '%s\n' "$version" >>"$record"
            warn "the archive did not deliver the source $LZMA_SRC_PKG=$version"
        done
    done
    die "no source of $LZMA_SRC_PKG up to $newest could be fetched (tried: ${versions[*]})"
}

# Reads versions, one a line, and prints them newest first by dpkg's ordering.
lzma_newest_first() {
    local -a sorted=()
    local v i
    while read -r v; do
        [[ -n $v ]] || continue
        for ((i = ${#sorted[@]}; i > 0; i--)); do
            dpkg --compare-versions "${sorted[i - 1]}" ge "$v" && break
            sorted[i]=${sorted[i - 1]}
        done
        sorted[i]=$v
    done
    [[ ${#sorted[@]} -eq 0 ]] || printf '%s\n' "${sorted[@]}"
}

# lzma_configure_install WHAT SRC OBJ PREFIX CONFIGURE_ARG... - configures the xz-utils source
# SRC out of tree in OBJ (made afresh), builds liblzma and installs it into PREFIX (made afresh),
# keeping only the static library and its headers there. Shared with the fuzz build
# (lib/fuzz-lzma.sh). The source tree is only read: its generated autotools files are current,
# and make's rules that would regenerate them are made no-ops, so that a skewed clock or a patch
# with a fresh mtime cannot make make rerun automake, which is deliberately not installed.
lzma_configure_install() {
    local what=$1 src=$2 obj=$3 prefix=$4
    shift 4
    local no_regen=(ACLOCAL=true AUTOCONF=true AUTOMAKE=true AUTOHEADER=true)
    rm -rf "$obj" "$prefix"
    mkdir -p "$obj"
    (cd "$obj" && "$src/configure" --prefix="$prefix" "$@" </dev/null >"$obj/configure.log" 2>&1) ||
        { tail -n 30 "$obj/configure.log" >&2; die "configure failed for $what (log: $obj/configure.log)"; }
    (cd "$obj" && make -j"$(nproc)" "${no_regen[@]}" install </dev/null >"$obj/make.log" 2>&1) ||
        { tail -n 30 "$obj/make.log" >&2; die "make failed for $what (log: $obj/make.log)"; }
    [[ -f $prefix/lib/liblzma.a && -f $prefix/include/lzma.h ]] ||
        die "$what did not install where expected ($prefix)"
    # Only static linking is supported: libtool's .la and pkg-config's file would point
    # consumers at the absolute build path for nothing, and the tools' folders stay empty or
    # hold what is not wanted.
    rm -rf "${prefix:?}/lib/liblzma.la" "${prefix:?}/lib/pkgconfig" "${prefix:?}/bin" "${prefix:?}/share"
}

# lzma_build WHAT SRC OBJ PREFIX VERSION CC CFLAGS [CONFIGURE_ARG...] - builds liblzma from the
# source SRC of VERSION with CC and CFLAGS and the decoder-only configure flags, into PREFIX, and
# stamps it; the one build step of the MinGW and the fuzz liblzma. -ffile-prefix-map keeps the
# source's path out of the objects (assert messages carry __FILE__), so the archive depends on
# neither path nor time.
lzma_build() {
    local what=$1 src=$2 obj=$3 prefix=$4 version=$5 cc=$6 cflags=$7
    shift 7
    log "building $what ($version)"
    lzma_configure_install "$what" "$src" "$obj" "$prefix" "${LZMA_CONFIGURE_FLAGS[@]}" "$@" \
        CC="$cc" CFLAGS="$cflags -ffile-prefix-map=$src=$LZMA_SRC_PKG"
    lzma_stamp_text "$version" "$cc" "$cflags" >"$prefix/liblzma.stamp"
}

# lzma_ensure_all REPO_ROOT VERSION - the entry point: build what is missing or stale, from the
# source that lzma_fetch_source unpacked, and record that version and keep its source unpacked
# for the fuzz build (lib/fuzz-lzma.sh).
lzma_ensure_all() {
    local deps=$1/build/deps version=$2
    local triple prefix
    LZMA_SRC_DIR=$(lzma_source_dir "$deps" "$version")
    lzma_source_ready "$LZMA_SRC_DIR" "$version" || lzma_fetch_source "$deps" "$version"
    printf '%s\n' "$version" >"$(lzma_version_record "$deps")"
    for triple in "${MINGW_TRIPLES[@]}"; do
        prefix=$deps/$triple
        if lzma_is_current "$prefix" "$version" "$triple-gcc" "$LZMA_CFLAGS"; then
            log "liblzma for $triple is current ($version)"
            summary_add "liblzma $triple: $prefix (up to date, $version)"
            continue
        fi
        lzma_build "liblzma for $triple" "$LZMA_SRC_DIR" "$deps/obj/$triple" "$prefix" "$version" \
            "$triple-gcc" "$LZMA_CFLAGS" --host="$triple"
        summary_add "liblzma $triple: $prefix (built, $version)"
    done
}
