"""Reads a GNU ld linker map: the input sections that the link kept, by output section."""
import re


def map_rows(path):
    """(output section, input section, size, file) for every input section the link kept."""
    return [(out, section, size, source) for out, section, _, size, source in map_ranges(path)]


def map_ranges(path):
    """(output section, input section, address, size, file) for every input section the link kept."""
    rows = []
    out = None
    pending = None
    started = False
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if not started:
            started = line.startswith("Linker script and memory map")
            continue
        m = re.match(r"^(\.\S+|/DISCARD/)(\s|$)", line)
        if m:
            out, pending = m.group(1), None
            continue
        # An input section on one line, or its name alone with address, size and file below.
        m = re.match(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m:
            rows.append((out, m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)))
            pending = None
            continue
        m = re.match(r"^ ([.\w$][^\s]*)$", line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and pending:
            rows.append((out, pending, int(m.group(1), 16), int(m.group(2), 16), m.group(3)))
        pending = None
    if not started:
        raise SystemExit("%s is not a GNU ld map" % path)
    return rows
