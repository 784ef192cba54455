# shellcheck shell=bash
# wine32.sh - let this machine run the 32-bit release under Wine.
#
# The release is a 32-bit Windows program; Debian runs those with its 32-bit Wine loader
# (wine32:i386), which is itself a 32-bit Linux program. Whether the kernel runs such programs
# itself depends on how it was built, so the set-up asks it (lib/i386.sh): with the emulator's
# handler out of the way, does a tiny i386 program run? Where it does, the kernel runs 32-bit
# Wine at full speed and with real hardware exceptions, and the qemu-i386 handler stays
# disabled. Where it does not, the release's static qemu-i386 is installed and registered as the
# kernel's handler of i386 programs (user-mode emulation of the 32-bit process only). Either way
# Wine runs the release as 64-bit Windows runs a 32-bit program, in a 64-bit prefix.
#
# The emulator is the one of the release this machine runs, and so is the handler: a Debian 13
# Wine shows no 32-bit window at all under Debian 12's qemu 7.2. The kernel's handler may have
# been registered by another root or container on the same kernel, with another emulator
# behind the same path, so a handler that does not run this machine's emulator is replaced, not
# merely switched on.
#
# A handler lives in the kernel, not on disk, so a restart drops or restores it: every run asks
# again. Where neither way works (no binfmt_misc, no privilege), the set-up says so and the
# end-to-end scenarios of the 32-bit release skip themselves. Needs common.sh, apt.sh and i386.sh
# (the probe and the handler's state) sourced first.

WINE32_PACKAGES=(wine32:i386 wine32-preloader:i386)
# The path the handler names; it leads to the emulator. Its "-P" tells qemu that the kernel
# passes the program's own argv[0] (the preserve flag).
WINE32_INTERPRETER=${WINE32_INTERPRETER:-/usr/libexec/qemu-binfmt/i386-binfmt-P}
# ELF, 32-bit, little-endian, executable or shared object, machine i386 (3).
WINE32_MAGIC='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
WINE32_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# Preserve argv[0], open the program for the emulator, credentials of the program, and fix the
# emulator at registration, so that it runs in any root and mount namespace later.
WINE32_FLAGS=POCF
# What wine32_pick_emulator chose, and what became of the kernel's handler, for the summary.
WINE32_EMULATOR_PACKAGE=""
WINE32_EMULATOR=""
WINE32_HANDLER_ACTION="left as it was: it could not be put aside"

# binfmt_write FILE TEXT - writes TEXT to FILE of the kernel's binfmt_misc interface: "register",
# or a handler's entry (1 enables, 0 disables, -1 removes it). The one place that talks to it.
binfmt_write() {
    printf '%s' "$2" >"$I386_BINFMT_DIR/$1"
}

# wine32_handler_set 0|1 - disables or enables the registered handler.
wine32_handler_set() {
    binfmt_write "$I386_HANDLER" "$1"
}

# wine32_pick_emulator - sets WINE32_EMULATOR_PACKAGE and WINE32_EMULATOR (the static qemu-i386)
# from what the release offers: up to qemu 9.0, qemu-user-static holds the static emulators as
# qemu-i386-static; from 9.1 on (Debian 13), qemu-user holds them as qemu-i386, and
# qemu-user-static only depends on it and on a handler package made for systemd.
wine32_pick_emulator() {
    local version
    version=$(apt-cache policy qemu-user 2>/dev/null | sed -n 's/^  Candidate: //p')
    if [[ -z $version || $version == "(none)" ]]; then
        apt_update_once
        version=$(apt-cache policy qemu-user | sed -n 's/^  Candidate: //p')
    fi
    [[ -n $version && $version != "(none)" ]] || die "the archive offers no qemu-user; cannot run 32-bit programs"
    if dpkg --compare-versions "$version" ge 1:9.1~; then
        WINE32_EMULATOR_PACKAGE=qemu-user
        WINE32_EMULATOR=/usr/bin/qemu-i386
    else
        WINE32_EMULATOR_PACKAGE=qemu-user-static
        WINE32_EMULATOR=/usr/bin/qemu-i386-static
    fi
}

