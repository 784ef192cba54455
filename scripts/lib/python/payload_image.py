#!/usr/bin/env python3
"""The payload's image and resource as the Python helpers read them. The decoded image opens
with a table of ten rows, one per entry (the licence, the eight programs, the uninstaller):
12 bytes each, the entry's size and then its last-write time as a FILETIME (0 for none), all
little-endian. The entries' data follows the table at byte 120, entry after entry. The
resource (RCDATA 102) is the image as one raw LZMA1 stream after its five property bytes.

    payload_image.py lzma-alone RESOURCE OUT.lzma
        the resource as a legacy .lzma file of unknown size, which xz and liblzma's
        .lzma decoder read
"""
import lzma
import struct
import sys

TABLE_ROWS = 10
ROW_SIZE = 12
TABLE_BYTES = TABLE_ROWS * ROW_SIZE
PROPERTY_BYTES = 5


def row_offset(row):
    """Where row ROW of the table starts in the image."""
    if not 0 <= row < TABLE_ROWS:
        raise ValueError("no payload row %d" % row)
    return ROW_SIZE * row


def row_size(image, row):
    return struct.unpack_from("<I", image, row_offset(row))[0]


def set_row_size(image, row, size):
    """Writes SIZE (taken mod 2^32, as the table holds it) into row ROW of a bytearray image."""
    struct.pack_into("<I", image, row_offset(row), size % 2**32)


def rows(image):
    """(offset, size, mtime) of the ten entries of a decoded image, as the table gives them;
    the offsets are not checked against the image's length."""
    out = []
    offset = TABLE_BYTES
    for row in range(TABLE_ROWS):
        size, low, high = struct.unpack_from("<III", image, row_offset(row))
        out.append((offset, size, high << 32 | low))
        offset += size
    return out


def lzma_alone(resource):
    """The resource as a legacy .lzma file: the property bytes, then eight bytes of size where
    all ones means "unknown, the stream ends with its marker", then the stream."""
    if len(resource) < PROPERTY_BYTES:
        raise ValueError("a payload resource of %d bytes has no LZMA properties" % len(resource))
    return resource[:PROPERTY_BYTES] + b"\xff" * 8 + resource[PROPERTY_BYTES:]


def decode_resource(resource):
    """The image a resource holds, decoded with Python's own lzma module."""
    return lzma.LZMADecompressor(format=lzma.FORMAT_ALONE).decompress(lzma_alone(resource))


def main(argv):
    if len(argv) != 4 or argv[1] != "lzma-alone":
        sys.exit(__doc__)
    with open(argv[2], "rb") as f:
        resource = f.read()
    try:
        data = lzma_alone(resource)
    except ValueError as e:
        sys.exit("%s: %s" % (argv[2], e))
    with open(argv[3], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
