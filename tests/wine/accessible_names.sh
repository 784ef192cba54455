#!/usr/bin/env bash
# What a screen reader is told on the release: every control a person can reach, page by page,
# asked for its name through Active Accessibility (AccessibleObjectFromWindow on the control's
# client object, then get_accName), as a screen reader asks from its own process.
#
# Known difference: neither Wine 8 nor Wine 10 makes the standard accessible objects of another
# process's controls; AccessibleObjectFromWindow answers E_NOINTERFACE (0x80004002) for every
# one, so no name can be read here. Windows gives each control its name: its own text, or the
# name the installer annotates (tests/native/accessibility_test.cpp holds the names and checks
# them on the real templates under winsim). This checks Wine's present answer for every control
# and fails once Wine answers; the names are to be checked here then.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

WINE_ANSWER="error 0x80004002"

# ask WAIT... -- ID... - waits as told, then asks each control for its name; Wine's answer is
# expected for every one.
ask() {
  local -a wait=() commands=() expected=()
  while [[ $1 != -- ]]; do wait+=("$1"); shift; done
  shift
  local id
  for id in "$@"; do
    commands+=(accname "$id")
    expected+=("accname $id: $WINE_ANSWER")
  done
  drive "${wait[@]}" "${commands[@]}"
  grep '^accname' "$H_DIR/observed" >"$H_DIR/names" || true
  mv "$H_DIR/names" "$H_DIR/observed"
  printf '%s\n' "${expected[@]}" >"$H_DIR/expected"
  python3 "$H_HELPER" expect "$H_DIR/expected" "$H_DIR/observed" ||
    h_fail "Wine $(wine_major) answers Active Accessibility now: check the names of tests/native/accessibility_test.cpp here"
}

# ask_page N - page N of the default walk, and the controls a person can reach there.
ask_page() {
  case $1 in
    1) ask "${WALK_STEP[@]}" -- 1004 1 2 ;;
    2) ask "${WALK_STEP[@]}" -- 1006 1007 1008 1009 1010 1011 1012 1013 1015 1 3 2 ;;
    3) ask "${WALK_STEP[@]}" -- 1005 4 1 3 2 ;;
    4) ask "${WALK_STEP[@]}" -- 5 1019 1020 1 ;;
  esac
}

h_log "Wine $(wine_major): every reachable control, page by page (Wine answers none of them)"
h_start "$H_INSTALLER"
walk_pages ask_page
drive click 1 wait-exit
h_installer_exit