# Installs the emulator's package when it is missing. Without recommends: the handler is this
# script's to register.
wine32_install_emulator() {
    wine32_pick_emulator
    local -a missing
    mapfile -t missing < <(apt_missing_packages "$WINE32_EMULATOR_PACKAGE")
    [[ ${#missing[@]} -gt 0 ]] || return 0
    log "installing: ${missing[*]}"
    apt_update_once
    apt_get install -y -q --no-install-recommends "${missing[@]}"
    summary_add "packages: installed ${missing[*]}"
}

# Mounts binfmt_misc where it is not (a chroot or a container may lack it). Until it is, the
# kernel's handlers cannot be seen: a probe answered by a handler registered from outside would be
# taken for the kernel's own answer. Returns non-zero with a reason printed when it cannot.
wine32_mount_binfmt() {
    mountpoint -q "$I386_BINFMT_DIR" && return 0
    mount -t binfmt_misc binfmt_misc "$I386_BINFMT_DIR" || {
        warn "cannot mount binfmt_misc at $I386_BINFMT_DIR (no kernel support or no privilege)"
        return 1
    }
}

# Whether the enabled handler runs this machine's emulator: the same file, not only the same path.
wine32_handler_is_ours() {
    local ours
    ours=$(stat -L -c %d:%i "$WINE32_EMULATOR" 2>/dev/null) || return 1
    [[ $(i386_handler_emulator) == "$ours" ]]
}

# Registers the handler with this machine's emulator, and makes sure that it is the kernel's
# handler of i386 programs: one there already is kept only when it runs this very emulator.
# Returns non-zero with a reason printed when it cannot.
wine32_enable_handler() {
    wine32_mount_binfmt || return 1
    mkdir -p "$(dirname "$WINE32_INTERPRETER")"
    ln -sfn "$WINE32_EMULATOR" "$WINE32_INTERPRETER"
    if [[ $(i386_handler_state) != absent ]]; then
        wine32_handler_set 1 || warn "cannot enable the $I386_HANDLER handler"
        if wine32_handler_is_ours; then
            WINE32_HANDLER_ACTION="kept"
            return 0
        fi
        log "the kernel's $I386_HANDLER handler runs another emulator than $WINE32_EMULATOR: replacing it"
        binfmt_write "$I386_HANDLER" -1 || { warn "cannot remove the kernel's $I386_HANDLER handler"; return 1; }
        WINE32_HANDLER_ACTION="replaced"
    else
        WINE32_HANDLER_ACTION="registered"
    fi
    binfmt_write register ":$I386_HANDLER:M:0:$WINE32_MAGIC:$WINE32_MASK:$WINE32_INTERPRETER:$WINE32_FLAGS" ||
        { warn "the kernel refused the $I386_HANDLER handler"; return 1; }
    [[ $(i386_handler_state) == enabled ]] || {
        warn "the kernel did not take the $I386_HANDLER handler"
        return 1
    }
}

# wine32_choose_runner - sets WINE32_RUNNER to kernel (the kernel runs i386 programs itself and
# the emulator's handler is left disabled), qemu (the handler is registered and enabled because
# the kernel cannot) or none (neither; the reason has been printed).
wine32_choose_runner() {
    wine32_mount_binfmt || true
    if [[ $(i386_handler_state) == enabled ]]; then
        # The probe must not be answered by the emulator.
        wine32_handler_set 0 || warn "cannot disable the $I386_HANDLER handler to ask the kernel"
    fi
    WINE32_RUNNER=$(i386_runner)
    # The kernel runs them, or a handler that could not be put aside does: nothing more to do.
    [[ $WINE32_RUNNER == none && $(i386_handler_state) != enabled ]] || return 0
    wine32_install_emulator
    wine32_enable_handler || true
    WINE32_RUNNER=$(i386_runner)
}

# The emulator's package and version, for the summary.
wine32_emulator_version() {
    [[ -n $WINE32_EMULATOR_PACKAGE ]] || { echo "not this machine's"; return 0; }
    dpkg-query -W -f='${Package} ${Version}' "$WINE32_EMULATOR_PACKAGE" 2>/dev/null || echo "$WINE32_EMULATOR_PACKAGE"
}

# The entry point: the i386 architecture, Debian's 32-bit Wine, and a way to run it.
wine32_ensure() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        log "adding the i386 architecture"
        dpkg --add-architecture i386
        apt_invalidate
    fi
    local -a missing
    mapfile -t missing < <(apt_missing_packages "${WINE32_PACKAGES[@]}")
    if [[ ${#missing[@]} -gt 0 ]]; then
        log "installing: ${missing[*]}"
        apt_update_once
        # Without recommends: the preloader is one and is named; the rest is not needed.
        apt_get install -y -q --no-install-recommends "${missing[@]}"
        summary_add "packages: installed ${missing[*]}"
    fi
    wine32_choose_runner
    case $WINE32_RUNNER in
        kernel) summary_add "32-bit programs: run by the kernel itself (the $I386_HANDLER emulator handler is not used)" ;;
        qemu) summary_add "32-bit programs: the kernel cannot run them; run through ${WINE32_EMULATOR:-an emulator} ($(wine32_emulator_version)), the $I386_HANDLER handler $WINE32_HANDLER_ACTION ($I386_BINFMT_DIR/$I386_HANDLER)" ;;
        *) summary_add "32-bit programs: CANNOT run here; the 32-bit Wine scenarios will be skipped" ;;
    esac
}
