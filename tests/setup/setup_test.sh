#!/usr/bin/env bash
# "A && ok || bad" is meant: ok only prints. Scripts in single quotes run in the machine's shell,
# where their variables expand.
# shellcheck disable=SC2015,SC2016
# The set-up's decisions against machine states made in a temporary folder: apt's sources, lists
# and dpkg status through APT_CONFIG and DPKG_ADMINDIR, the kernel's handler table through a
# folder of files, and the i386 probe's answer. Every apt call goes to a local file: repository
# or to a loopback port where nothing listens, so the test needs no network and takes seconds.
# A brand-new machine is the first row: only deb entries and no lists at all.
#
# usage: setup_test.sh   (as root or not; it touches nothing outside its temporary folder)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lib=$here/../../scripts/lib
scripts=$here/../../scripts

work=$(mktemp -d "${TMPDIR:-/tmp}/tevorlyn-setup-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
ok() { echo "ok: $1"; }
bad() { echo "FAILED: $1" >&2; status=1; }

# machine NAME TYPES [SOURCE_VERSION...] - a machine state in $work/NAME: a deb822 source file whose
# Types line is TYPES and whose one entry is a local flat repository offering xz-utils at each
# SOURCE_VERSION, no lists fetched, an empty dpkg status. Prints the folder.
machine() {
    local types=$2 m=$work/$1 v
    shift 2
    mkdir -p "$m"/etc/apt/{sources.list.d,apt.conf.d,preferences.d,trusted.gpg.d} \
        "$m"/lists/partial "$m"/cache/archives/partial "$m"/repo "$m"/dpkg/updates
    : >"$m/dpkg/status"
    : >"$m/repo/Packages"
    : >"$m/repo/Sources"
    for v in "$@"; do
        printf 'Package: xz-utils\nBinary: xz-utils, liblzma5, liblzma-dev\nVersion: %s\nMaintainer: M <m@example.org>\nArchitecture: any\nFormat: 3.0 (quilt)\nFiles:\n d41d8cd98f00b204e9800998ecf8427e 0 xz-utils_%s.dsc\n\n' \
            "$v" "$v" >>"$m/repo/Sources"
    done
    cat >"$m/apt.conf" <<CONF
Dir::Etc "$m/etc/apt";
Dir::State "$m/state";
Dir::State::Lists "$m/lists";
Dir::State::status "$m/dpkg/status";
Dir::Cache "$m/cache";
APT::Sandbox::User "root";
Acquire::Languages "none";
Acquire::Retries "0";
CONF
    printf 'Types: %s\nURIs: file:%s/repo\nSuites: ./\nTrusted: yes\nAllow-Insecure: yes\n' \
        "$types" "$m" >"$m/etc/apt/sources.list.d/debian.sources"
    echo "$m"
}

# in_machine DIR SCRIPT - runs SCRIPT in a fresh bash with the set-up's libraries sourced and
# every path pointed into DIR, under the set-up's own shell options. Prints what it printed.
in_machine() {
    local m=$1 script=$2
    APT_CONFIG=$m/apt.conf DPKG_ADMINDIR=$m/dpkg \
        DEB822_MAIN=$m/etc/apt/sources.list.d/debian.sources \
        ONE_LINE_SOURCES=$m/etc/apt/sources.list DEBSRC_EXTRA=$m/etc/apt/sources.list.d/extra.list \
        I386_BINFMT_DIR=$m/binfmt \
        bash -c "set -euo pipefail
            source '$lib/common.sh'; source '$lib/apt.sh'; source '$lib/deb-src.sh'
            source '$lib/mingw-lzma.sh'; source '$lib/i386.sh'; source '$lib/wine32.sh'
            $script" 2>&1
}

# --- A brand-new machine: only deb entries, no lists. apt-cache then exits 100; the set-up must
# take that as "no source listed", add the deb-src entries, fetch the index and carry on.
m=$(machine fresh deb 5.4.1-1 5.4.1-1+deb12u2 5.4.1-1+deb12u1)
if out=$(in_machine "$m" 'v=$(lzma_newest_source_version); echo "[$v]"'); then
    [[ $out == *"[]"* ]] && ok "no deb-src entry: no source version, and no failure" ||
        bad "no deb-src entry: expected an empty version, got: $out"
else
    bad "no deb-src entry ends the set-up: $out"
fi
if out=$(in_machine "$m" 'lzma_wanted_version; echo "wanted=$LZMA_VERSION"'); then
    [[ $out == *"wanted=5.4.1-1+deb12u2"* ]] && ok "a brand-new machine finds the newest source version" ||
        bad "a brand-new machine: expected 5.4.1-1+deb12u2, got: $out"
else
    bad "a brand-new machine: lzma_wanted_version failed: $out"
fi
grep -qx 'Types: deb deb-src' "$m/etc/apt/sources.list.d/debian.sources" &&
    ok "deb-src added beside deb in the deb822 file" || bad "the deb822 Types line was not extended"
# Once the index lists the source, a re-run reads it offline: apt is not called again.
if out=$(in_machine "$m" 'apt_get() { echo "apt-get called: $*"; return 1; }
        lzma_wanted_version; echo "wanted=$LZMA_VERSION"; debsrc_add_entries'); then
    [[ $out == *"wanted=5.4.1-1+deb12u2"* && $out != *"apt-get called"* ]] &&
        ok "a prepared machine decides offline" || bad "a prepared machine: $out"
else
    bad "a prepared machine: $out"
fi

# --- An index that lists no xz-utils source: a clear error, not a silent stop.
m=$(machine nosource deb)
if out=$(in_machine "$m" 'lzma_wanted_version'); then
    bad "no xz-utils source anywhere was accepted: $out"
else
    [[ $out == *"no deb-src entry offers xz-utils"* ]] && ok "no xz-utils source: named as such" ||
        bad "no xz-utils source: unclear message: $out"
fi

# --- The one-line format: a separate deb-src file derived from the deb lines, once.
m=$(machine oneline deb)
rm "$m/etc/apt/sources.list.d/debian.sources"
printf 'deb http://deb.example.org/debian bookworm main\n# deb http://commented.example.org/ x y\n' \
    >"$m/etc/apt/sources.list"
in_machine "$m" 'debsrc_add_entries; debsrc_add_entries' >/dev/null
[[ $(cat "$m/etc/apt/sources.list.d/extra.list") == "deb-src http://deb.example.org/debian bookworm main" ]] &&
    ok "one-line sources: one deb-src line per deb line" || bad "one-line sources: $(cat "$m/etc/apt/sources.list.d/extra.list")"

# --- apt failures are named: a mirror that cannot be reached (nothing listens on the port).
m=$(machine offline deb)
printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    >"$m/etc/apt/sources.list.d/debian.sources"
if out=$(in_machine "$m" 'apt_update_once'); then
    bad "an unreachable mirror was taken for success"
else
    [[ $out == *"apt-get update -q failed (exit "*"the network or the Debian mirror could not be reached"* ]] &&
        ok "an unreachable mirror is named as a network failure" || bad "an unreachable mirror: $out"
fi

# --- Which packages are missing, from dpkg's status.
m=$(machine packages deb)
cat >"$m/dpkg/status" <<'STATUS'
Package: present
Status: install ok installed
Architecture: amd64
Version: 1

Package: removed
Status: deinstall ok config-files
Architecture: amd64
Version: 1

Package: half
Status: install ok half-configured
Architecture: amd64
Version: 1
STATUS
out=$(in_machine "$m" 'apt_missing_packages present removed half never | tr "\n" " "')
[[ $out == "removed half never " ]] && ok "missing packages: removed, half-configured and unknown ones" ||
    bad "missing packages: got [$out]"

# --- The newest of several source versions, by dpkg's ordering.
while IFS='|' read -r versions want; do
    got=$(in_machine "$work" "printf '%s\n' $versions | lzma_max_version")
    [[ $got == "$want" ]] && ok "newest of $versions is $want" || bad "newest of $versions: got $got, want $want"
done <<'ROWS'
5.4.1-1 5.4.1-1+deb12u2 5.4.1-1+deb12u1|5.4.1-1+deb12u2
5.4.1-1 5.4.0-0.1 5.2.5-2.1|5.4.1-1
5.6.0~beta-1 5.4.5-0.3|5.6.0~beta-1
5.6.0~beta-1 5.6.0-1|5.6.0-1
1:5.0-1 5.9-1|1:5.0-1
|
ROWS

# --- The host's xz-utils packages brought to the source version, every architecture installed.
# Rows: installed amd64 version | i386 installed version or - | binaries offered at the source
# version | the apt-get install it asks for, or what it says instead.
while IFS='|' read -r amd64 i386 offered want; do
    m=$(machine "align-$amd64-$i386-$offered" deb)
    echo amd64 >"$m/dpkg/arch"
    for pkg in xz-utils liblzma5 liblzma-dev; do
        printf 'Package: %s\nStatus: install ok installed\nArchitecture: amd64\nMulti-Arch: same\nVersion: %s\n\n' "$pkg" "$amd64" >>"$m/dpkg/status"
    done
    if [[ $i386 != - ]]; then
        echo i386 >>"$m/dpkg/arch"
        printf 'Package: liblzma5\nStatus: install ok installed\nArchitecture: i386\nMulti-Arch: same\nVersion: %s\n\n' "$i386" >>"$m/dpkg/status"
    fi
    got=$(in_machine "$m" "apt_get() { [[ \$1 == update ]] || echo \"install \${*:5}\"; }
        lzma_binaries_offered() { [[ $offered == yes ]]; }; lzma_align_host 5.4.1-1+deb12u2")
    [[ $got == *"$want"* ]] && ok "host at $amd64 (i386: $i386), offered: $offered -> ${want:-nothing}" ||
        bad "host at $amd64 (i386: $i386), offered: $offered: want [$want], got [$got]"
    [[ -n $want || $got != *install* ]] || bad "host at $amd64 (i386: $i386): asked apt for [$got]"
done <<'ROWS'
5.4.1-1+deb12u2|-|yes|
5.4.1-1|-|yes|install xz-utils:amd64=5.4.1-1+deb12u2 liblzma5:amd64=5.4.1-1+deb12u2 liblzma-dev:amd64=5.4.1-1+deb12u2
5.4.1-1+deb12u2|5.4.1-1|yes|install liblzma5:i386=5.4.1-1+deb12u2
5.4.1-1+deb12u2|5.4.1-1+deb12u2|yes|
5.4.1-1|-|no|the archive offers no xz-utils binaries at 5.4.1-1+deb12u2
ROWS

# --- A mirror that lists a source version but does not deliver its files: the newest older
# version that it does deliver is built, said so, and remembered, so that a later run goes
# there offline; where none is delivered, it says so, and a later run asks again. Rows: versions listed | versions delivered | version built | fetches asked for
# on the first run | on the second.
while IFS='|' read -r listed delivered want first second; do
    # shellcheck disable=SC2086 # one version a word
    m=$(machine "deliver-${delivered// /_}" "deb deb-src" $listed)
    in_machine "$m" 'apt_get update -q' >/dev/null
    script="lzma_fetch_version() {
            echo \"fetch \$2\" >&2
            [[ ' $delivered ' == *\" \$2 \"* ]] || return 1
            mkdir -p \"\$(lzma_source_dir \"\$1\" \"\$2\")\"; : >\"\$1/ready-\$2\"
        }
        lzma_source_ready() { [[ -e $m/deps/ready-\$2 ]]; }
        lzma_wanted_version; lzma_fetch_source $m/deps \"\$LZMA_VERSION\"; echo \"built=\$LZMA_VERSION\""
    got=$(in_machine "$m" "$script") || true
    fetched=$(grep -o '^fetch .*' <<<"$got" | cut -d' ' -f2 | tr '\n' ' ')
    again=$(in_machine "$m" "$script" | grep -o '^fetch .*' | cut -d' ' -f2 | tr '\n' ' ') || true
    [[ $want == none ]] && want="no source of xz-utils up to" || want="built=$want"
    [[ $got == *"$want"* && ${fetched% } == "$first" && ${again% } == "$second" ]] &&
        ok "listed $listed, delivered ${delivered:-none} -> $want (fetched: $first; again: ${second:-nothing})" ||
        bad "listed $listed, delivered ${delivered:-none}: want $want ($first; $second), got: $got (fetched: $fetched, again: $again)"
done <<'ROWS'
5.8.1-1 5.8.1-1+deb13u1|5.8.1-1 5.8.1-1+deb13u1|5.8.1-1+deb13u1|5.8.1-1+deb13u1|5.8.1-1+deb13u1
5.8.1-1 5.8.1-1+deb13u1 5.8.1-1+deb13u2|5.8.1-1 5.8.1-1+deb13u1|5.8.1-1+deb13u1|5.8.1-1+deb13u2 5.8.1-1+deb13u1|5.8.1-1+deb13u1
5.8.1-1 5.8.1-1+deb13u1 5.8.1-1+deb13u2|5.8.1-1|5.8.1-1|5.8.1-1+deb13u2 5.8.1-1+deb13u1 5.8.1-1|5.8.1-1
5.8.1-1+deb13u2||none|5.8.1-1+deb13u2|5.8.1-1+deb13u2
ROWS

# --- How 32-bit programs run: the probe with the emulator's handler out of the way decides.
# Rows: kernel runs i386 itself | handler before (absent, enabled, disabled) | handler can be
# registered | binfmt_misc mounted at the start | expected runner | handler after. Where it is
# not mounted (a chroot, a container), the kernel's handlers are there all the same, unseen
# until the set-up mounts it: they are kept in kernel/ and appear in binfmt/ at the mount.
while IFS='|' read -r kernel before can mounted want after; do
    m=$work/binfmt-$kernel-$before-$can-$mounted
    mkdir -p "$m/binfmt" "$m/kernel"
    handlers=$m/binfmt
    [[ $mounted == yes ]] && : >"$m/mounted" || handlers=$m/kernel
    case $before in
        enabled) printf 'enabled\ninterpreter /usr/libexec/qemu-binfmt/i386-binfmt-P\n' >"$handlers/qemu-i386" ;;
        disabled) printf 'disabled\ninterpreter /usr/libexec/qemu-binfmt/i386-binfmt-P\n' >"$handlers/qemu-i386" ;;
    esac
    got=$(in_machine "$m" "
        # The kernel's interface, played by files: 0 and 1 switch the handler.
        wine32_handler_set() { sed -i \"1s/.*/\$( [[ \$1 == 1 ]] && echo enabled || echo disabled)/\" \"\$I386_BINFMT_DIR/\$I386_HANDLER\"; }
        wine32_mount_binfmt() {
            [[ -e $m/mounted ]] || { cp -a $m/kernel/. \"\$I386_BINFMT_DIR/\"; : >$m/mounted; }
        }
        wine32_install_emulator() { :; }
        wine32_enable_handler() {
            [[ $can == yes ]] || { warn 'cannot register'; return 1; }
            printf 'enabled\n' >\"\$I386_BINFMT_DIR/\$I386_HANDLER\"
        }
        # i386 programs run when the kernel runs them, or when the emulator's handler is enabled,
        # seen or not.
        i386_runs() {
            [[ $kernel == yes ]] && return 0
            [[ -e $m/mounted ]] || { [[ -e $m/kernel/qemu-i386 && \$(head -n 1 $m/kernel/qemu-i386) == enabled ]]; return; }
            [[ \$(i386_handler_state) == enabled ]]
        }
        wine32_choose_runner
        echo \"runner=\$WINE32_RUNNER handler=\$(i386_handler_state)\"")
    [[ $got == *"runner=$want handler=$after"* ]] &&
        ok "kernel runs i386: $kernel, handler $before, can register: $can, binfmt_misc mounted: $mounted -> $want, handler $after" ||
        bad "kernel runs i386: $kernel, handler $before, can register: $can, binfmt_misc mounted: $mounted: want $want/$after, got: $got"
done <<'ROWS'
yes|absent|yes|yes|kernel|absent
yes|enabled|yes|yes|kernel|disabled
yes|disabled|yes|yes|kernel|disabled
no|absent|yes|yes|qemu|enabled
no|enabled|yes|yes|qemu|enabled
no|disabled|yes|yes|qemu|enabled
no|absent|no|yes|none|absent
no|enabled|yes|no|qemu|enabled
yes|enabled|yes|no|kernel|disabled
ROWS

# --- Registering the handler. The kernel is shared: a handler by the same name may already be
# there, registered by another root or container on this kernel, perhaps with another release's
# emulator behind the same path (Debian 12's qemu 7.2 shows no window of Debian 13's 32-bit
# Wine). It is kept only when it runs this machine's emulator, the same file; else it is removed
# and registered again. The kernel's interface is played by binfmt_write; which emulator a
# handler runs, by a file holding that emulator's device and inode.
# Rows: handler in the kernel (absent, disabled, enabled) | whose emulator it runs (ours, other,
# none) | what the set-up does | the handler after | whose emulator it runs after.
while IFS='|' read -r kernel whose action after runs; do
    m=$work/enable-$kernel-$whose
    mkdir -p "$m/binfmt"
    : >"$m/qemu"
    ours=$(stat -L -c %d:%i "$m/qemu")
    case $whose in ours) echo "$ours" ;; other) echo 1:1 ;; none) : ;; esac >"$m/emulator"
    [[ $kernel == absent ]] || printf '%s\ninterpreter x\n' "$kernel" >"$m/binfmt/qemu-i386"
    got=$(in_machine "$m" "
        WINE32_EMULATOR=$m/qemu WINE32_INTERPRETER=$m/libexec/qemu-binfmt/i386-binfmt-P
        mountpoint() { return 0; }
        binfmt_write() {
            local entry=\$I386_BINFMT_DIR/\$I386_HANDLER
            echo \"write \$1 \${2%%:*}\" >>$m/writes
            case \$1:\$2 in
                register:*) [[ ! -e \$entry ]] || return 1
                    printf 'enabled\n' >\"\$entry\"; echo '$ours' >$m/emulator ;;
                *:-1) rm \"\$entry\" ;;
                *:1) sed -i '1s/.*/enabled/' \"\$entry\" ;;
                *:0) sed -i '1s/.*/disabled/' \"\$entry\" ;;
            esac
        }
        i386_handler_emulator() { [[ \$(i386_handler_state) == enabled ]] && cat $m/emulator || true; }
        wine32_enable_handler && echo \"action=\$WINE32_HANDLER_ACTION handler=\$(i386_handler_state)\" ||
            echo \"refused handler=\$(i386_handler_state)\"
        [[ \$(i386_handler_emulator) == '$ours' ]] && echo runs=ours || echo runs=other")
    [[ $got == *"action=$action handler=$after"*"runs=$runs"* ]] &&
        ok "the kernel's handler $kernel, running $whose emulator -> $action, $after, runs $runs" ||
        bad "the kernel's handler $kernel, running $whose emulator: want $action/$after/$runs, got: $got ($(tr '\n' ';' <"$m/writes"))"
