#!/usr/bin/env bash
# A second run over an earlier installation: the first run installs everything into the default
# folder; then "AppPath" is pointed at another existing folder (as an installation there would
# have left it), and the second run offers that folder on the Destination page, installs into
# it, and records it: every value that names the folder now names the new one. The first
# installation's files stay where they were. A second name of another file standing at a
# program's name in that folder is replaced, not written through: that file keeps its bytes.
# (A folder chosen with Browse comes back the same way, but the picker is a shell dialog the
# driver does not work; the value it would leave is seeded instead.)
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

SEEDED='C:\Apps\Tev'

# Licence, Components, Destination (its folder shown), Install, then "$@" on the last page.
install_run() {
  h_start "$H_INSTALLER"
  walk_default text 1005
  drive "${WALK[@]}" "$@"
}

h_log "first run: everything into the default folder"
install_run click 1 wait-exit
printf '%s\n' "page: $X_LICENCE" "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1005: $X_FOLDER\\" \
       "text 1003: $X_DONE" "exit: window closed" | expect_lines
h_installer_exit
x_check_registry "$X_FOLDER"

h_log "AppPath now names $SEEDED, an existing folder, without the closing backslash"
mkdir -p "$H_DRIVE_C/Apps/Tev"
h_wine reg add "$X_VENDOR_KEY" /v AppPath /t REG_SZ /d "$SEEDED" /f /reg:32 >/dev/null 2>&1 ||
  h_fail "reg add AppPath"

h_log "Zirvex.exe in $SEEDED is a second name of a file that is not ours"
printf 'not ours\n' >"$H_DRIVE_C/Apps/kept.dat"
ln "$H_DRIVE_C/Apps/kept.dat" "$H_DRIVE_C/Apps/Tev/Zirvex.exe" || h_fail "ln"

h_log "second run: the Destination page offers the recorded folder; Install; the details"
install_run click 5 list click 1 wait-exit
{
  printf '%s\n' "page: $X_LICENCE" "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1005: $SEEDED\\" \
         "text 1003: $X_DONE"
  x_details "$SEEDED" 1
  echo "exit: window closed"
} | expect_lines
h_installer_exit

h_log "the file behind the second name keeps its bytes and its one remaining name"
[[ $(cat "$H_DRIVE_C/Apps/kept.dat") == "not ours" && $(stat -c %h "$H_DRIVE_C/Apps/kept.dat") == 1 ]] ||
  h_fail "the file behind Zirvex.exe was written through"

h_log "the payload's bytes and times in $SEEDED, and still in the default folder"
x_check_files "Apps/Tev"
x_check_files "$X_FOLDER_C"

h_log "every value that names the folder names $SEEDED\\ now; the links point there (lnkinfo)"
x_check_registry "$SEEDED"
x_check_links "$SEEDED"
