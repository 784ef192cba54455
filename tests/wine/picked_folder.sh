#!/usr/bin/env bash
# Installations into folders that existed before, as a person picks them. First a folder that
# holds another program: its uninstall.exe (a program file whose version resource names another
# product) and a file of its own. The pack's programs are written there, its uninstaller is not:
# "ERROR: Write failed." under it, no uninstall entry, the other program's uninstaller byte for
# byte as it was. Then an empty folder. Both have Wine's mode 0755: only the installing user
# and SYSTEM may change them, so Install asks nothing, and neither folder is changed: each keeps
# its owner and access list, as read back with GetNamedSecurityInfoW (the driver's "security").
# (The picker is a shell dialog the driver does not work; the "AppPath" value an installation
# there would have left is seeded instead, and the Destination page offers the folder the same
# way.)
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

X_FAILED="Installation failed."
X_WRITE_FAILED="ERROR: Write failed."
OTHER='C:\Apps\Other'
OTHER_C="$H_DRIVE_C/Apps/Other"
EMPTY='C:\Apps\Empty'

# Seeds AppPath, then Licence, Components, Destination (its folder shown), Install, the result
# text, the details, Close.
install_into() {
  h_wine reg add "$X_VENDOR_KEY" /v AppPath /t REG_SZ /d "$1" /f /reg:32 >/dev/null 2>&1 || h_fail "reg add AppPath"
  h_start "$H_INSTALLER"
  WALK_RESULT=$2 walk_default text 1005
  drive "${WALK[@]}" click 5 list click 1 wait-exit
}

h_log "a folder holding another program: its uninstall.exe and a file of its own"
mkdir -p "$OTHER_C"
python3 "$(dirname "${BASH_SOURCE[0]}")/../../tools/versioned-exe/make_versioned_exe.py" "Quillmark Notes" 4096 "$OTHER_C/uninstall.exe"
cp "$OTHER_C/uninstall.exe" "$H_DIR/other-uninstall.exe"
printf 'the other program\r\n' >"$OTHER_C/notes.txt"
drive security "$OTHER"
cp "$H_DIR/observed" "$H_DIR/other-folder-before"
install_into "$OTHER" "$X_FAILED"
{
  printf '%s\n' "page: $X_LICENCE" "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1005: $OTHER\\" \
         "text 1003: $X_FAILED"
  x_details "$OTHER" 1 | awk -v error="list: $X_WRITE_FAILED" \
    'NR == 1 { sub(/[0-9]+$/, $2 + 1) } { print } END { print error }'
  echo "exit: window closed"
} | expect_lines
h_installer_exit

h_log "the other program's uninstaller is as it was; no uninstall entry; the programs are there"
cmp "$H_DIR/other-uninstall.exe" "$OTHER_C/uninstall.exe" || h_fail "the other program's uninstall.exe was changed"
if x_has_uninstall_entry; then h_fail "an uninstall entry was written"; fi
for name in "${X_NAMES[@]}"; do
  [[ -f $OTHER_C/$name.exe ]] || h_fail "$name.exe is missing from $OTHER"
done

h_log "the folder keeps its owner and list"
drive security "$OTHER"
expect_same "$H_DIR/other-folder-before" "$H_DIR/observed" "the person's folder was changed"

h_log "an empty folder: installed into, and it keeps its owner and list"
mkdir -p "$H_DRIVE_C/Apps/Empty"
drive security "$EMPTY"
cp "$H_DIR/observed" "$H_DIR/empty-folder-before"
install_into "$EMPTY" "$X_DONE"
{
  printf '%s\n' "page: $X_LICENCE" "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1005: $EMPTY\\" \
         "text 1003: $X_DONE"
  x_details "$EMPTY" 1
  echo "exit: window closed"
} | expect_lines
h_installer_exit
x_check_files "Apps/Empty"
drive security "$EMPTY"
expect_same "$H_DIR/empty-folder-before" "$H_DIR/observed" "the empty folder was changed"
