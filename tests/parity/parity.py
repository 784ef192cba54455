#!/usr/bin/env python3
"""The host side of the parity check (tests/parity/wine_parity.sh).

    parity.py compare NATIVE WINE    the two sides' outputs, less what the two may
                                     legitimately differ in; prints the diff, exit 1 if any
"""
import difflib
import re
import sys

FILE_LINE = re.compile(r"^  (.*) (\d+) bytes, last write (\d+)$")
VALUE_SIZE = re.compile(r" \((\d+) bytes\)$")


# The release is a 32-bit program on 64-bit Windows: its Program Files folder is the 32-bit one.
WOW64_PROGRAM_FILES = ("C:\\Program Files (x86)\\", "C:\\Program Files\\")


def comparable(line, wine_side):
    """What the two sides may legitimately differ in, and nothing more:
    - the Wine side's 32-bit Program Files folder is the native side's Program Files folder;
    - a link file's bytes (and so its size) are its writer's own (winsim's shell link object,
      or Wine's), and its time is the time of writing; the link's target is compared instead,
      on the "link NAME: TARGET" lines;
    - the uninstaller has no time in the payload: it keeps the time of writing, "now"."""
    if wine_side and WOW64_PROGRAM_FILES[0] in line:
        shorter = (len(WOW64_PROGRAM_FILES[0]) - len(WOW64_PROGRAM_FILES[1])) * 2  # UTF-16 bytes
        count = line.count(WOW64_PROGRAM_FILES[0])
        line = line.replace(*WOW64_PROGRAM_FILES)
        # A registry value's line ends in its size, which the folder's name is part of.
        sized = VALUE_SIZE.search(line)
        if sized:
            line = line[:sized.start()] + " (%d bytes)" % (int(sized.group(1)) - count * shorter)
    m = FILE_LINE.match(line)
    if not m:
        return line
    name, size, _ = m.groups()
    if name.lower().endswith(".lnk"):
        return "  %s (link file)" % name
    if name.lower() == "uninstall.exe":
        return "  %s %s bytes, last write (time of writing)" % (name, size)
    return line


def compare(native_path, wine_path):
    sides = []
    for path, wine_side in ((native_path, False), (wine_path, True)):
        with open(path, encoding="utf-8", errors="replace") as f:
            sides.append([comparable(l, wine_side) + "\n" for l in f.read().splitlines()])
    if sides[0] == sides[1]:
        return 0
    print("winsim and Wine differ (- winsim, + Wine):")
    sys.stdout.writelines(difflib.unified_diff(sides[0], sides[1], "winsim", "wine", n=3))
    return 1


def main(argv):
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
