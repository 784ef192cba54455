#!/usr/bin/env python3
"""Writes the entries of a release's payload (RCDATA 102) to files, decoded with Python's own
lzma module rather than the installer's decoder: entry-0.bin (the licence), entry-1.exe ...
entry-8.exe (the programs), entry-9.exe (the uninstaller), each as the image's table places it.

    payload_entries.py RELEASE.exe OUTDIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib", "python"))
from payload_image import decode_resource, rows  # noqa: E402
from pe_file import PeFile  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    release, out = sys.argv[1:]
    resource = next(d for t, n, _, d in PeFile(release).resources() if t == 10 and n == 102)
    image = decode_resource(resource)
    for row, (at, size, _) in enumerate(rows(image)):
        if at + size > len(image):
            sys.exit("%s: payload row %d reaches past the image" % (release, row))
        name = "entry-%d.%s" % (row, "bin" if row == 0 else "exe")
        with open(os.path.join(out, name), "wb") as f:
            f.write(image[at:at + size])
    return 0


if __name__ == "__main__":
    sys.exit(main())
