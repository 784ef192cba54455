#!/usr/bin/env python3
"""Writes the entries of a release's payload (RCDATA 102, a raw LZMA1 stream after its five
property bytes) to files, decoded with Python's own lzma module rather than the installer's
decoder: entry-0.bin (the licence), entry-1.exe ... entry-8.exe (the programs), entry-9.exe
(the uninstaller). The image's table holds ten rows of size and time (12 bytes each); the
data follows it at byte 120, entry after entry.

    payload_entries.py RELEASE.exe OUTDIR
"""
import lzma
import os
import struct
import sys

from pe_file import PeFile

ROWS = 10
TABLE_BYTES = 120


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    release, out = sys.argv[1:]
    resource = next(d for t, n, _, d in PeFile(release).resources() if t == 10 and n == 102)
    # The legacy .lzma header: the property bytes, then an unknown size (all ones).
    image = lzma.LZMADecompressor(format=lzma.FORMAT_ALONE).decompress(resource[:5] + b"\xff" * 8 + resource[5:])
    at = TABLE_BYTES
    for row in range(ROWS):
        size = struct.unpack_from("<I", image, 12 * row)[0]
        if at + size > len(image):
            sys.exit("%s: payload row %d reaches past the image" % (release, row))
        name = "entry-%d.%s" % (row, "bin" if row == 0 else "exe")
        with open(os.path.join(out, name), "wb") as f:
            f.write(image[at:at + size])
        at += size
    return 0


if __name__ == "__main__":
    sys.exit(main())
