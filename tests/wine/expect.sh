# shellcheck shell=bash
# expect.sh - what the scenarios expect to see: the installer's texts, its components, and what
# an installation leaves (files, links, registry), with the helpers that read those back from
# outside. Sourced after harness.sh; a text changes here once for every scenario.
#
# The release is a 32-bit program on a 64-bit prefix, so it gets what 64-bit Windows gives a
# 32-bit program: the 32-bit Program Files folder, and the 32-bit registry view for its own key
# and the uninstall entry (it asks for no other view). Software\Classes is one key for both
# views; the file types and verbs are read where they are stored.

# shellcheck disable=SC2034 # the scenarios use these
{
X_TITLE="Tevorlyn App Pack (32-bit)"
X_LICENCE="Please review the license agreement before installing Tevorlyn App Pack. If you accept all terms of the agreement, click I Agree."
X_COMPONENTS="Check the components you want to install and uncheck the components you don't want to install. Click Next to continue."
X_DESTINATION="Setup will install Tevorlyn App Pack in the following folder. To install in a different folder, click Browse and select another folder. Click Install to start the installation."
X_DONE=$WALK_DONE
# The uninstaller's question and its last word.
X_QUESTION='Remove Tevorlyn App Pack and all of its components?'
X_REMOVED='Tevorlyn App Pack was removed from your computer.'

# The components in payload order; boxes 1006..1013 are theirs, 1015 is "Start Menu Shortcuts".
X_NAMES=(Zirvex PanelTwine CloakBeacon Tumbly MicroChime QuietQuill LockQZV Frostbin)
X_BOXES=(1006:Zirvex 1007:PanelTwine 1008:CloakBeacon 1009:Tumbly 1010:MicroChime 1011:QuietQuill
         1012:LockQZV 1013:Frostbin "1015:Start Menu Shortcuts")

# Where an installation with the defaults lands (scripts/lib/installation.sh), as Windows names
# it and below drive_c.
X_FOLDER=$(installed_folder 32)
X_MENU=$INSTALLED_MENU
X_FOLDER_C=$(below_c "$X_FOLDER")
X_MENU_C=$(below_c "$X_MENU")

# The keys an installation writes: two in the 32-bit view, the rest in the shared classes.
X_VENDOR_KEY=$INSTALLED_VENDOR_KEY
X_UNINSTALL_KEY=$INSTALLED_UNINSTALL_KEY
X_CLASS_KEYS=("${INSTALLED_CLASS_KEYS[@]}")
}

# x_chosen LEFT_OUT... - the components in order, less the named ones.
x_chosen() {
  local name
  for name in "${X_NAMES[@]}"; do
    case " $* " in *" $name "*) ;; *) echo "$name" ;; esac
  done
}

# x_details FOLDER LINKS LEFT_OUT... - the details list after an installation into FOLDER, with
# links when LINKS is 1, as the driver's "list" prints it.
x_details() {
  local folder=$1 links=$2 name lines=()
  shift 2
  while read -r name; do
    lines+=("list: $folder\\$name.exe")
    [[ $links -eq 0 ]] || lines+=("list: $X_MENU\\$name.lnk")
  done < <(x_chosen "$@")
  lines+=("list: $folder\\uninstall.exe")
  echo "list-count: ${#lines[@]}"
  printf '%s\n' "${lines[@]}"
}

# x_check_files FOLDER_C LEFT_OUT... - the files below drive_c/FOLDER_C: each chosen program with
# the payload's bytes and time, the uninstaller with its bytes, the others absent, nothing else.
x_check_files() {
  local folder=$1 name expected=() names=()
  shift
  python3 "$H_HELPER" files "$H_IMAGE" "$H_DRIVE_C/$folder" >"$H_DIR/observed"
  ls "$H_DRIVE_C/$folder" >>"$H_DIR/observed"
  for name in "${X_NAMES[@]}"; do
    case " $* " in
      *" $name "*) expected+=("$name.exe: missing") ;;
      *) expected+=("$name.exe: <N> bytes, payload bytes, payload time") names+=("$name.exe") ;;
    esac
  done
  expected+=("uninstall.exe: <N> bytes, payload bytes")
  printf '%s\n' "${expected[@]}" "${names[@]}" uninstall.exe | expect_lines --any-order
}

