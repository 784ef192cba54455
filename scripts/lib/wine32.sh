# shellcheck shell=bash
# wine32.sh - let this machine run the 32-bit release under Wine.
#
# The release is a 32-bit Windows program; Debian runs those with its 32-bit Wine loader
# (wine32:i386), which is itself a 32-bit Linux program. Machines of this kind cannot execute
# 32-bit Linux code, so the kernel is told to hand such programs to qemu-i386-static (user-mode
# emulation). Wine then runs the release as 64-bit Windows runs a 32-bit program, in a 64-bit
# prefix; only the 32-bit process itself is emulated.
#
# The handler lives in the kernel, not on disk, so a restart drops it: every run checks it and
# registers it again when needed. Where it cannot be enabled (no binfmt_misc, no privilege),
# the set-up says so and the 32-bit scenarios skip themselves (tests/wine/harness.sh).

WINE32_PACKAGES=(wine32:i386 wine32-preloader:i386)
WINE32_HANDLER=qemu-i386
WINE32_BINFMT_DIR=/proc/sys/fs/binfmt_misc
WINE32_INTERPRETER=/usr/libexec/qemu-binfmt/i386-binfmt-P
# ELF, 32-bit, little-endian, executable or shared object, machine i386 (3).
WINE32_MAGIC='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
WINE32_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# Whether the kernel hands i386 programs to the emulator right now.
wine32_handler_enabled() {
    [[ -r $WINE32_BINFMT_DIR/$WINE32_HANDLER ]] &&
        [[ $(head -n 1 "$WINE32_BINFMT_DIR/$WINE32_HANDLER") == enabled ]]
}

# Registers and enables the handler; returns non-zero with a reason printed when it cannot.
wine32_enable_handler() {
    if ! mountpoint -q "$WINE32_BINFMT_DIR"; then
        mount -t binfmt_misc binfmt_misc "$WINE32_BINFMT_DIR" 2>/dev/null || {
            warn "cannot mount binfmt_misc at $WINE32_BINFMT_DIR (no kernel support or no privilege)"
            return 1
        }
    fi
    mkdir -p "$(dirname "$WINE32_INTERPRETER")"
    ln -sfn ../../bin/qemu-i386-static "$WINE32_INTERPRETER"
    # --fix-binary: the kernel opens the emulator now, so it works in any mount namespace later.
    if [[ ! -e /var/lib/binfmts/$WINE32_HANDLER ]]; then
        update-binfmts --install "$WINE32_HANDLER" "$WINE32_INTERPRETER" \
            --magic "$WINE32_MAGIC" --mask "$WINE32_MASK" --offset 0 \
            --credentials yes --fix-binary yes --preserve yes >&2 || {
            warn "update-binfmts could not record the $WINE32_HANDLER handler"
            return 1
        }
    fi
    wine32_handler_enabled || update-binfmts --enable "$WINE32_HANDLER" >&2 || true
    wine32_handler_enabled || {
        warn "the kernel did not take the $WINE32_HANDLER handler"
        return 1
    }
}

# The entry point: the i386 architecture, Debian's 32-bit Wine and the handler. Whether 32-bit
# programs can run is said in the summary; the tests ask the machine itself (lib/wine.sh).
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
        apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >&2
        summary_add "packages: installed ${missing[*]}"
    fi
    if wine32_handler_enabled || wine32_enable_handler; then
        summary_add "32-bit programs: run through qemu-i386-static ($WINE32_BINFMT_DIR/$WINE32_HANDLER)"
    else
        summary_add "32-bit programs: CANNOT run here; the 32-bit Wine scenarios will be skipped"
    fi
}
