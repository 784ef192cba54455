#!/usr/bin/env bash
# Builds the three configurations in the order they depend on each other:
# native (host tools, fixtures, tests), win32 (pack, product payload, release; then the native
# parity program with that payload), win64 (twin, Windows tests and the Wine end-to-end driver).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
for preset in native win32 win64; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  if [[ $preset == win32 ]]; then
    # The native side of the parity test carries the release's payload, made just now.
    cmake --build --preset native --target parity_native_release
  fi
done
echo "release: $root/build/win32/TevorlynSetup.exe"
echo "twin:    $root/build/win64/TevorlynSetup.exe"
