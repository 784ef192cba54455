#!/usr/bin/env bash
# bench.sh - builds what the benchmarks need and prints one table of four figures:
#   (a) payload decoding: the installer's DecodePayloadStream + PayloadChecksum over liblzma's
#       .lzma decoder and over `xz --format=lzma -d`, on the same stream      (aim <= 1.05)
#   (b) the payload builder's stream over `xz --format=lzma -9e`'s             (aim <= 1.00)
#   (c) the installer's own bytes in the release executable beside a bare MinGW message box,
#       and after the table where they go: sections, our code, liblzma, C runtime, imports,
#       resources without the payload (bench/size_table.py, from the release's linker map)
#   (d) the slowest install step's own time as a share of the 125 ms tick      (aim < 10 %)
#   (e) start-up to a visible window under Wine: the release, a bare message box and a floor
#       program, interleaved; medians, release/floor (aim <= 1.05) and release/bare, and the
#       runner of the 32-bit code (bench/first_window.sh; STARTUP_ROUNDS, 7 unless set)
#   (f) the installer's own start-up work from entry to the shown wizard as native CPU time
#       against winsim, split into payload load, decode+checksum, wizard (bench/startup_phases)
# Times are CPU times (a busy machine stretches wall-clock times, not CPU times); (d) shows
# the steady clock as well. Needs the native and win32 builds; builds them when missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

native=$root/build/native
out=$root/build/bench
mkdir -p "$out"

if [ ! -f build/win32/payload/payload.bin ] || [ ! -f build/win32/TevorlynSetup.exe ] ||
  [ ! -f build/win32/TevorlynSetup.map ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native
  cmake --preset win32 >/dev/null
  cmake --build --preset win32
fi
cmake --preset native >/dev/null
cmake --build --preset native --target bench payload-builder fixture_release_sizes >/dev/null
# The release as the sources stand now, with its linker map; then the phase split, which
# carries the release's payload.
cmake --build --preset win32 --target TevorlynSetup >/dev/null
cmake --build --preset native --target startup_phases >/dev/null
# The 64-bit twin, whose start-up the kernel runs itself wherever it cannot run i386 code.
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target TevorlynSetup >/dev/null

# shellcheck disable=SC2034 # both are read through ${!name} below
product=$root/build/win32/payload
# The stand-in for the product payload with the release payload's sizes (tools/release-sizes).
# shellcheck disable=SC2034
fixture=$native/tools/release-sizes/release_sizes

# (a) the decoder on the product payload and on the release-size fixture.
for name in product fixture; do
  dir=${!name}
  "$native/bench/decode_bench" "$dir/payload.bin" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/decode_$name.json" 2>/dev/null
  # The same stream as an .lzma file for xz.
  python3 "$root/scripts/lib/python/payload_image.py" lzma-alone "$dir/payload.bin" "$out/$name.lzma"
  "$native/tools/payload-builder" --from-image "$dir/image.bin" --resource "$out/rebuilt_$name.bin" \
    >"$out/builder_$name.txt"
  xz --format=lzma -9e -c "$dir/image.bin" >"$out/xz9e_$name.lzma"
done

# (c) a bare GUI program that only shows a message box, built as small as MinGW makes it.
i686-w64-mingw32-gcc -Os -s -mwindows -static -o "$out/bare.exe" "$root/bench/startup/bare.c"

# (d) the install steps.
"$native/bench/step_times" 9 >"$out/steps.txt"

# (f) the start-up phases.
"$native/bench/startup_phases" 25 >"$out/startup_phases.txt"

python3 "$root/bench/figures.py" "$out" "$root"

echo
python3 "$root/bench/size_table.py" "$root/build/win32/TevorlynSetup.exe" "$root/build/win32/TevorlynSetup.map" \
  "$out/bare.exe"

echo
bash "$root/bench/first_window.sh" "$out" "${STARTUP_ROUNDS:-7}"
