#!/usr/bin/env bash
# first_window.sh - the time from process start to a visible top-level window under Wine, for
# three programs started interleaved in one run of bench/startup/first_window.cpp, in one prefix
# and on one private X display:
#   release  the installer itself;
#   bare     a MinGW program that only shows a message box (bench/startup/bare.c);
#   floor    bench/startup/floor.cpp: the release's imports and manifest, COM and the common
#            controls initialised, one dialog from an in-memory template in the release's font.
# Two sets: the 32-bit release with 32-bit bare and floor, run by whatever runs i386 code here
# (the kernel, or qemu-i386 where it cannot), and the 64-bit twin with 64-bit bare and floor,
# which the kernel always runs itself. Prints each program's median and every start, the ratios
# to floor and bare, the runner, and the machine's load before and after.
#
# usage: first_window.sh OUT [ROUNDS]   (ROUNDS starts of each, 7 unless given, after one round
#                                       that is not counted)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$1 rounds=${2:-7}
# shellcheck source=../scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"
# shellcheck source=../scripts/lib/xvfb.sh
source "$root/scripts/lib/xvfb.sh"

src=$root/bench/startup
printf '#include <windows.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "%s"\n' \
  "$root/resources/setup.manifest" >"$out/floor.rc"
# bare and floor for one target: TOOLCHAIN SUFFIX ENTRY-SYMBOL. The floor is built as the
# release is: no C runtime, its own entry, its imports, -Os.
build_pair() {
  local cc=$1 suffix=$2 entry=$3
  "$cc-gcc" -Os -s -mwindows -static -o "$out/bare$suffix.exe" "$src/bare.c"
  "$cc-windres" "$out/floor.rc" -O coff -o "$out/floor_res$suffix.o"
  "$cc-g++" -Os -Wall -Wextra -Werror -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
    -mwindows -nostartfiles -nodefaultlibs -s "-Wl,-e,$entry" -o "$out/floor$suffix.exe" "$src/floor.cpp" \
    "$out/floor_res$suffix.o" -lcomctl32 -lole32 -lshell32 -ladvapi32 -lgdi32 -luser32 -lkernel32
}
build_pair i686-w64-mingw32 32 _FloorEntry
build_pair x86_64-w64-mingw32 64 FloorEntry
x86_64-w64-mingw32-g++ -O2 -Wall -Wextra -Werror -municode -static -o "$out/first_window.exe" \
  "$src/first_window.cpp"

export WINEPREFIX=$out/wineprefix
wine_make_prefix
xvfb_start "$out"
trap 'wine_stop_server 30; kill "$XVFB_PID" 2>/dev/null || true' EXIT

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# measure SET RELEASE SUFFIX: one interleaved run of the three programs into OUT/first_window_SET.txt
measure() {
  wine_run "$out/first_window.exe" "$rounds" 1 "release=$(windows_path "$2")" \
    "bare=$(windows_path "$out/bare$3.exe")" "floor=$(windows_path "$out/floor$3.exe")" \
    >"$out/first_window_$1.txt"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
sets=()
cannot=$(wine_32bit_missing)
if [[ -z $cannot ]]; then
  # The set-up enables the qemu-i386 handler only where the kernel runs no i386 code itself.
  if [[ $(i386_runner) == qemu ]]; then
    runner="qemu-i386-static through binfmt_misc: this kernel runs no i386 code itself"
  else
    runner="the kernel itself"
  fi
  measure 32 "$root/build/win32/TevorlynSetup.exe" 32
  sets+=("32|the 32-bit release; i386 code run by $runner")
else
  echo "(e) the 32-bit release: not measured: $cannot"
fi
if [[ -f $root/build/win64/TevorlynSetup.exe ]]; then
  measure 64 "$root/build/win64/TevorlynSetup.exe" 64
  sets+=("64|the 64-bit twin; x86-64 code run by the kernel itself")
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 "$src/medians.py" "$out" "$load_before" "$load_after" "$(nproc)" "${sets[@]}"
