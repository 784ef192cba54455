#!/usr/bin/env python3
"""The build's licence check against texts at and past each limit of the licence page.

usage: check_licence_cases.py SOURCE_ROOT SCRATCH_FOLDER

Each case writes a licence text (and, where it says so, a resource script with a taller box),
runs tools/check_licence.py on it and compares the exit status and what it says over.
"""
import os
import subprocess
import sys

root, scratch = sys.argv[1], sys.argv[2]
os.makedirs(scratch, exist_ok=True)
check = os.path.join(root, "tools", "check_licence.py")
real_rc = os.path.join(root, "resources", "setup.rc")
header = os.path.join(root, "state", "setup_state.h")
LAST = b"By installing the software you accept these terms."


def text(lines, width=60, total=None):
    """`lines` CR LF lines, each `width` characters, the last being LAST; padded or cut so the
    whole is `total` bytes when that is given (by changing the first line's length)."""
    body = [b"x" * width for _ in range(lines - 1)] + [LAST]
    if total is not None:
        rest = sum(len(line) + 2 for line in body[1:]) + 2
        body[0] = b"y" * (total - rest)
    return b"\r\n".join(body) + b"\r\n"


def taller_rc(height):
    """The real resource script with the licence box `height` dialog units high."""
    with open(real_rc, encoding="ascii") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if "IDC_LICENSE_TEXT," in line and line.lstrip().startswith("CONTROL"):
            head, numbers = line.rsplit(",", 1)
            lines[i] = head + f", {height}"
    path = os.path.join(scratch, f"taller_{height}.rc")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines))
    return path


# name, licence bytes, resource script, expected exit status, phrases the refusal must contain
CASES = [
    ("the pack's licence", open(os.path.join(root, "pack", "license.txt"), "rb").read(), real_rc, 0, []),
    ("511 bytes in 9 lines", text(9, total=511), real_rc, 0, []),
    ("512 bytes", text(9, total=512), real_rc, 1, ["512 bytes, 1 over the 511"]),
    ("600 bytes", text(10, total=600), real_rc, 1, ["600 bytes, 89 over the 511"]),
    ("11 lines", text(11, width=20), real_rc, 0, []),
    ("12 lines", text(12, width=20), real_rc, 1, ["12 lines, 1 over the 11"]),
    ("15 lines and 700 bytes", text(15, width=44, total=700), real_rc, 1,
     ["700 bytes, 189 over the 511", "15 lines, 4 over the 11"]),
    ("12 lines in a box 109 units high", text(12, width=20), taller_rc(109), 0, []),
    ("13 lines in a box 109 units high", text(13, width=20), taller_rc(109), 1, ["13 lines, 1 over the 12"]),
    ("a line of 64 characters", text(3, width=64), real_rc, 0, []),
    ("a line of 65 characters", text(3, width=65), real_rc, 1, ["line 1 has 65 characters, 1 over the 64"]),
    ("a NUL byte", b"Terms\x00\r\n" + LAST + b"\r\n", real_rc, 1, ["NUL byte at offset 5"]),
    ("a lone LF", b"Terms\n" + LAST + b"\r\n", real_rc, 1, ["lone CR or LF"]),
    ("a byte past ASCII", b"Lizenz f\xfcr\r\n" + LAST + b"\r\n", real_rc, 1, ["byte 0xfc at offset 8"]),
]

failures = 0
for number, (name, licence, rc, status, phrases) in enumerate(CASES):
    path = os.path.join(scratch, f"licence_{number}.txt")
    with open(path, "wb") as f:
        f.write(licence)
    run = subprocess.run([sys.executable, check, path, rc, header], capture_output=True, text=True)
    wrong = []
    if run.returncode != status:
        wrong.append(f"exit status {run.returncode}, expected {status}")
    wrong += [f"no '{p}'" for p in phrases if p not in run.stderr]
    if status == 0 and run.stderr:
        wrong.append("it complained")
    if wrong:
        failures += 1
        print(f"FAIL {name} ({len(licence)} bytes): {'; '.join(wrong)}\n{run.stderr}")
    else:
        print(f"ok   {name}")
print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
sys.exit(1 if failures else 0)