# x_check_links FOLDER LEFT_OUT... - one link per chosen component in the Start Menu folder, each
# read by Debian's lnkinfo: the target, and no working folder, description or icon (the
# installer sets none).
x_check_links() {
  local folder=$1 link name
  shift
  : >"$H_DIR/observed"
  for link in "$H_DRIVE_C/$X_MENU_C"/*; do
    python3 "$H_HELPER" lnk "$link" >>"$H_DIR/observed"
  done
  x_chosen "$@" | while read -r name; do
    echo "$name.lnk: target $folder\\$name.exe, working folder -, description -, icon -"
  done | expect_lines --any-order
}

# x_registry [VIEW] - the installed keys' values as "KEY [NAME] TYPE DATA" lines, read with reg:
# the installer's own key and uninstall entry in VIEW (default 32, where a 32-bit program's
# writes land), the classes where they are stored, in the shared key that the 64-bit view shows.
# (Wine's reg with /reg:32 looks for classes under Classes\Wow6432Node, where no program of
# ours writes.) A missing key has no lines, so reg's own status does not matter. One cmd for all
# queries, as each Wine start costs a good part of a second.
x_registry() {
  local view=${1:-32} key queries=()
  queries+=("reg query $X_VENDOR_KEY /s /reg:$view" "reg query $X_UNINSTALL_KEY /s /reg:$view")
  for key in "${X_CLASS_KEYS[@]}"; do
    queries+=("reg query $key /s /reg:64")
  done
  (IFS='&'; h_wine_output "$H_DIR/reg.txt" cmd /c "${queries[*]}" 2>/dev/null || true)
  python3 "$H_HELPER" reg-values <"$H_DIR/reg.txt"
}

# x_check_registry FOLDER LEFT_OUT... - what the registry must hold after an installation into
# FOLDER without the named components; the 64-bit view has neither the installer's key nor its
# uninstall entry.
x_check_registry() {
  local folder=$1
  shift
  x_registry 32 >"$H_DIR/observed"
  x_expected_registry "$folder" "$@" | expect_lines --any-order
  x_registry 64 | grep -e '^HKEY_LOCAL_MACHINE\\Software\\Tevorlyn ' -e '\\Uninstall\\Tevorlyn ' \
    >"$H_DIR/observed" || true
  expect_lines </dev/null
}

x_expected_registry() {
  local folder=$1 left_out=" ${*:2} "
  local S='HKEY_LOCAL_MACHINE\Software' C='HKEY_LOCAL_MACHINE\Software\Classes'
  local U='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tevorlyn'
  cat <<LINES
$S\\Tevorlyn [AppPath] REG_SZ $folder\\
$U [DisplayIcon] REG_SZ $folder\\uninstall.exe,0
$U [DisplayName] REG_SZ Tevorlyn App Pack (32-bit)
$U [DisplayVersion] REG_SZ 2610
$U [Publisher] REG_SZ Tevorlyn
$U [UninstallString] REG_SZ "$folder\\uninstall.exe"
$U [EstimatedSize] REG_DWORD $(python3 "$H_HELPER" estimated-size "$H_IMAGE" "${@:2}")
$U [NoModify] REG_DWORD 0x1
$U [NoRepair] REG_DWORD 0x1
LINES
  [[ $left_out == *" MicroChime "* ]] || cat <<LINES
$C\\Directory\\shell\\MicroChime [(Default)] REG_SZ Play with MicroChime
$C\\Directory\\shell\\MicroChime\\command [(Default)] REG_SZ "$folder\\MicroChime.exe" "%1"
$C\\SystemFileAssociations\\audio\\shell\\MicroChime [(Default)] REG_SZ Play with MicroChime
$C\\SystemFileAssociations\\audio\\shell\\MicroChime\\command [(Default)] REG_SZ "$folder\\MicroChime.exe" "%1"
LINES
  local row name extension class description
  for row in "QuietQuill .qtxt QuietQuill.Document QuietQuill Document" \
             "LockQZV .qzv LockQZV.File QZV Encrypted File" \
             "Frostbin .fro Frostbin.File Frostbin Archive"; do
    read -r name extension class description <<<"$row"
    [[ $left_out == *" $name "* ]] && continue
    cat <<LINES
$C\\$extension [(Default)] REG_SZ $class
$C\\$class [(Default)] REG_SZ $description
$C\\$class\\DefaultIcon [(Default)] REG_SZ $folder\\$name.exe,0
$C\\$class\\shell [(Default)] REG_SZ open
$C\\$class\\shell\\open\\command [(Default)] REG_SZ "$folder\\$name.exe" "%1"
LINES
  done
}
