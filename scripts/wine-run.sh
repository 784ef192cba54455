#!/usr/bin/env bash
# Runs a Windows program in the project's own prefix (build/wineprefix, or $WINEPREFIX),
# creating the prefix on first use: 32-bit programs through the 32-bit loader, everything else
# through the 64-bit one. Output of Wine itself is kept quiet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/wine.sh
source "$root/scripts/lib/wine.sh"
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
wine_make_prefix
wine_run "$@"
