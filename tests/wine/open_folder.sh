#!/usr/bin/env bash
# A destination that users other than administrators can change: a folder of mode 0777, which
# Wine reads as "Everyone may write and delete". Install asks first, in a warning box owned by
# the wizard. No keeps the Destination page and writes nothing. Yes installs, never through a
# name that leads elsewhere: a hard link planted under a program's name is replaced by the
# program, and the file it linked to stays as it was, with its one name left. Each program written there
# is given Administrators as owner and a protected list of its own; Wine keeps no security
# descriptor of a file (it answers one made from the Unix owner and mode bits, whatever was
# set), a known difference checked so that it fails once Wine keeps it.
#
#   open_folder.sh DRIVER INSTALLER IMAGE WORK ANSWER
#
# ANSWER is box_answer.exe, which answers the installer's question.
# (The picker is a shell dialog the driver does not work; the "AppPath" value an installation
# there would have left is seeded instead, and the Destination page offers the folder the same
# way.)
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
[[ $# -eq 5 ]] || { echo "usage: $0 DRIVER INSTALLER IMAGE WORK ANSWER" >&2; exit 2; }
ANSWER=$(realpath "$5")
h_begin "${@:1:4}"

# Owner Administrators; SYSTEM and Administrators full control, Users read and execute; protected.
X_FILE_SECURITY='O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)'
OPEN='C:\Apps\Open'
OPEN_C="$H_DRIVE_C/Apps/Open"
KEPT_C="$H_DRIVE_C/Kept/system.dat"
# The question, as box_answer prints it (a line break as ^J).
X_OPEN_QUESTION="Users other than administrators can change this folder:^J^J$OPEN\\^J^JThey could replace the programs installed there, and the uninstaller would then run their program with administrator rights.^J^JA folder under Program Files is safe from that. Install into this folder anyway?"

answer() {
  h_wine_output "$H_DIR/boxes" "$ANSWER" "$@" || { cat "$H_DIR/boxes"; h_fail "answering the question"; }
  printf 'box: %s\n' "$X_OPEN_QUESTION" >"$H_DIR/expected"
  expect_same "$H_DIR/expected" "$H_DIR/boxes" "the question"
}

h_log "a folder everyone may change, with a hard link to another file under Tumbly.exe"
mkdir -p "$OPEN_C" "${KEPT_C%/*}"
chmod 0777 "$OPEN_C"
printf 'a file of the system\r\n' >"$KEPT_C"
cp "$KEPT_C" "$H_DIR/kept.before"
ln "$KEPT_C" "$OPEN_C/Tumbly.exe"
h_wine reg add "$X_VENDOR_KEY" /v AppPath /t REG_SZ /d "$OPEN" /f /reg:32 >/dev/null 2>&1 || h_fail "reg add AppPath"
h_start "$H_INSTALLER"
# The walk up to the Destination page; Install is posted, as the box it opens holds the click.
WALK=()
for page in 1 2 3; do
  walk_page "$page"
  WALK+=("${WALK_STEP[@]}")
done
drive "${WALK[@]}" post-click 1
answer no

h_log "answered No: the Destination page, nothing written"
drive page text 1005 enabled 1
printf '%s\n' "page: $X_DESTINATION" "text 1005: $OPEN\\" "enabled 1: 1" | expect_lines
[[ $(ls -A "$OPEN_C") == Tumbly.exe ]] || { ls -la "$OPEN_C"; h_fail "something was written into the folder"; }
if x_has_uninstall_entry; then h_fail "an uninstall entry was written"; fi

h_log "answered Yes: installed, the hard link replaced, not written through"
drive post-click 1
answer yes
drive wait-text 1003 "$X_DONE" click 5 list click 1 wait-exit
{
  echo "text 1003: $X_DONE"
  x_details "$OPEN" 1
  echo "exit: window closed"
} | expect_lines
h_installer_exit
cmp "$H_DIR/kept.before" "$KEPT_C" || h_fail "the file the hard link led to was changed"
[[ $(stat -c %h "$KEPT_C") -eq 1 && $(stat -c %h "$OPEN_C/Tumbly.exe") -eq 1 ]] ||
  h_fail "Tumbly.exe is still a second name of $KEPT_C"
x_check_files "Apps/Open"
x_has_uninstall_entry || h_fail "no uninstall entry"

h_log "the programs' own lists, which Wine does not keep"
drive security "$OPEN\\Zirvex.exe"
observed=$(cat "$H_DIR/observed")
[[ $observed != "security: $X_FILE_SECURITY" ]] ||
  h_fail "Wine keeps a file's security now: expect $X_FILE_SECURITY on $OPEN\\Zirvex.exe"
h_log "Wine keeps no security descriptor: Zirvex.exe reads back as ${observed#security: }"
h_log "passed"