done <<'ROWS'
absent|none|registered|enabled|ours
disabled|ours|kept|enabled|ours
enabled|ours|kept|enabled|ours
disabled|other|replaced|enabled|ours
enabled|other|replaced|enabled|ours
enabled|none|replaced|enabled|ours
ROWS

# --- The emulator of the release: qemu-user-static up to qemu 9.0, qemu-user from 9.1 on, where
# qemu-user-static only depends on it. Rows: qemu-user's candidate | package | emulator.
while IFS='|' read -r version package emulator; do
    got=$(in_machine "$work" "apt-cache() { printf 'qemu-user:\n  Installed: (none)\n  Candidate: %s\n' '$version'; }
        wine32_pick_emulator; echo \"\$WINE32_EMULATOR_PACKAGE \$WINE32_EMULATOR\"")
    [[ $got == "$package $emulator" ]] && ok "qemu-user $version -> $package, $emulator" ||
        bad "qemu-user $version: want $package $emulator, got: $got"
done <<'ROWS'
1:7.2+dfsg-7+deb12u18|qemu-user-static|/usr/bin/qemu-i386-static
1:9.0.2+ds-4|qemu-user-static|/usr/bin/qemu-i386-static
1:9.1.0+ds-1|qemu-user|/usr/bin/qemu-i386
1:10.0.13+ds-0+deb13u1|qemu-user|/usr/bin/qemu-i386
ROWS

