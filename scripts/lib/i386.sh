# shellcheck shell=bash
# i386.sh - whether and how this machine runs 32-bit (i386) Linux programs right now: the one
# check that the set-up, run.sh, the Wine scenarios and the benchmarks share. Sourced, never run.
#
# Kernels differ between machines of the same kind: one built with IA-32 emulation runs i386
# code itself, another needs a binfmt_misc handler (qemu-i386-static) to run it at all. So the
# answer comes from running a program, never from a package list or a kernel version.

# i386_write_probe FILE [wait] - writes a static i386 ELF program that exits with 42 through
# int 0x80: an ELF header, one loadable segment and its code, 96 bytes. With "wait" it first
# waits for a signal (pause), 103 bytes, so that what runs it can be looked at while it runs.
i386_write_probe() {
    local file=$1 size=96
    [[ ${2:-} != wait ]] || size=103
    {
        # e_ident: ELF, 32-bit, little-endian, version 1, System V
        printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
        # e_type EXEC, e_machine 386, e_version 1, e_entry 0x08048054, e_phoff 52, e_shoff 0
        printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00'
        # e_flags 0, e_ehsize 52, e_phentsize 32, e_phnum 1, no section headers
        printf '\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
        # PT_LOAD of the whole file at 0x08048000, read and execute, page aligned
        printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
        # p_filesz and p_memsz: the size as one byte and three zero bytes
        printf '%b\x00\x00\x00' "\\x$(printf %02x "$size")" "\\x$(printf %02x "$size")"
        printf '\x05\x00\x00\x00\x00\x10\x00\x00'
        # mov eax, 29 (pause); int 0x80
        [[ ${2:-} != wait ]] || printf '\xb8\x1d\x00\x00\x00\xcd\x80'
        # mov eax, 1 (exit); mov ebx, 42; int 0x80
        printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
    } >"$file"
    chmod +x "$file"
}

# i386_runs - whether the probe runs and exits 42. Its exit status, not its output, tells:
# 126 (exec format error) means nothing on this machine runs i386 code.
i386_runs() {
    local dir status=0
    dir=$(mktemp -d)
    i386_write_probe "$dir/probe"
    "$dir/probe" 2>/dev/null || status=$?
    rm -rf "$dir"
    [[ $status -eq 42 ]]
}

# The emulator's handler of i386 programs in the kernel's binfmt_misc table (the set-up registers
# it where the kernel cannot run them itself: lib/wine32.sh). A test points the table elsewhere.
I386_BINFMT_DIR=${I386_BINFMT_DIR:-/proc/sys/fs/binfmt_misc}
I386_HANDLER=qemu-i386

# Prints enabled, disabled or absent: the kernel's state of the emulator's handler.
i386_handler_state() {
    local entry=$I386_BINFMT_DIR/$I386_HANDLER
    if [[ ! -r $entry ]]; then
        echo absent
    elif [[ $(head -n 1 "$entry") == enabled ]]; then
        echo enabled
    else
        echo disabled
    fi
}

# i386_runner - prints what runs i386 programs here now: kernel (the kernel itself), qemu (the
# emulator's handler, which the kernel asks before running such a program itself) or none.
i386_runner() {
    if ! i386_runs; then
        echo none
    elif [[ $(i386_handler_state) == enabled ]]; then
        echo qemu
    else
        echo kernel
    fi
}

# i386_handler_emulator - prints the device and inode (DEV:INODE) of the emulator that the
# enabled handler runs i386 programs with, or nothing when no i386 program could be started.
# The kernel opened that file when the handler was registered (fix-binary), possibly in another
# root with its own emulator at the same path, so the path says nothing: the running program's
# executable, as the kernel holds it, does.
i386_handler_emulator() {
    local dir pid shell emulator="" try
    dir=$(mktemp -d)
    i386_write_probe "$dir/probe" wait
    shell=$(stat -L -c %d:%i /proc/$$/exe)
    "$dir/probe" 2>/dev/null &
    pid=$!
    # Until the child has started the probe, it is still this shell.
    for ((try = 0; try < 100; try++)); do
        emulator=$(stat -L -c %d:%i "/proc/$pid/exe" 2>/dev/null) || emulator=""
        [[ -z $emulator || $emulator == "$shell" ]] || break
        emulator=""
        sleep 0.05
    done
    { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true
    rm -rf "$dir"
    printf '%s' "$emulator"
}
