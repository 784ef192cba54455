#!/usr/bin/env bash
# The test command: installs what is missing, builds all three configurations, runs the native
# tests (sanitizers on), the release checks, the Windows tests and the end-to-end scenarios of
# the release under Wine, the fuzz smoke run and shellcheck, and ends with one line counting
# them all. Scenarios that this machine cannot run (no 32-bit programs) count as skipped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh

passed=0
failed=0
skipped=0
status=0
for preset in native win32 win64; do
  echo "== test $preset"
  log=$(mktemp)
  ctest --preset "$preset" 2>&1 | tee "$log" || status=1
  # ctest ends with "N% tests passed, F tests failed out of T" and lists skipped tests as
  # "  ID - NAME (Skipped)" below "The following tests did not run:".
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  s=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
  rm -f "$log"
  if [ -z "$line" ]; then
    echo "no test summary from $preset"
    status=1
    continue
  fi
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f - s))
  failed=$((failed + f))
  skipped=$((skipped + s))
done
echo "== fuzz smoke"; if bash scripts/fuzz.sh smoke; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "== shellcheck"
mapfile -t scripts < <(find scripts tests -name '*.sh' | sort)
if shellcheck -x -P SCRIPTDIR "${scripts[@]}"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