# --- What runs i386 programs now, as run.sh, the scenarios and the benchmarks ask: the probe,
# and the emulator's handler, which the kernel asks first when it is enabled.
# Rows: the probe runs | handler (absent, disabled, enabled) | runner.
while IFS='|' read -r runs state want; do
    m=$work/runner-$runs-$state
    mkdir -p "$m/binfmt"
    [[ $state == absent ]] || printf '%s\ninterpreter x\n' "$state" >"$m/binfmt/qemu-i386"
    got=$(in_machine "$m" "i386_runs() { [[ $runs == yes ]]; }; i386_runner")
    [[ $got == "$want" ]] && ok "probe runs: $runs, handler $state -> $want" ||
        bad "probe runs: $runs, handler $state: want $want, got: $got"
done <<'ROWS'
yes|absent|kernel
yes|disabled|kernel
yes|enabled|qemu
no|absent|none
no|enabled|none
ROWS

# The probe itself: a real i386 program, which this machine runs or refuses.
probe=$work/probe
in_machine "$work" "i386_write_probe '$probe'" >/dev/null
in_machine "$work" "i386_write_probe '$probe-wait' wait" >/dev/null
for p in "$probe|96" "$probe-wait|103"; do
    [[ -x ${p%|*} && $(stat -c %s "${p%|*}") -eq ${p#*|} && $(head -c 4 "${p%|*}" | od -An -c | tr -d ' ') == 177ELF &&
        $(od -An -tx1 -j 18 -N 1 "${p%|*}" | tr -d ' ') == 03 &&
        $(od -An -tu4 -j 68 -N 4 "${p%|*}" | tr -d ' ') -eq ${p#*|} ]] &&
        ok "the probe is a ${p#*|}-byte i386 executable that loads itself whole" ||
        bad "${p%|*} is not a ${p#*|}-byte i386 executable that loads itself whole"
done
# Where this machine runs i386 programs, the probe exits 42, and the waiting one waits: what runs
# it can be seen while it does.
if [[ $(in_machine "$work" i386_runner) != none ]]; then
    ("$probe"; echo "exit $?") | grep -qx 'exit 42' && ok "the probe runs here and exits 42" || bad "the probe did not exit 42"
    emulator=$(in_machine "$work" i386_handler_emulator)
    [[ -n $emulator ]] && ok "what runs the waiting probe is seen ($emulator)" || bad "the waiting probe was not seen running"
fi

# --- The liblzma stamp, one for the MinGW and the fuzz builds: a build is current only when its
# library, header and stamp are there and the stamp names this version, compiler and flags.
# Rows: what differs from the finished build (nothing, version, compiler, cflags, no library,
# no stamp) | current.
cat >"$work/cc-a" <<'CC'
#!/bin/sh
echo "cc-a 1.0"
CC
sed 's/cc-a 1.0/cc-b 1.0/' "$work/cc-a" >"$work/cc-b"
chmod +x "$work/cc-a" "$work/cc-b"
while IFS='|' read -r change want; do
    p=$work/stamp-$change
    mkdir -p "$p/lib" "$p/include"
    : >"$p/lib/liblzma.a"
    : >"$p/include/lzma.h"
    in_machine "$work" "lzma_stamp_text 5.4.1-1 '$work/cc-a' '-Os'" >"$p/liblzma.stamp"
    version=5.4.1-1 cc=$work/cc-a cflags=-Os
    case $change in
        version) version=5.4.1-2 ;;
        compiler) cc=$work/cc-b ;;
        cflags) cflags=-O2 ;;
        library) rm "$p/lib/liblzma.a" ;;
        stamp) rm "$p/liblzma.stamp" ;;
    esac
    got=$(in_machine "$work" "lzma_is_current '$p' '$version' '$cc' '$cflags' && echo current || echo stale")
    [[ $got == "$want" ]] && ok "liblzma stamp, $change changed: $want" || bad "liblzma stamp, $change changed: want $want, got $got"
