#!/usr/bin/env python3
"""What the end-to-end scenarios need beyond the driver: figures taken from the decoded
payload image the installer carries, comparison of observed lines with expected ones, and the
expected listing of an installation, as the observer (the driver's listing commands) prints it.

    e2e_helper.py required-mb IMAGE [NAME...]
                                           Space required figure with every component chosen
                                           but the named ones
    e2e_helper.py licence IMAGE            the licence as the edit shows it, caret notation
    e2e_helper.py caret FILE               a text file in caret notation (the pack's licence)
    e2e_helper.py installation PART FOLDER IMAGE [NAME...]
                                           what an installation into FOLDER without the named
                                           components leaves, as the observer lists it: the part
                                           (files or registry) of
                                           tests/fixtures/default_installation.txt filled in
    e2e_helper.py lnk FILE                 a link as Debian's lnkinfo reads it: "NAME: target T,
                                           working folder W, description D, icon I" ("-" for none)
    e2e_helper.py links DIR                one line "link NAME: TARGET" per .lnk file in DIR, sorted
                                           by name ignoring case, the target as lnkinfo reads it
                                           (parity_native reads winsim's links with
                                           tests/support/lnk_reader.cpp, so the parity check also
                                           holds the two readers to each other)
    e2e_helper.py colours PNG TEXT         the colours of a screenshot of one control: "background:
                                           #RRGGBB" (the commonest) and "text TEXT: present" when
                                           at least 20 pixels are exactly TEXT (#RRGGBB), else absent
    e2e_helper.py expect [--any-order] EXPECTED ACTUAL
                                           compare line files; <N> in EXPECTED stands for a number
"""
import difflib
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib", "python"))
from lnk_fields import LNKINFO_FIELDS, links, lnk_fields  # noqa: E402
from payload_image import rows  # noqa: E402
import product_facts  # noqa: E402

PRODUCT = product_facts.facts()
# Payload rows 1..8 are the components in this order; row 9 is the uninstaller.
COMPONENTS = PRODUCT["PACK_PROGRAMS"]
DEFAULT_INSTALLATION = os.path.join(product_facts.ROOT, "tests", "fixtures", "default_installation.txt")
LICENCE_SHOWN = 511  # the licence page shows at most this many bytes of row 0


def required_bytes(image, left_out=()):
    """Rows 1..9: the components chosen and the uninstaller, which is always written."""
    unknown = set(left_out) - set(COMPONENTS)
    if unknown:
        sys.exit("unknown components: %s" % ", ".join(sorted(unknown)))
    table = rows(image)
    return sum(table[i + 1][1] for i, name in enumerate(COMPONENTS) if name not in left_out) + table[9][1]


def caret(text):
    return "".join("^?" if c == "\x7f" else "^" + chr(ord(c) + 0x40) if c < " " else c for c in text)


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return h


def installation(part, folder, image, left_out):
    """One part of the fixture filled in, without the lines of the components left out: their
    files, and the blocks of their keys (a block is one regdump: a key and the keys below it
    that follow it). A file's {TIME} is its payload row's; a row without one (the uninstaller
    keeps the time of writing) matches any number."""
    owner = dict(product_facts.class_keys(PRODUCT))
    table = rows(image)
    files = {name + ".exe": table[i + 1] for i, name in enumerate(COMPONENTS) if name not in left_out}
    files["uninstall.exe"] = table[9]
    with open(DEFAULT_INSTALLATION, encoding="utf-8") as f:
        lines = f.read().splitlines()
    size = "%#x" % (required_bytes(image, left_out) >> 10)
    in_part, top, keep = False, None, True
    for line in lines:
        if line.startswith("## "):
            in_part = line[3:] == part
        if not in_part or line.startswith("#"):
            continue
        if line.startswith("  ") and ("{SIZE}" in line or "{HASH}" in line):
            row = files.get(line.split(" ")[2])
            if row is None:
                continue
            offset, length, mtime = row
            line = line.replace("{SIZE}", str(length)).replace("{TIME}", str(mtime) if mtime else "<N>")
            line = line.replace("{HASH}", "%016x" % fnv1a64(image[offset:offset + length]))
        elif not line.startswith(" ") and not (top and line.startswith(top + "\\")):
            top = line
            keep = owner.get(top) not in left_out
        if not keep:
            continue
        line = line.replace("{FOLDER}", folder).replace("{ESTIMATED_SIZE}", size)
        sized = re.match(r'^(.* REG_SZ "(.*)") \(\{SZ\} bytes\)$', line)
        if sized:
            line = "%s (%d bytes)" % (sized.group(1), (utf16_units(sized.group(2)) + 1) * 2)
        print(line)


def lnk(path):
    fields = lnk_fields(path)
    shown = ", ".join("%s %s" % (ours, fields[ours] or "-") for ours, _ in LNKINFO_FIELDS)
    print("%s: %s" % (os.path.basename(path), shown))


def expect(expected_path, actual_path, in_any_order=False):
    with open(expected_path, encoding="utf-8") as f:
        expected = f.read().splitlines()
    with open(actual_path, encoding="utf-8", errors="replace") as f:
        actual = f.read().splitlines()
    if in_any_order:
        expected, actual = sorted(expected), sorted(actual)

    def matches(want, got):
        pattern = "".join("[0-9]+" if part == "<N>" else re.escape(part) for part in re.split(r"(<N>)", want))
        return re.fullmatch(pattern, got) is not None

    if len(expected) == len(actual) and all(matches(w, g) for w, g in zip(expected, actual)):
        return 0
    print("observed lines differ from the expected ones (- expected, + observed):")
    sys.stdout.writelines(difflib.unified_diff([l + "\n" for l in expected], [l + "\n" for l in actual], n=2))
    return 1


def colours(png, text):
    """ImageMagick's histogram of the image: lines "COUNT: (...) #RRGGBB ..."."""
    histogram = subprocess.run(["convert", png, "-format", "%c", "histogram:info:-"], check=True,
                               capture_output=True, text=True).stdout
    counts = {}
    for line in histogram.splitlines():
        m = re.match(r"\s*(\d+):.*?(#[0-9A-Fa-f]{6})", line)
        if m:
            counts[m.group(2).lower()] = counts.get(m.group(2).lower(), 0) + int(m.group(1))
    print("background: %s" % max(counts, key=counts.get))
    print("text %s: %s" % (text, "present" if counts.get(text.lower(), 0) >= 20 else "absent"))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    cmd, args = argv[1], argv[2:]
    image = None
    if cmd in ("required-mb", "licence", "installation"):
        with open(args[2 if cmd == "installation" else 0], "rb") as f:
            image = f.read()
    if cmd == "required-mb":
        print((required_bytes(image, args[1:]) + (1 << 20) - 1) >> 20)
    elif cmd == "licence":
        offset, size, _ = rows(image)[0]
        print(caret(image[offset:offset + min(size, LICENCE_SHOWN)].split(b"\0")[0].decode("cp1252")))
    elif cmd == "caret":
        with open(args[0], "rb") as f:
            print(caret(f.read().decode("cp1252")))
    elif cmd == "lnk":
        lnk(args[0])
    elif cmd == "links":
        links(args[0])
    elif cmd == "colours":
        colours(args[0], args[1])
    elif cmd == "installation":
        installation(args[0], args[1], image, args[3:])
    elif cmd == "expect":
        return expect(args[-2], args[-1], in_any_order=args[0] == "--any-order")
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
