#!/usr/bin/env python3
"""The installer's own cost (the file less the payload resource and any signature) stays at or
below the figure recorded in LIMIT_FILE. The figure is raised only on purpose, in the same
change that makes the installer bigger, so that growth is seen in review.

    check_own_cost.py EXE LIMIT_FILE
"""
import sys

from size_report import own_cost


def read_limit(path):
    """The one number in the file; lines starting with # are comments."""
    numbers = [line.strip() for line in open(path) if line.strip() and not line.lstrip().startswith("#")]
    if len(numbers) != 1 or not numbers[0].isdigit():
        raise SystemExit("%s must hold exactly one number of bytes besides # comments" % path)
    return int(numbers[0])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    exe, limit_file = sys.argv[1:]
    limit = read_limit(limit_file)
    own = own_cost(exe)
    if own > limit:
        print("FAILED: the installer's own cost is %d bytes, %d over the %d recorded in %s. Make it smaller "
              "(scripts/bench.sh shows where the bytes go), or raise the figure there on purpose and say why "
              "in the change." % (own, own - limit, limit, limit_file))
        return 1
    print("ok: the installer's own cost is %d bytes, within the %d recorded in %s (%d to spare)"
          % (own, limit, limit_file, limit - own))
    return 0


if __name__ == "__main__":
    sys.exit(main())