done <<'ROWS'
nothing|current
version|stale
compiler|stale
cflags|stale
library|stale
stamp|stale
ROWS

# --- The fuzz build takes the version the set-up recorded, and asks apt nothing.
deps=$work/fuzz-root/build/deps
mkdir -p "$deps/fuzz-liblzma/lib" "$deps/fuzz-liblzma/include"
: >"$deps/fuzz-liblzma/lib/liblzma.a"
: >"$deps/fuzz-liblzma/include/lzma.h"
echo 5.4.1-1+deb12u2 >"$deps/source-version"
in_machine "$work" "lzma_stamp_text 5.4.1-1+deb12u2 '$work/cc-a' '-O1'" >"$deps/fuzz-liblzma/liblzma.stamp"
out=$(in_machine "$work" "source '$lib/fuzz-lzma.sh'; FUZZ_LZMA_CC='$work/cc-a' FUZZ_LZMA_CFLAGS=-O1
    apt-cache() { echo 'apt-cache called'; return 1; }
    fuzz_lzma_ensure '$work/fuzz-root'") || bad "the fuzz liblzma with the recorded version: $out"
[[ $out == *"fuzz liblzma is current (5.4.1-1+deb12u2)"* && $out != *"apt-cache called"* ]] &&
    ok "the fuzz build takes the recorded source version offline" || bad "the fuzz build: $out"
rm "$deps/source-version"
out=$(in_machine "$work" "source '$lib/fuzz-lzma.sh'; fuzz_lzma_ensure '$work/fuzz-root'") &&
    bad "the fuzz build without a recorded version went on: $out"
[[ $out == *"run scripts/setup.sh first"* ]] && ok "the fuzz build without a recorded version says so" ||
    bad "the fuzz build without a recorded version: $out"

# --- No silent failure: a failing command names its file, line, status and text.
cat >"$work/fails.sh" <<FAILS
set -euo pipefail
source '$lib/common.sh'
report_failures demo
inner() { sh -c 'exit 7'; }
inner
FAILS
out=$(bash "$work/fails.sh" 2>&1) && bad "the failing script succeeded"
[[ $out == *"[demo] FAILED: $work/fails.sh:4: exit status 7: sh -c 'exit 7', in inner called from $work/fails.sh:5"* ]] &&
    ok "a failure names file, line, exit status, command and caller" || bad "failure report: $out"

# --- Always a closing line: the test command with a set-up, and then a build, that fails.
for stage in setup build; do
    copy=$work/test-command-$stage
    mkdir -p "$copy/scripts/lib" "$copy/bin"
    printf '#!/bin/sh\nexit 0\n' >"$copy/bin/shellcheck"
    chmod +x "$copy/bin/shellcheck"
    cp "$scripts/test.sh" "$copy/scripts/"
    cp "$lib/common.sh" "$copy/scripts/lib/"
    printf 'echo setting up; %s\n' "$([[ $stage == setup ]] && echo 'exit 100' || echo 'exit 0')" >"$copy/scripts/setup.sh"
    printf 'echo building "$@"; exit 2\n' >"$copy/scripts/build.sh"
    printf 'exit 0\n' >"$copy/scripts/fuzz.sh"
    out=$(cd "$copy" && PATH="$copy/bin:$PATH" bash scripts/test.sh 2>&1) && bad "test command with a failing $stage succeeded"
    last=$(tail -n 1 <<<"$out")
    case $stage in
        setup) want="tests: 0 passed, 1 failed, 0 skipped" ;;
        build) want="tests: 2 passed, 1 failed, 0 skipped" ;;  # fuzz smoke and shellcheck still run
    esac
    [[ $last == "$want" ]] && ok "a failing $stage still ends with the closing line" ||
        bad "a failing $stage: last line [$last], want [$want]"
done

[[ $status -eq 0 ]] && echo "setup_test: all passed"
exit "$status"
