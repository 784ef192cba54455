#!/usr/bin/env python3
"""Start Menu links as Debian's lnkinfo reads them: the fields of one link, and the links of a
folder with their targets.

    lnk_fields.py links DIR    one line "link NAME: TARGET" per .lnk file in DIR, sorted by name
                               ignoring case, the target as lnkinfo reads it
"""
import os
import re
import subprocess
import sys

LNKINFO_FIELDS = [("target", "Local path"), ("working folder", "Working directory"),
                  ("description", "Description"), ("icon", "Icon location")]


# lnkinfo 20181227 (Debian 12) prints a string as it is; 20240423 (Debian 13) escapes each
# backslash in it as two. Its first line names its version.
LNKINFO_ESCAPES_FROM = 20240423


def lnkinfo_value(out, text):
    """A string that lnkinfo printed, as the link holds it."""
    version = re.match(r"lnkinfo (\d+)", out)
    if version and int(version.group(1)) >= LNKINFO_ESCAPES_FROM:
        return text.replace("\\\\", "\\")
    return text


def lnk_fields(path):
    """The link's fields as lnkinfo reads them, by our names; None for a field it does not show."""
    out = subprocess.run(["lnkinfo", path], capture_output=True, text=True, errors="replace", check=False).stdout
    fields = {}
    for ours, theirs in LNKINFO_FIELDS:
        found = re.search(r"^\s*%s\s*: (.*)$" % re.escape(theirs), out, re.M)
        fields[ours] = lnkinfo_value(out, found.group(1).strip()) if found else None
    return fields


def links(folder):
    names = sorted((n for n in os.listdir(folder) if n.lower().endswith(".lnk")), key=str.lower) \
        if os.path.isdir(folder) else []
    for name in names:
        target = lnk_fields(os.path.join(folder, name))["target"]
        print("link %s: %s" % (name, target if target is not None else "(unreadable)"))


def main(argv):
    if len(argv) != 3 or argv[1] != "links":
        sys.exit(__doc__)
    links(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
