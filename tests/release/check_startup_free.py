#!/usr/bin/env python3
"""The installer, the uninstaller and the pack's programs start at entry points of their own,
without the C runtime's start-up, so nothing would run static constructors or destructors,
thread-local initialisers or TLS callbacks: a global with a dynamic initialiser would silently
stay unset. Reads an image's linker map and fails on any such section that the link kept,
naming the object it comes from.

    check_startup_free.py MAP
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib", "python"))
from link_map import map_rows  # noqa: E402

# Constructor and destructor lists (both conventions), the C runtime's initialiser tables, TLS.
STARTUP_WORK = re.compile(r"^\.(ctors|dtors|init_array|fini_array|tls)(\b|\$|\.)|^\.CRT\$X")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = sorted(set("%s (%d bytes) from %s" % (section, size, source)
                       for out, section, size, source in map_rows(sys.argv[1])
                       if size and out != "/DISCARD/" and STARTUP_WORK.search(section)))
    for line in found:
        print("FAILED: %s: start-up work that nothing runs without the C runtime; make the data "
              "constant-initialised or set it up in WinMain" % line)
    if not found:
        print("ok: no static constructors, destructors, TLS data or initialiser tables in the link")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
