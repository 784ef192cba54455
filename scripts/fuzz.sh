#!/usr/bin/env bash
# fuzz.sh - builds the libFuzzer targets of tests/fuzz with clang and runs them.
#   scripts/fuzz.sh smoke            a bounded run of every target (part of the test command);
#                                    ends with "fuzz smoke: P passed, F failed"
#   scripts/fuzz.sh long [seconds [target...]]
#                                    every target (or those named) for longer (default 300 s
#                                    each), growing the corpus under tests/fuzz/corpus/<target>/,
#                                    which is then merged down to the inputs that add coverage;
#                                    FUZZ_RUNS=N ends each target after N inputs instead
# The targets need the native build's payload-builder (built when missing) and liblzma built
# with the fuzzing instrumentation from the set-up's xz-utils source (built when missing or
# stale, into build/deps/fuzz-liblzma).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=lib/common.sh
source scripts/lib/common.sh
report_failures fuzz
# shellcheck source=lib/mingw-lzma.sh
source scripts/lib/mingw-lzma.sh
# shellcheck source=lib/fuzz-lzma.sh
source scripts/lib/fuzz-lzma.sh

mode=${1:-smoke}
seconds=${2:-300}
case "$mode" in
  smoke | long) ;;
  *) echo "usage: $0 smoke | long [seconds [target...]]" >&2; exit 2 ;;
esac

targets=(fuzz_load_payload fuzz_load_payload_numbers fuzz_directory_chain fuzz_append_slash
         fuzz_format_unsigned fuzz_registry_path fuzz_version_resource)
if [ "$mode" = long ] && [ $# -gt 2 ]; then
  targets=("${@:3}")
fi
builder=$root/build/native/tools/payload-builder
build=$root/build/fuzz
start=$SECONDS

if [ ! -x "$builder" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target payload-builder
fi
fuzz_lzma_ensure "$root"
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPAYLOAD_BUILDER="$builder" -DFUZZ_LZMA_PREFIX="$root/build/deps/fuzz-liblzma" >/dev/null
cmake --build "$build" -j2
rm -rf "$build/seeds"
python3 tests/fuzz/make_seeds.py "$build/seeds" "$build/small_payload"
built=$((SECONDS - start))

passed=0
failed=0
for target in "${targets[@]}"; do
  log=$build/$target.log
  corpus=$root/tests/fuzz/corpus/$target
  if [ "$mode" = smoke ]; then
    # New inputs go to a scratch folder; the kept corpus is only read.
    scratch=$build/smoke/$target
    rm -rf "$scratch"
    mkdir -p "$scratch"
    dirs=("$scratch" "$build/seeds/$target")
    [ -d "$corpus" ] && dirs+=("$corpus")
    limits=(-runs=300000 -max_total_time=10 -seed=1)
  else
    mkdir -p "$corpus"
    cp -n "$build/seeds/$target"/* "$corpus"/
    dirs=("$corpus")
    limits=(-max_total_time="$seconds")
    [ -z "${FUZZ_RUNS:-}" ] || limits=(-runs="$FUZZ_RUNS")
  fi
  t0=$SECONDS
  if "$build/$target" "${limits[@]}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${dirs[@]}" >"$log" 2>&1; then
    runs=$(grep -oE 'Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || echo '?')
    printf '%-28s ok      %9s runs %4ss\n' "$target" "$runs" "$((SECONDS - t0))"
    passed=$((passed + 1))
    if [ "$mode" = long ]; then
      # Only the inputs that add coverage are kept.
      rm -rf "$corpus.merged"
      mkdir -p "$corpus.merged"
      "$build/$target" -set_cover_merge=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$corpus.merged" "$corpus" \
        >"$build/$target.merge.log" 2>&1
      rm -rf "$corpus"
      mv "$corpus.merged" "$corpus"
      echo "  corpus: $(find "$corpus" -type f | wc -l) files, $(du -sh "$corpus" | cut -f1)"
    fi
  else
    printf '%-28s FAILED  (log: %s)\n' "$target" "$log"
    tail -n 40 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz $mode: $passed passed, $failed failed (build ${built}s, total $((SECONDS - start))s)"
[ "$failed" -eq 0 ]
