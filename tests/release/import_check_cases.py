#!/usr/bin/env python3
"""The release check's import rule against small images made here, each with the import table
of one case: an import the loader could take from the program's folder (a forwarder out of
ADVAPI32 such as the stack guard's old seed, a crypto or other DLL that is not a KnownDLL) must
be refused with its name in the message, and the imports the release really has must pass, in
PE32 and PE32+ alike.

    import_check_cases.py
"""
import os
import struct
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_release.py")
SECTION_RVA, SECTION_OFFSET = 0x1000, 0x200

# (what the case shows, imports, what the imports line must name; None: it must pass)
CASES = [
    ("RtlGenRandom, forwarded to cryptbase", [("ADVAPI32.dll", ["RegCloseKey", "SystemFunction036"])],
     "advapi32.dll!SystemFunction036 (forwarded to cryptbase.dll)"),
    ("RtlEncryptMemory, forwarded to cryptbase", [("advapi32.dll", ["SystemFunction040"])],
     "advapi32.dll!SystemFunction040 (forwarded to cryptbase.dll)"),
    ("the rest of the SystemFunction family, forwarded to cryptsp", [("advapi32.dll", ["SystemFunction001"])],
     "advapi32.dll!SystemFunction001 (forwarded to cryptsp.dll)"),
    ("the CryptoAPI random source, forwarded to cryptsp", [("advapi32.dll", ["CryptAcquireContextA", "CryptGenRandom"])],
     "advapi32.dll!CryptGenRandom (forwarded to cryptsp.dll)"),
    ("ADVAPI32 by ordinal: which function cannot be told", [("advapi32.dll", ["#1234"])],
     "advapi32.dll!#1234"),
    ("cryptsp imported directly", [("kernel32.dll", ["GetProcAddress"]), ("cryptsp.dll", ["CryptGenRandom"])],
     "cryptsp.dll (not a KnownDLL)"),
    ("bcrypt, not a KnownDLL before Windows 10", [("bcrypt.dll", ["BCryptGenRandom"])],
     "bcrypt.dll (not a KnownDLL)"),
    ("a DLL that programs commonly take from their folder", [("VERSION.dll", ["GetFileVersionInfoW"])],
     "version.dll (not a KnownDLL)"),
    ("what the release imports", [("KERNEL32.dll", ["GetProcAddress", "SetDllDirectoryW"]),
                                  ("ADVAPI32.dll", ["RegOpenKeyExW", "RegCloseKey"]),
                                  ("COMCTL32.dll", ["InitCommonControlsEx", "#17"]),
                                  ("USER32.dll", ["#100"]), ("msvcrt.dll", ["memcpy"])],
     None),
]


def synthetic_image(imports, wide):
    """A PE image whose one section holds an import table for imports [(DLL, [names or "#n"])]."""
    entry = 8 if wide else 4
    ordinal_flag = 1 << 63 if wide else 1 << 31
    descriptors = 20 * (len(imports) + 1)
    lookups = sum(entry * (len(functions) + 1) for _, functions in imports)
    strings = bytearray()

    def string_rva(text, hint):
        at = SECTION_RVA + descriptors + lookups + len(strings)
        strings.extend((struct.pack("<H", 0) if hint else b"") + text.encode("ascii") + b"\0")
        if len(strings) % 2:
            strings.append(0)
        return at

    table, lookup = bytearray(), bytearray()
    for dll, functions in imports:
        lookup_rva = SECTION_RVA + descriptors + len(lookup)
        for function in functions:
            value = ordinal_flag | int(function[1:]) if function.startswith("#") else string_rva(function, True)
            lookup += struct.pack("<Q" if wide else "<I", value)
        lookup += bytes(entry)
        table += struct.pack("<IIIII", lookup_rva, 0, 0, string_rva(dll, False), lookup_rva)
    section = bytes(table + bytes(20) + lookup + strings)

    optional_size = 240 if wide else 224
    header = bytearray(SECTION_OFFSET)
    header[:2] = b"MZ"
    struct.pack_into("<I", header, 0x3C, 0x40)
    header[0x40:0x44] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", header, 0x44, 0x8664 if wide else 0x14C, 1, 0, 0, 0, optional_size, 0x0102)
    optional = 0x58
    struct.pack_into("<H", header, optional, 0x20B if wide else 0x10B)
    struct.pack_into("<HH", header, optional + 68, 2, 0)
    directories = optional + (112 if wide else 96)
    struct.pack_into("<II", header, directories + 8, SECTION_RVA, len(table))
    section_header = optional + optional_size
    header[section_header:section_header + 8] = b".idata\0\0"
    struct.pack_into("<IIII", header, section_header + 8, len(section), SECTION_RVA, len(section), SECTION_OFFSET)
    return bytes(header) + section


def imports_line(path, wide):
    """The check's verdict on the imports: its output line about them."""
    run = subprocess.run([sys.executable, CHECK] + (["--twin"] if wide else []) + [path],
                         stdout=subprocess.PIPE, universal_newlines=True)
    lines = [line for line in run.stdout.splitlines() if "imports only KnownDLLs" in line]
    return lines[0] if len(lines) == 1 else "no single imports line in:\n" + run.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for what, imports, refused in CASES:
            for wide in (False, True):
                path = os.path.join(folder, "case.exe")
                with open(path, "wb") as out:
                    out.write(synthetic_image(imports, wide))
                line = imports_line(path, wide)
                if refused is None:
                    good = line.startswith("ok: ") and "FOUND" not in line
                else:
                    good = line.startswith("FAILED: ") and ("FOUND " + refused) in line
                kind = "PE32+" if wide else "PE32"
                print("%s: %s (%s)" % ("ok" if good else "FAILED", what, kind))
                if not good:
                    failures.append("%s (%s): expected %s, got: %s"
                                    % (what, kind, "a pass" if refused is None else "refusal of " + refused, line))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
