#!/usr/bin/env bash
# The test command: installs what is missing, builds all three configurations, runs the native
# tests (sanitizers on), the release checks, the Windows tests and the end-to-end scenarios of
# the release under Wine, the fuzz smoke run and shellcheck, and ends with one line counting
# them all. Scenarios that this machine cannot run (no 32-bit programs) count as skipped. A
# set-up or build that fails counts as one failed test, and the closing line is printed all the
# same: whatever stops this script, it ends with "tests: N passed, N failed, N skipped".
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=lib/common.sh
source "$root/scripts/lib/common.sh"
report_failures test

passed=0
failed=0
skipped=0
counted_failure=0

fail_stage() {
  echo "== FAILED: $*"
  failed=$((failed + 1))
  counted_failure=1
}

closing_line() {
  local status=$?
  # An unexpected stop that no stage counted is a failure too.
  if [[ $status -ne 0 && $counted_failure -eq 0 ]]; then failed=$((failed + 1)); fi
  echo "tests: $passed passed, $failed failed, $skipped skipped"
  [[ $failed -eq 0 ]] || exit 1
  exit "$status"
}
trap closing_line EXIT

if ! bash scripts/setup.sh; then
  fail_stage "the set-up (scripts/setup.sh); nothing was built or tested"
  exit 1
fi

# Each configuration needs the ones before it, so a failed build ends the building; the tests of
# the configurations built so far still run.
built=()
for preset in native win32 win64; do
  if bash scripts/build.sh "$preset"; then
    built+=("$preset")
  else
    fail_stage "the $preset build; its tests and those of the configurations after it do not run"
    break
  fi
done

for preset in "${built[@]}"; do
  echo "== test $preset"
  log=$(mktemp)
  preset_status=0
  ctest --preset "$preset" 2>&1 | tee "$log" || preset_status=$?
  # ctest ends with "N% tests passed, F tests failed out of T" and lists skipped tests as
  # "  ID - NAME (Skipped)" below "The following tests did not run:".
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  s=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
  rm -f "$log"
  if [[ -z $line ]]; then
    fail_stage "ctest --preset $preset gave no summary (exit $preset_status)"
    continue
  fi
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f - s))
  failed=$((failed + f))
  skipped=$((skipped + s))
  [[ $f -eq 0 ]] || counted_failure=1
done

echo "== fuzz smoke"
if bash scripts/fuzz.sh smoke; then passed=$((passed + 1)); else fail_stage "the fuzz smoke run"; fi

echo "== shellcheck"
mapfile -t scripts < <(find scripts tests bench -name '*.sh' | sort)
if shellcheck -x -P SCRIPTDIR "${scripts[@]}"; then
  passed=$((passed + 1))
else
  fail_stage "shellcheck"
fi
