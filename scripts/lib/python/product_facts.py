#!/usr/bin/env python3
"""The product's facts as the scripts need them, read from their one home: common/product.h
(names, registry places, the pack's programs and file types) and resources/resource_ids.h
(control ids), the way common/product.cmake reads product.h for the build.

    product_facts.py shell    the facts as bash assignments, for eval (scripts/lib/installation.sh)

As a module: facts() gives them as a dict (for the end-to-end scenarios' Python helper).
"""
import os
import re
import shlex
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
PRODUCT_H = os.path.join(ROOT, "common", "product.h")
RESOURCE_IDS_H = os.path.join(ROOT, "resources", "resource_ids.h")

DEFINE = re.compile(r"^#define\s+([A-Za-z_][A-Za-z0-9_]*)(\([^)]*\))?\s*(.*)$")
TOKEN = re.compile(r'L?"((?:[^"\\]|\\.)*)"|([A-Za-z_][A-Za-z0-9_]*)|(\d+)|(\S)')


def defines(path):
    """Object-like macros: name -> body; function-like ones: name -> (parameters, body). Bodies
    are joined across continued lines, comments removed."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", " ", f.read(), flags=re.S).replace("\\\n", " ")
    out = {}
    for line in text.splitlines():
        m = DEFINE.match(line.strip())
        if m:
            out[m.group(1)] = (m.group(2), m.group(3).strip()) if m.group(2) else m.group(3).strip()
    return out


def unescape(literal):
    return re.sub(r"\\(.)", r"\1", literal)


def value(macros, name):
    """A macro made of string literals and other such macros, joined; or a number."""
    body = macros[name]
    parts = []
    for literal, ident, number, _ in TOKEN.findall(body):
        if ident and ident != "L":
            parts.append(str(value(macros, ident)))
        elif number:
            return int(number)
        elif literal or body.strip().startswith(("\"", "L\"")):
            parts.append(unescape(literal))
    return "".join(parts)


def rows(macros, name):
    """The argument lists of each X(...) of an X-macro, literals unquoted."""
    _, body = macros[name]
    out = []
    for args in re.findall(r"X\(([^()]*)\)", body):
        out.append([unescape(a.strip()[1:-1]) if a.strip().startswith('"') else a.strip() for a in args.split(",")])
    return out


def facts():
    product, ids = defines(PRODUCT_H), defines(RESOURCE_IDS_H)
    f = {name: value(product, name) for name in (
        "PRODUCT_NAME", "PRODUCT_TITLE", "PRODUCT_VENDOR", "PRODUCT_FOLDER_NAME", "PRODUCT_KEY_PATH",
        "PRODUCT_UNINSTALL_KEY_PATH", "PRODUCT_CLASSES_KEY_PATH", "PRODUCT_FOLDER_CLASS", "PRODUCT_AUDIO_CLASSES",
        "PRODUCT_AUDIO_CLASS", "PRODUCT_VERBS_KEY")}
    f["PACK_VERB_PROGRAM"] = product["PACK_VERB_PROGRAM"]
    f["PACK_PROGRAMS"] = [r[0] for r in rows(product, "PACK_PROGRAMS")]
    f["PACK_FILE_TYPES"] = rows(product, "PACK_FILE_TYPES")  # program, extension, class, description
    for name, body in ids.items():
        if isinstance(body, str) and re.fullmatch(r"\d+", body):
            f[name] = int(body)
    return f


def class_keys(f):
    """The keys below HKLM an installation writes in the classes, each with its program: the verb
    on folders and on audio files, then each file type's extension and class."""
    classes = "HKLM\\" + f["PRODUCT_CLASSES_KEY_PATH"]
    verb = f["PACK_VERB_PROGRAM"]
    keys = [(classes + f["PRODUCT_FOLDER_CLASS"] + "\\" + f["PRODUCT_VERBS_KEY"] + "\\" + verb, verb),
            (classes + f["PRODUCT_AUDIO_CLASSES"] + "\\" + f["PRODUCT_AUDIO_CLASS"] + "\\" + f["PRODUCT_VERBS_KEY"] + "\\" + verb,
             verb)]
    for program, extension, progid, _ in f["PACK_FILE_TYPES"]:
        keys += [(classes + extension, program), (classes + progid, program)]
    return keys


def shell(f):
    def array(name, items):
        return "%s=(%s)" % (name, " ".join(shlex.quote(str(i)) for i in items))
    lines = ["%s=%s" % (k, shlex.quote(str(v))) for k, v in sorted(f.items()) if not isinstance(v, list)]
    lines.append(array("PACK_PROGRAMS", f["PACK_PROGRAMS"]))
    keys = class_keys(f)
    lines.append(array("PRODUCT_CLASS_KEYS", [k for k, _ in keys]))
    lines.append(array("PRODUCT_CLASS_KEY_PROGRAMS", [p for _, p in keys]))
    return "\n".join(lines)


def main(argv):
    if argv[1:] == ["shell"]:
        print(shell(facts()))
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
