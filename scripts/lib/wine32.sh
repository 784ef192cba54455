# shellcheck shell=bash
# wine32.sh - let this machine run the 32-bit release under Wine.
#
# The release is a 32-bit Windows program; Debian runs those with its 32-bit Wine loader
# (wine32:i386), which is itself a 32-bit Linux program. Whether the kernel runs such programs
# itself depends on how it was built, so the set-up asks it (lib/i386.sh): with the emulator's
# handler out of the way, does a tiny i386 program run? Where it does, the kernel runs 32-bit
# Wine at full speed and with real hardware exceptions, and the qemu-i386 handler stays
# disabled. Where it does not, qemu-i386-static is installed and registered as the kernel's
# handler of i386 programs (user-mode emulation of the 32-bit process only). Either way Wine
# runs the release as 64-bit Windows runs a 32-bit program, in a 64-bit prefix.
#
# A handler lives in the kernel, not on disk, so a restart drops or restores it: every run asks
# again. Where neither way works (no binfmt_misc, no privilege), the set-up says so and the
# 32-bit scenarios skip themselves (tests/wine/harness.sh). Needs common.sh, apt.sh and i386.sh
# (the probe and the handler's state) sourced first.

WINE32_PACKAGES=(wine32:i386 wine32-preloader:i386)
WINE32_EMULATOR_PACKAGES=(qemu-user-static binfmt-support)
WINE32_BINFMTS_DB=${WINE32_BINFMTS_DB:-/var/lib/binfmts}
WINE32_INTERPRETER=/usr/libexec/qemu-binfmt/i386-binfmt-P
# ELF, 32-bit, little-endian, executable or shared object, machine i386 (3).
WINE32_MAGIC='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
WINE32_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# wine32_handler_set 0|1 - disables or enables the registered handler (binfmt_misc's interface).
wine32_handler_set() {
    echo "$1" >"$I386_BINFMT_DIR/$I386_HANDLER"
}

# Installs the emulator's packages when they are missing.
wine32_install_emulator() {
    local -a missing
    mapfile -t missing < <(apt_missing_packages "${WINE32_EMULATOR_PACKAGES[@]}")
    [[ ${#missing[@]} -gt 0 ]] || return 0
    log "installing: ${missing[*]}"
    apt_update_once
    apt_get install -y -q "${missing[@]}"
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

# Registers and enables the handler; returns non-zero with a reason printed when it cannot.
wine32_enable_handler() {
    wine32_mount_binfmt || return 1
    mkdir -p "$(dirname "$WINE32_INTERPRETER")"
    ln -sfn ../../bin/qemu-i386-static "$WINE32_INTERPRETER"
    case $(i386_handler_state) in
        disabled)
            # The kernel holds the handler already (the kernel is shared with other roots and
            # containers, which may have registered it): switching it on is all that is needed,
            # and registering it again would be refused.
            wine32_handler_set 1 || warn "cannot enable the $I386_HANDLER handler"
            ;;
        absent)
            if [[ -e $WINE32_BINFMTS_DB/$I386_HANDLER ]]; then
                update-binfmts --enable "$I386_HANDLER" >&2 || warn "update-binfmts could not enable the $I386_HANDLER handler"
            else
                # --fix-binary: the kernel opens the emulator now, so it works in any mount
                # namespace later.
                update-binfmts --install "$I386_HANDLER" "$WINE32_INTERPRETER" \
                    --magic "$WINE32_MAGIC" --mask "$WINE32_MASK" --offset 0 \
                    --credentials yes --fix-binary yes --preserve yes >&2 ||
                    warn "update-binfmts could not record the $I386_HANDLER handler"
            fi
            ;;
    esac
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
        qemu) summary_add "32-bit programs: the kernel cannot run them; run through qemu-i386-static ($I386_BINFMT_DIR/$I386_HANDLER)" ;;
        *) summary_add "32-bit programs: CANNOT run here; the 32-bit Wine scenarios will be skipped" ;;
    esac
}
