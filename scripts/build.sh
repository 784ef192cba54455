#!/usr/bin/env bash
# Builds the three configurations in the order they depend on each other:
# native (host tools, fixtures, tests), win32 (pack, product payload, release; then the native
# parity program with that payload), win64 (twin, Windows tests and the Wine end-to-end driver).
#
# usage: build.sh [PRESET...]   (default: native win32 win64; a preset needs those before it)
#
# The configurations stop with a message naming the one to build first when that is missing:
# win32 and win64 when they are configured, the native programs on the release payload when
# they are built (cmake/common.cmake).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=lib/common.sh
source "$root/scripts/lib/common.sh"
report_failures build

presets=("$@")
[[ ${#presets[@]} -gt 0 ]] || presets=(native win32 win64)
for preset in "${presets[@]}"; do
  case $preset in
    native) ;;
    win32) [[ -x build/native/tools/payload-builder ]] ||
             die "the win32 build needs the native one first (build/native/tools/payload-builder): bash scripts/build.sh native win32" ;;
    win64) [[ -f build/win32/payload/payload.bin ]] ||
             die "the win64 build needs the win32 one first (its payload): bash scripts/build.sh native win32 win64" ;;
    *) die "unknown preset $preset (native, win32 or win64)" ;;
  esac
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  if [[ $preset == win32 ]]; then
    # The native side of the parity test carries the release's payload, made just now.
    cmake --build --preset native --target parity_native_release
  fi
done
[[ ! -f build/win32/TevorlynSetup.exe ]] || echo "release: $root/build/win32/TevorlynSetup.exe"
[[ ! -f build/win64/TevorlynSetup.exe ]] || echo "twin:    $root/build/win64/TevorlynSetup.exe"
