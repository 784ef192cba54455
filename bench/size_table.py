#!/usr/bin/env python3
"""Where the release's own bytes go: each section's size in the file, then the own cost (the
file less the payload resource and any signature) split into our code, the entry point and
memory functions that stand in for the C runtime, liblzma, what is left of the C runtime,
the import table, the relocations, the resources without the payload, the headers and the
alignment padding, from the linker map of the same link. Ends with the own cost beside a
bare message-box program and beside the 34 KiB aim.

    size_table.py EXE MAP BARE_EXE
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "lib", "python"))
from link_map import map_rows  # noqa: E402
from pe_file import RT_NAMES, PeFile  # noqa: E402

AIM = 34 * 1024
IMAGE_DIRECTORY_ENTRY_SECURITY = 4

# Shares in the order they are printed.
OURS = "our code and data"
STAND_INS = "entry point, memory functions"
LZMA = "liblzma"
CRT = "C runtime (libgcc, MinGW)"
IMPORTS = "import table"
RELOCS = "base relocations"
RESOURCES = "resources without the payload"
HEADERS = "PE headers"
PADDING = "alignment padding, linker fill"
SHARES = [OURS, STAND_INS, LZMA, CRT, IMPORTS, RELOCS, RESOURCES, HEADERS, PADDING]

# The toolchain's own archives and objects: what the C runtime start-up and its helpers bring.
CRT_FILES = re.compile(r"(^|/)(libgcc\.a|libgcc_eh\.a|libmingw32\.a|libmingwex\.a|libmsvcrt\.a|libmoldname\.a|"
                       r"libstdc\+\+\.a|libpthread\.a|libwinpthread\.a|crt\w*\.o)(\(|$)")
# Import libraries of system DLLs: import descriptors, thunks and names.
IMPORT_LIBS = re.compile(r"(^|/)lib\w+\.a\(lib\w+(s\d+|h|t)\.o\)$")
STAND_IN_FILES = re.compile(r"(process_entry|mem_functions)\.cpp\.obj$")


def share_of(section, source):
    if section == ".reloc":
        return RELOCS
    if section == ".rsrc":
        return RESOURCES
    if "liblzma.a" in source:
        return LZMA
    if CRT_FILES.search(source):
        return CRT
    if section == ".idata" or IMPORT_LIBS.search(source):
        return IMPORTS
    if STAND_IN_FILES.search(source):
        return STAND_INS
    return OURS


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    exe, map_path, bare = sys.argv[1:]
    pe = PeFile(exe)
    total = len(pe.data)
    payload = sum(len(data) for rtype, name, _, data in pe.resources() if rtype == 10 and name == 102)
    _, signature = pe.directory(IMAGE_DIRECTORY_ENTRY_SECURITY)
    own = total - payload - signature

    # What the map puts in each section, by share; the rest of the section's file bytes is padding.
    in_section = {}
    for section, _, size, source in map_rows(map_path):
        if size:
            key = share_of(section, source)
            in_section.setdefault(section, {}).setdefault(key, 0)
            in_section[section][key] += size
    shares = dict.fromkeys(SHARES, 0)
    headers = min(rptr for _, _, _, rptr in pe.sections if rptr) if pe.sections else total
    shares[HEADERS] = headers
    print("sections of %s (file bytes)" % exe)
    print("  %-8s %7d" % ("headers", headers))
    end = headers
    for name, _, _, rptr in pe.sections:
        raw = pe.raw_sizes[name]
        print("  %-8s %7d" % (name, raw))
        if not raw:
            continue
        end = max(end, rptr + raw)
        found = dict(in_section.get(name, {}))
        outside = 0  # the payload: in the section, not in the own cost
        if name == ".rsrc":
            outside = payload
            found[RESOURCES] = found.get(RESOURCES, 0) - payload
        placed = 0
        for key, size in found.items():
            # Zero-filled data at a section's end takes no file bytes.
            size = min(size, raw - outside - placed)
            shares[key] += size
            placed += size
        shares[PADDING] += raw - outside - placed
    shares[PADDING] += total - signature - end
    print()
    print("own cost of %s: %d bytes (file %d - payload %d%s)"
          % (os.path.basename(exe), own, total, payload, " - signature %d" % signature if signature else ""))
    for key in SHARES:
        print("  %-32s %7d  %5.1f %%" % (key, shares[key], 100.0 * shares[key] / own))
        if key == RESOURCES:
            # The resources by type; the rest is the resource directory and entry padding.
            by_type = {}
            for rtype, name, _, data in pe.resources():
                if not (rtype == 10 and name == 102):
                    label = RT_NAMES.get(rtype, str(rtype))
                    by_type[label] = by_type.get(label, 0) + len(data)
            for label in sorted(by_type):
                print("      %-28s %7d" % (label.lower(), by_type[label]))
            print("      %-28s %7d" % ("directory, alignment", shares[RESOURCES] - sum(by_type.values())))
    accounted = sum(shares.values())
    if accounted != own:
        print("  %-32s %7d" % ("(not placed)", own - accounted))
    print()
    bare_size = os.path.getsize(bare)
    print("  %-32s %7d  own cost / it: %.2f" % ("bare message-box program", bare_size, own / bare_size))
    print("  %-32s %7d  own cost / it: %.2f  (%s)" % ("aim: 34 KiB", AIM, own / AIM,
                                                     "met" if own <= AIM else "%d bytes over" % (own - AIM)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
