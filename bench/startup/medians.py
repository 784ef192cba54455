#!/usr/bin/env python3
"""The start-up table of bench/first_window.sh: per set of programs measured, each program's
median time to its first visible window, and the release's against the floor's and the bare
program's, from OUT/first_window_SET.txt (lines "LABEL MS").

    medians.py OUT LOAD_BEFORE LOAD_AFTER CPUS SET|WHAT...
"""
import os
import statistics
import sys

if len(sys.argv) < 5:
    sys.exit(__doc__)
out, before, after, cpus = sys.argv[1:5]
print("(e) start-up to a visible window under Wine: starts interleaved; load average before %s, "
      "after %s (%s CPUs)" % (before, after, cpus))
for entry in sys.argv[5:]:
    name, what = entry.split("|", 1)
    times = {}
    for line in open(os.path.join(out, "first_window_%s.txt" % name)):
        label, ms = line.split()
        times.setdefault(label, []).append(float(ms))
    med = {k: statistics.median(v) for k, v in times.items()}
    print("  %s, %d starts each" % (what, len(times["release"])))
    for k in ("release", "floor", "bare"):
        print("    %-8s median %7.1f ms   (%s)" % (k, med[k], " ".join("%.0f" % x for x in sorted(times[k]))))
    # Starts of one round follow each other closely, so a round's own ratio is less touched
    # by a load that changes over the run; its median is printed beside the medians' ratio.
    def paired(other):
        return statistics.median(r / o for r, o in zip(times["release"], times[other]))
    print("    release / floor  %.3f   (aim <= 1.05; round by round %.3f)" % (med["release"] / med["floor"], paired("floor")))
    print("    release / bare   %.3f   (round by round %.3f)" % (med["release"] / med["bare"], paired("bare")))
