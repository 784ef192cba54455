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
X_TITLE=$PRODUCT_TITLE
X_LICENCE="Please review the license agreement before installing Tevorlyn App Pack. If you accept all terms of the agreement, click I Agree."
X_COMPONENTS="Check the components you want to install and uncheck the components you don't want to install. Click Next to continue."
X_DESTINATION="Setup will install Tevorlyn App Pack in the following folder. To install in a different folder, click Browse and select another folder. Click Install to start the installation."
X_DONE=$WALK_DONE
# The uninstaller's question and its last word.
X_QUESTION='Remove Tevorlyn App Pack and all of its components?'
X_REMOVED='Tevorlyn App Pack was removed from your computer.'

# The components in payload order (common/product.h); each has its box, counted from
# IDC_COMPONENT_FIRST, then IDC_SHORTCUTS is "Start Menu Shortcuts" (resources/resource_ids.h).
X_NAMES=("${PACK_PROGRAMS[@]}")
X_BOXES=()
for ((x_i = 0; x_i < ${#X_NAMES[@]}; x_i++)); do
  X_BOXES+=("$((IDC_COMPONENT_FIRST + x_i)):${X_NAMES[x_i]}")
done
X_BOXES+=("$IDC_SHORTCUTS:Start Menu Shortcuts")
unset x_i

# x_box NAME - the id of a component's box.
x_box() {
  local i
  for ((i = 0; i < ${#X_NAMES[@]}; i++)); do
    [[ ${X_NAMES[i]} != "$1" ]] || { echo $((IDC_COMPONENT_FIRST + i)); return 0; }
  done
  echo "x_box: no component $1" >&2
  return 1
}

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

# x_check_files FOLDER_C LEFT_OUT... - the files below drive_c/FOLDER_C, read by the observer:
# each chosen program with the payload's size, time and bytes, the uninstaller with its size and
# bytes, nothing else (tests/fixtures/default_installation.txt).
x_check_files() {
  local folder="C:\\${1//\//\\}"
  shift
  drive files "$folder" hashes "$folder"
  python3 "$H_HELPER" installation files "$folder" "$H_IMAGE" "$@" | expect_lines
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

# x_registry [VIEW] - the registry an installation writes, read by the observer into
# $H_DIR/observed: the installer's own key and uninstall entry in VIEW (default 32, where a
# 32-bit program's writes land), the classes where they are stored, in the shared key that the
# 64-bit view shows. A missing key has no lines.
x_registry() {
  installed_registry_listing "${1:-32}"
  drive "${LISTING[@]}"
}

# x_has_uninstall_entry - whether the uninstall entry is in the 32-bit view.
x_has_uninstall_entry() {
  drive view 32 regdump "$X_UNINSTALL_KEY"
  [[ -s $H_DIR/observed ]]
}

# x_check_registry FOLDER LEFT_OUT... - what the registry must hold after an installation into
# FOLDER without the named components: the one listing of tests/fixtures/default_installation.txt,
# filled in; the 64-bit view has neither the installer's key nor its uninstall entry.
x_check_registry() {
  local folder=$1
  shift
  x_registry 32
  python3 "$H_HELPER" installation registry "$folder" "$H_IMAGE" "$@" | expect_lines
  drive view 64 regdump "$X_VENDOR_KEY" regdump "$X_UNINSTALL_KEY"
  expect_lines </dev/null
}
