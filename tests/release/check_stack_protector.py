#!/usr/bin/env python3
"""A 32-bit image built with the stack protector: its linker map defines the guard, and the
image's code reads the guard's address in a protected function's prologue and again in its
epilogue, so at least twice. Counts the guard's absolute address in the code section (i386
code addresses globals absolutely) and fails when no function is protected. With --library,
the same holds within the code the link took from that static library (its input sections
named in the map), so a library built without the protector fails. With --seeded, the image
has no C runtime to seed the guard: the first call its entry point makes must be to
SeedStackGuard, which writes the guard; otherwise the guard is a constant zero.

    check_stack_protector.py [--library NAME.a] [--seeded] IMAGE.exe MAP
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib", "python"))
from link_map import map_ranges  # noqa: E402
from pe_file import PeFile  # noqa: E402

GUARD = re.compile(r"^\s+0x([0-9a-f]+)\s+_?__stack_chk_guard\s*$")
SEED = re.compile(r"^\s+0x([0-9a-f]+)\s+(?:_?_Z14SeedStackGuardv|SeedStackGuard\(\))\s*$")
# The entry's prologue realigns the stack before its first call; this many bytes hold it.
ENTRY_PROLOGUE_BYTES = 48


def main():
    args = sys.argv[1:]
    library, seeded = None, False
    while args[:1] in (["--library"], ["--seeded"]):
        if args[0] == "--seeded":
            seeded, args = True, args[1:]
        elif len(args) > 1:
            library, args = args[1], args[2:]
        else:
            break
    if len(args) != 2:
        sys.exit(__doc__)
    image, map_path = args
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
    if seeded and check_seeded(pe, name, map_path, addresses[0]):
        return 1
    if library:
        return check_library(pe, name, map_path, library, addresses[0])
    return 0


def image_base(pe):
    pe_header = struct.unpack_from("<I", pe.data, 0x3C)[0]
    return struct.unpack_from("<I", pe.data, pe_header + 24 + 28)[0]


def check_seeded(pe, name, map_path, guard):
    """The entry point's first direct call goes to SeedStackGuard, which writes the guard."""
    seeds = [int(m.group(1), 16) for m in map(SEED.match, open(map_path, encoding="utf-8", errors="replace")) if m]
    if not seeds:
        print("FAILED: %s: the link keeps no SeedStackGuard: nothing gives the guard a random value" % name)
        return 1
    base = image_base(pe)
    pe_header = struct.unpack_from("<I", pe.data, 0x3C)[0]
    entry_rva = struct.unpack_from("<I", pe.data, pe_header + 24 + 16)[0]
    at = pe.offset(entry_rva)
    code = pe.data[at:at + ENTRY_PROLOGUE_BYTES]
    first_call = code.find(b"\xe8")
    target = None
    if first_call >= 0 and first_call + 5 <= len(code):
        target = base + entry_rva + first_call + 5 + struct.unpack_from("<i", code, first_call + 1)[0]
    if target != seeds[0]:
        print("FAILED: %s: the entry point's first call goes to %s, not to SeedStackGuard at %#x"
              % (name, "%#x" % target if target is not None else "nothing", seeds[0]))
        return 1
    body = pe.data[pe.offset(seeds[0] - base):pe.offset(seeds[0] - base) + 256]
    if struct.pack("<I", guard) not in body:
        print("FAILED: %s: SeedStackGuard does not write the guard at %#x" % (name, guard))
        return 1
    print("ok: %s: the entry point seeds the guard first (SeedStackGuard at %#x)" % (name, seeds[0]))
    return 0


def check_library(pe, name, map_path, library, guard):
    """The guard read within the code the link took from the library."""
    base = image_base(pe)
    needle = struct.pack("<I", guard)
    code, uses = 0, 0
    for out, _, address, size, source in map_ranges(map_path):
        if out != ".text" or not size or not source.split("(")[0].endswith("/" + library):
            continue
        start = pe.offset(address - base)
        code += size
        uses += pe.data[start:start + size].count(needle)
    if not code:
        print("FAILED: %s: the link took no code from %s" % (name, library))
        return 1
    if uses < 2:
        print("FAILED: %s: the %d bytes of code from %s read the stack guard %d times: built without "
              "-fstack-protector-strong?" % (name, code, library, uses))
        return 1
    print("ok: %s: the %d bytes of code from %s read the stack guard in %d places" % (name, code, library, uses))
    return 0


if __name__ == "__main__":
    sys.exit(main())
