#!/usr/bin/env python3
"""The benchmark table of scripts/bench.sh, from what it measured into OUT: (a) decoding against
liblzma and xz, (b) the builder's stream against xz -9e's, (c) the installer's own bytes beside
the bare message box, (d) the slowest install step's share of the tick, (f) the start-up phases.

    figures.py OUT ROOT
"""
import json
import os
import re
import resource
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "lib", "python"))
from pe_file import PeFile  # noqa: E402

if len(sys.argv) != 3:
    sys.exit(__doc__)
out, root = sys.argv[1], sys.argv[2]


def median_cpu_us(path, name):
    for b in json.load(open(path))["benchmarks"]:
        if b["name"] == name + "_median":
            scale = {"us": 1, "ms": 1e3, "ns": 1e-3}[b["time_unit"]]
            return b["cpu_time"] * scale
    raise SystemExit("no %s in %s" % (name, path))


def xz_cpu_us(lzma, runs=25):
    """CPU time per `xz -d` process (user + system), its start-up included."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for _ in range(runs):
        subprocess.run(["xz", "--format=lzma", "-d", "-c", lzma], stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu / runs * 1e6


rows = []
for name, label in (("product", "product payload"), ("fixture", "release-size fixture")):
    ours = median_cpu_us(os.path.join(out, "decode_%s.json" % name), "InstallerDecode")
    lib = median_cpu_us(os.path.join(out, "decode_%s.json" % name), "LiblzmaAloneDecoder")
    xz = xz_cpu_us(os.path.join(out, name + ".lzma"))
    rows.append(("(a) decode, %s: installer / liblzma" % label, "%.3f" % (ours / lib),
                 "<= 1.05", "%.0f us vs %.0f us" % (ours, lib)))
    only = median_cpu_us(os.path.join(out, "decode_%s.json" % name), "InstallerDecodeOnly")
    rows.append(("    the decoder call alone / liblzma", "%.3f" % (only / lib), "-",
                 "%.0f us; the rest is PayloadChecksum" % only))
    rows.append(("(a) decode, %s: installer / xz -d" % label, "%.3f" % (ours / xz),
                 "<= 1.05", "%.0f us vs %.0f us per process" % (ours, xz)))

for name, label in (("product", "product payload"), ("fixture", "release-size fixture")):
    text = open(os.path.join(out, "builder_%s.txt" % name)).read()
    m = re.search(r"chose (.*?): stream (\d+) bytes; xz -9e stream (\d+) bytes", text)
    if not m:
        raise SystemExit("payload-builder printed no sizes:\n" + text)
    settings, ours, theirs = m.group(1), int(m.group(2)), int(m.group(3))
    # xz's own file, less its 13-byte header, as a check on the builder's figure.
    direct = os.path.getsize(os.path.join(out, "xz9e_%s.lzma" % name)) - 13
    rows.append(("(b) stream, %s: builder / xz -9e" % label, "%.4f" % (ours / direct), "<= 1.00",
                 "%d vs %d bytes; %s" % (ours, direct, settings)))

exe = os.path.join(root, "build", "win32", "TevorlynSetup.exe")
payload = sum(len(data) for rtype, name, _, data in PeFile(exe).resources() if rtype == 10 and name == 102)
own = os.path.getsize(exe) - payload
bare = os.path.getsize(os.path.join(out, "bare.exe"))
rows.append(("(c) installer's own bytes / bare message box", "%.2f" % (own / bare), "-",
             "%d bytes (%d - %d payload) vs %d bytes" % (own, os.path.getsize(exe), payload, bare)))

steps = open(os.path.join(out, "steps.txt")).read()
m = re.search(r"largest median ([\d.]+) ms = ([\d.]+)% .*?; cpu ([\d.]+) ms = ([\d.]+)%", steps)
rows.append(("(d) slowest install step / 125 ms tick", "%s %%" % m.group(4), "< 10 %",
             "cpu %s ms; steady clock %s ms = %s %%" % (m.group(3), m.group(1), m.group(2))))

phases = dict(line.rsplit(" ", 2)[0:2] for line in open(os.path.join(out, "startup_phases.txt"))
              if line.endswith(" us\n"))
total = re.search(r"entry to shown (\d+) us", open(os.path.join(out, "startup_phases.txt")).read()).group(1)
rows.append(("(f) start-up, entry to shown wizard (native cpu)", "%s us" % total, "-",
             "; ".join("%s %s us" % (k, v) for k, v in phases.items())))

width = max(len(r[0]) for r in rows)
print("%-*s  %9s  %8s  %s" % (width, "figure", "value", "aim", "detail"))
for r in rows:
    print("%-*s  %9s  %8s  %s" % (width, r[0], r[1], r[2], r[3]))
