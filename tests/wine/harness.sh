# shellcheck shell=bash
# harness.sh - the surroundings of every end-to-end scenario under Wine: a private X display
# (Xvfb), a private copy of the tests' Wine prefix, the release and other programs run in it,
# the driver, and comparison of what was observed with what was expected. Sourced by the
# scenario scripts of tests/wine and tests/parity, which are called as
#
#   SCENARIO.sh DRIVER INSTALLER IMAGE WORK [MORE...]
#
# (the driver program, the installer under test, the decoded payload image it carries, a folder
# for scratch files, and whatever else the scenario takes) and call h_begin "$@" first.
#
#   h_start PROGRAM [ARGS]    start a Windows program in the background (SESSION_PID)
#   h_installer_exit          wait for that program to end; its exit code must be 0
#   h_wine PROGRAM ARGS...    run a Windows program in the scenario's prefix, 32- or 64-bit
#   h_wine_output FILE PROGRAM ARGS...  the same with its output in FILE (never pipe Wine's)
#   drive CMD...              run the driver; its lines go to $H_DIR/observed
#   session_crop, session_frame_shot ...  screenshots (scripts/lib/session.sh)
#   walk_default, installed_listing ...  the default walk and the listing (scripts/lib/installation.sh)
#   expect_lines [--any-order]  compare $H_DIR/observed with the lines on stdin; <N> is a number
#   expect_same EXPECTED OBSERVED WHAT  compare two files
#   h_fail TEXT               end the scenario: message, screenshot WORK/NAME-failure.png, exit 1
#
# The display is a 1024 x 768 screen unless the scenario sets H_SCREEN (Xvfb's WxHxDEPTH) before
# h_begin.
#
# The programs, the display and the driver are held as scripts/run.sh holds them
# (scripts/lib/session.sh); SESSION_DIR is the scenario's scratch folder H_DIR.
#
# When this machine cannot run 32-bit programs the scenario ends at once with exit code 77,
# which ctest counts as skipped.
set -euo pipefail

H_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
H_HELPER="$H_ROOT/tests/wine/e2e_helper.py"
H_NAME=$(basename "$0" .sh)
# How long a program may take to end once its window is gone.
H_EXIT_SECONDS=30
# shellcheck source=../../scripts/lib/wine.sh
source "$H_ROOT/scripts/lib/wine.sh"
# shellcheck source=../../scripts/lib/xvfb.sh
source "$H_ROOT/scripts/lib/xvfb.sh"
# shellcheck source=../../scripts/lib/session.sh
source "$H_ROOT/scripts/lib/session.sh"
# shellcheck source=../../scripts/lib/installation.sh
source "$H_ROOT/scripts/lib/installation.sh"

h_log() { printf '[%s %s] %s\n' "$H_NAME" "$(date +%T)" "$*"; }

h_fail() {
  h_log "FAILED: $*"
  if [[ -s ${H_DIR:-}/program.log ]]; then
    h_log "the program's output:"
    cat "$H_DIR/program.log"
  fi
  if [[ -n $SESSION_PID ]] && ! kill -0 "$SESSION_PID" 2>/dev/null; then
    local status=0
    wait "$SESSION_PID" || status=$?
    SESSION_PID=
    h_log "the program has ended, exit code $status"
  fi
  if [[ -n ${DISPLAY:-} ]]; then
    import -window root -display "$DISPLAY" "$H_WORK/$H_NAME-failure.png" 2>/dev/null &&
      h_log "screen at the failure: $H_WORK/$H_NAME-failure.png"
  fi
  exit 1
}

# Ends what this scenario started (session_end), keeping its exit status.
h_cleanup() {
  local status=$?
  session_end
  exit "$status"
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
h_start_xvfb() {
  session_start_xvfb "${H_SCREEN:-1024x768x24}" || h_fail "no X display"
}

# A private copy of the tests' own base prefix, build/wineprefix-tests, which nothing ever
# installs into (scripts/run.sh uses build/wineprefix), made on first use. ctest runs the
# scenarios one at a time (they share the lock "wineprefix"), so making it here is safe.
h_make_prefix() {
  local base="$H_ROOT/build/wineprefix-tests"
  WINEPREFIX=$base wine_make_prefix || h_fail "could not make the prefix $base"
  # The base's server saves its registry files when it goes; wait so the copy is whole.
  WINEPREFIX=$base wine_stop_server 60
  cp -a "$base" "$H_DIR/prefix"
  export WINEPREFIX="$H_DIR/prefix"
  # shellcheck disable=SC2034 # for the scenarios
  H_DRIVE_C="$WINEPREFIX/drive_c"
}

# H_DRIVER, H_INSTALLER, H_IMAGE, H_WORK, H_DIR, H_DRIVE_C are for the scenarios.
# shellcheck disable=SC2034
h_begin() {
  [[ $# -ge 4 ]] || { echo "usage: $0 DRIVER INSTALLER IMAGE WORK [MORE...]" >&2; exit 2; }
  local missing
  missing=$(wine_32bit_missing)
  if [[ -n $missing ]]; then
    echo "[$H_NAME] SKIPPED: this machine cannot run the 32-bit release: $missing"
    exit 77
  fi
  mkdir -p "$4"
  H_DRIVER=$(realpath "$1")
  H_INSTALLER=$(realpath "$2")
  H_IMAGE=$(realpath "$3")
  H_WORK=$(realpath "$4")
  rm -f "$H_WORK/$H_NAME-failure.png"
  H_DIR=$(mktemp -d "$H_WORK/$H_NAME.XXXXXX")
  SESSION_DIR=$H_DIR
  SESSION_DRIVER=$H_DRIVER
  trap h_cleanup EXIT
  # The display first: the prefix's first Wine process fixes the display for all that follow.
  h_start_xvfb
  h_make_prefix
  h_log "prefix $WINEPREFIX, display $DISPLAY"
}

h_wine() { wine_run "$@"; }

# h_wine_output FILE PROGRAM ARGS... - runs a Windows program with its output (both streams,
# without CRs) in FILE. Into a file, never a pipe: a Wine service started along the way keeps
# the program's output open, and a pipe's reader would wait for its end as long as that lives.
h_wine_output() {
  local file=$1 status=0
  shift
  h_wine "$@" >"$file.raw" 2>&1 || status=$?
  tr -d '\r' <"$file.raw" >"$file"
  rm -f "$file.raw"
  return "$status"
}

h_start() { session_start "$H_DIR/program.log" "$@"; }

# Runs the driver; a failed command fails the scenario after showing what was observed.
drive() { session_drive "$H_DIR/observed" "$@" || h_fail "driver: $*"; }

# shellcheck disable=SC2120 # its one option is optional
expect_lines() {
  cat >"$H_DIR/expected"
  python3 "$H_HELPER" expect "$@" "$H_DIR/expected" "$H_DIR/observed" || h_fail "unexpected observations"
}

expect_same() {
  if ! diff -u "$1" "$2" >"$H_DIR/diff"; then
    cat "$H_DIR/diff"
    h_fail "$3"
  fi
}

# h_finish PID WHAT - waits for a background program's end; its exit code must be 0.
h_finish() {
  local pid=$1 what=$2 waited=0 status=0
  while kill -0 "$pid" 2>/dev/null; do
    ((waited++ < H_EXIT_SECONDS * 10)) || h_fail "$what is still running"
    sleep 0.1
  done
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || h_fail "$what ended with exit code $status"
}

h_installer_exit() {
  h_finish "$SESSION_PID" "the installer"
  SESSION_PID=
  h_log "installer exit code 0"
}
