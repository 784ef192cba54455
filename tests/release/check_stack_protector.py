#!/usr/bin/env python3
"""A 32-bit image built with the stack protector: its linker map defines the guard, and the
image's code reads the guard's address in a protected function's prologue and again in its
epilogue, so at least twice. Counts the guard's absolute address in the code section (i386
code addresses globals absolutely) and fails when no function is protected.

    check_stack_protector.py IMAGE.exe MAP
"""
import re
import struct
import sys

from pe_file import PeFile

GUARD = re.compile(r"^\s+0x([0-9a-f]+)\s+_?__stack_chk_guard\s*$")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    image, map_path = sys.argv[1:]
    pe = PeFile(image)
    name = image.rsplit("/", 1)[-1]
    if pe.magic != 0x10B:
        sys.exit("FAILED: %s: not a PE32 image" % name)
    addresses = [int(m.group(1), 16) for m in map(GUARD.match, open(map_path, encoding="utf-8", errors="replace")) if m]
    if not addresses:
        print("FAILED: %s: the link defines no __stack_chk_guard (built without -fstack-protector-strong?)" % name)
        return 1
    text = pe.section(".text")
    code = pe.data[text[2]:text[2] + pe.raw_sizes[".text"]]
    uses = code.count(struct.pack("<I", addresses[0]))
    if uses < 2:
        print("FAILED: %s: the code reads the stack guard %d times: no function is protected" % (name, uses))
        return 1
    print("ok: %s: the code reads the stack guard at %#x in %d places" % (name, addresses[0], uses))
    return 0


if __name__ == "__main__":
    sys.exit(main())
