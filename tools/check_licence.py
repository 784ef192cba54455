#!/usr/bin/env python3
"""Refuses a licence text that the licence page would not show whole.

usage: check_licence.py LICENCE RESOURCE_SCRIPT STATE_HEADER

The build runs this before it makes a payload from LICENCE, and stops with the reasons and by
how much the text is over. The limits come from the sources themselves:

- bytes: BuildWizard copies the text into the state's scratch area and keeps its last byte as
  the terminator, so the page shows at most SETUP_SCRATCH_BYTES - 1 bytes (STATE_HEADER). A
  NUL byte would end the shown text early.
- lines: the licence box is the edit control IDC_LICENSE_TEXT of RESOURCE_SCRIPT, a multi-line
  edit with no scroll bars. A vertical dialog unit is an eighth of the dialog font's character
  height, so one line of that font is 8 units tall whatever the font and the DPI (at the 7 x 15
  pixel base units the native tests use, 15 pixels). The box's border, the edit's own margins
  and the 6-pixel inset BuildWizard puts around the text (5 to 20 more after a DPI change) take
  less than one line; a line that the bottom edge would cut is not shown whole. So the box shows
  (height - 8) // 8 whole lines: 11 for a box 101 units high.
- width: an average character is 4 horizontal units wide. A line longer than the box is wide
  wraps and takes two lines of the box, so every line must fit (width - 8) // 4 characters,
  with the same 8 units kept for border, margins and inset: 64 for a box 266 units wide.
- form: plain printable ASCII with CR LF line ends, which the edit shows as line breaks (a
  lone CR or LF is not one).
"""
import re
import sys


def licence_box(resource_script):
    """(width, height) in dialog units of the licence edit control."""
    with open(resource_script, encoding="ascii") as f:
        for line in f:
            if re.search(r"\bIDC_LICENSE_TEXT\b", line) and line.lstrip().startswith("CONTROL"):
                numbers = re.findall(r"-?\d+", line.split("IDC_LICENSE_TEXT", 1)[1])
                if len(numbers) >= 4:
                    return int(numbers[-2]), int(numbers[-1])
    raise SystemExit(f"check_licence: no IDC_LICENSE_TEXT control in {resource_script}")


def shown_bytes(state_header):
    with open(state_header, encoding="ascii") as f:
        found = re.search(r"SETUP_SCRATCH_BYTES\s*=\s*(\d+)", f.read())
    if not found:
        raise SystemExit(f"check_licence: no SETUP_SCRATCH_BYTES in {state_header}")
    return int(found.group(1)) - 1


def problems(text, max_bytes, max_lines, max_columns):
    found = []
    if len(text) > max_bytes:
        found.append(f"{len(text)} bytes, {len(text) - max_bytes} over the {max_bytes} the licence page shows")
    nul = text.find(b"\0")
    if nul >= 0:
        found.append(f"a NUL byte at offset {nul} ends the shown text there")
    odd = [i for i, b in enumerate(text) if b not in (9, 10, 13, 0) and not 32 <= b < 127]
    if odd:
        found.append(f"byte {text[odd[0]]:#04x} at offset {odd[0]} is not plain ASCII")
    body = text.replace(b"\r\n", b"")
    if b"\r" in body or b"\n" in body:
        found.append("a line ends in a lone CR or LF instead of CR LF")
    lines = text.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()  # a final CR LF ends the last line; it starts no new one
    if len(lines) > max_lines:
        found.append(f"{len(lines)} lines, {len(lines) - max_lines} over the {max_lines} the licence box shows")
    for number, line in enumerate(lines, 1):
        if len(line) > max_columns:
            found.append(f"line {number} has {len(line)} characters, {len(line) - max_columns} over the "
                         f"{max_columns} that fit the box without wrapping")
    return found


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__.split("\n\n")[1])
    licence, resource_script, state_header = argv[1:]
    width, height = licence_box(resource_script)
    with open(licence, "rb") as f:
        text = f.read()
    found = problems(text, shown_bytes(state_header), (height - 8) // 8, (width - 8) // 4)
    for problem in found:
        print(f"{licence}: the licence page would cut this text: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
