#!/usr/bin/env bash
# The uninstaller that ships, checked from outside: the release installs the pack (the driver
# clicks through its wizard), and the uninstall.exe it wrote, the 32-bit program of payload
# entry 9, is started as the uninstall entry starts it. Its question answered No changes
# nothing; Yes, with a person's file in the installation folder, removes every file, link, key
# and value of the pack, keeps the person's file and its folder, and leaves the running
# uninstaller to be removed at restart. Installing again before that restart gives a complete
# installation that the restart leaves whole (only the old uninstaller goes), with the person's
# file still there; and uninstalling once more with the folder empty removes the folder at
# restart too.
#
#   uninstall.sh DRIVER INSTALLER IMAGE WORK ANSWER
#
# ANSWER is box_answer.exe, which answers the uninstaller's message boxes.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
[[ $# -eq 5 ]] || { echo "usage: $0 DRIVER INSTALLER IMAGE WORK ANSWER" >&2; exit 2; }
ANSWER=$(realpath "$5")
h_begin "${@:1:4}"

FOLDER="$H_DRIVE_C/$X_FOLDER_C"
MENU="$H_DRIVE_C/$X_MENU_C"
SESSION='HKLM\System\CurrentControlSet\Control\Session Manager'

install() {
  h_start "$H_INSTALLER"
  walk_default
  drive "${WALK[@]}" click 1 wait-exit
  h_installer_exit
}

# Starts the installed uninstaller by its Windows path, as the uninstall entry names it, and
# answers its boxes with these buttons; their texts land in $H_DIR/boxes. With a last word
# "wait" the next box stays open (and the uninstaller running) until uninstall_end.
UNINSTALL_PID=
uninstall_start() {
  "$WINE32_LOADER" "$X_FOLDER\\uninstall.exe" >"$H_DIR/uninstaller.log" 2>&1 &
  UNINSTALL_PID=$!
  SESSION_PIDS+=("$UNINSTALL_PID")
  answer "$@"
}

answer() {
  h_wine_output "$H_DIR/boxes" "$ANSWER" "$@" || { cat "$H_DIR/boxes"; h_fail "answering the boxes"; }
}

uninstall_end() {
  [[ $# -eq 0 ]] || answer "$@"
  h_finish "$UNINSTALL_PID" "the uninstaller"
}

# The restart-time operations recorded now. They must be read while this Wine session lasts:
# the next session starts the way a restart does and carries them out.
pending() {
  h_wine_output "$H_DIR/pending" reg query "$SESSION" /v PendingFileRenameOperations /reg:64 || true
}

# The next session, with what a restart does.
restart() {
  wine_stop_server 60
  h_wine wineboot -r >/dev/null 2>&1
  wine_stop_server 60
}

# What the pack has on the machine: files and links, and the keys with every value below them
# (the installer's own two in the 32-bit view, the classes in the shared one).
snapshot() {
  local out=$1
  {
    echo "folder:"
    (cd "${FOLDER%/*}" && { find Tevorlyn 2>/dev/null || true; } | sort)
    echo "links:"
    (cd "${MENU%/*}" && { find Tevorlyn 2>/dev/null || true; } | sort)
    echo "registry:"
    x_registry 32
    cat "$H_DIR/observed"
  } >"$H_DIR/snapshot"
  # OUT may be the driver's own output file, which x_registry has just written.
  mv "$H_DIR/snapshot" "$out"
}

# HKLM\Software as the prefix's registry file holds it (both views), without the keys' time
# stamps. The server writes the file when it ends, so this waits for that first.
software_keys() {
  wine_stop_server 60
  awk '/^\[/ { keep = ($0 ~ /^\[Software\\\\/); sub(/\] [0-9]+$/, "]") } /^#time=/ { next } keep' \
    "$WINEPREFIX/system.reg" >"$1"
}

h_log "registry before the installation"
# Windows has these parents of the verb keys; a fresh Wine prefix does not. The uninstaller
# leaves the parents alone, so they are made here, as they would be there.
h_wine cmd /c 'reg add HKLM\Software\Classes\Directory\shell /f >nul & reg add HKLM\Software\Classes\SystemFileAssociations\audio\shell /f >nul'
software_keys "$H_DIR/software.before"
snapshot "$H_DIR/absent"

h_log "installation through the wizard"
install
snapshot "$H_DIR/installed"
for name in "${X_NAMES[@]}"; do
  [[ -f $FOLDER/$name.exe && -f $MENU/$name.lnk ]] || h_fail "$name was not installed"
done
# The uninstall entry's key line, then its values, one of them the command.
KEY=$X_UNINSTALL_KEY awk '$0 == ENVIRON["KEY"] { in_key = 1; next } /^[^ ]/ { in_key = 0 }
  in_key && /^  "UninstallString" REG_SZ / { found = 1 } END { exit !found }' "$H_DIR/installed" ||
  h_fail "no uninstall entry"

h_log "answered No: nothing changes"
uninstall_start no
uninstall_end
printf 'box: %s\n' "$X_QUESTION" >"$H_DIR/expected"
expect_same "$H_DIR/expected" "$H_DIR/boxes" "the boxes answered No"
snapshot "$H_DIR/observed"
expect_same "$H_DIR/installed" "$H_DIR/observed" "what answering No left"

h_log "answered Yes, with a person's file in the folder"
echo "my notes" >"$FOLDER/notes.txt"
uninstall_start yes wait
printf 'box: %s\n' "$X_QUESTION" "$X_REMOVED" >"$H_DIR/expected"
expect_same "$H_DIR/expected" "$H_DIR/boxes" "the boxes answered Yes"
# Looked at while the last box is still open: the removal is done, the session still lasts.
pending
grep -Fq "$X_FOLDER\\" "$H_DIR/pending" ||
  { cat "$H_DIR/pending"; h_fail "the running uninstaller is not scheduled for removal"; }
if grep -Eq 'Program Files \(x86\)\\Tevorlyn(\\0|$)' "$H_DIR/pending"; then
  cat "$H_DIR/pending"
  h_fail "the folder holding a person's file is scheduled for removal"
fi
snapshot "$H_DIR/observed"
# The running uninstaller is still in the folder, under its own name or one it moved to.
sed -i 's#^Tevorlyn/[^/]*\.exe$#Tevorlyn/(the running uninstaller)#; s#^Tevorlyn/[^/]*\.tmp$#Tevorlyn/(the running uninstaller)#' "$H_DIR/observed"
{
  echo "folder:"
  printf '%s\n' Tevorlyn Tevorlyn/notes.txt "Tevorlyn/(the running uninstaller)"
  echo "links:"
  echo "registry:"
} >"$H_DIR/expected"
expect_same "$H_DIR/expected" "$H_DIR/observed" "what the uninstaller left"
uninstall_end ok
software_keys "$H_DIR/software.after"
expect_same "$H_DIR/software.before" "$H_DIR/software.after" "HKLM\\Software before installing and after uninstalling"

h_log "installing again before the restart"
install
h_log "restart: the old uninstaller goes; the new installation, its uninstaller and the person's file stay"
restart
[[ -z $(find "$FOLDER" -name '*.tmp') ]] || h_fail "the old uninstaller is still there after the restart: $(ls "$FOLDER")"
[[ $(cat "$FOLDER/notes.txt") == "my notes" ]] || h_fail "the person's file is gone"
rm "$FOLDER/notes.txt"
snapshot "$H_DIR/observed"
expect_same "$H_DIR/installed" "$H_DIR/observed" "the second installation after the restart"

h_log "uninstalling again, nothing else in the folder: the folder is scheduled too"
uninstall_start yes wait
pending
grep -Eq 'Program Files \(x86\)\\Tevorlyn(\\0|$)' "$H_DIR/pending" ||
  { cat "$H_DIR/pending"; h_fail "the folder is not scheduled for removal"; }
uninstall_end ok
restart
[[ ! -e $FOLDER ]] || h_fail "the folder is still there after the restart"
snapshot "$H_DIR/observed"
expect_same "$H_DIR/absent" "$H_DIR/observed" "what is left after the restart"

h_log "passed"
