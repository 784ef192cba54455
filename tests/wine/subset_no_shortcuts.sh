#!/usr/bin/env bash
# An installation of a subset without shortcuts: Tumbly, QuietQuill and "Start Menu Shortcuts"
# unticked. The space figure follows the choice; the details list names only the chosen files;
# the two programs, their links, the Start Menu folder and QuietQuill's file type are nowhere;
# the other registrations are all there and EstimatedSize counts only what was written.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

UNTICKED=(Tumbly QuietQuill)
UNTICKED_BOXES=("$(x_box Tumbly)" "$(x_box QuietQuill)" "$IDC_SHORTCUTS")

h_start "$H_INSTALLER"

h_log "untick ${UNTICKED[*]} and the shortcuts; the space figure follows"
walk_page 1
commands=("${WALK_STEP[@]}")
walk_page 2
commands+=("${WALK_STEP[@]}")
expected=("page: $X_LICENCE" "page: $X_COMPONENTS")
for id in "${UNTICKED_BOXES[@]}"; do
  commands+=(click "$id" checked "$id")
  expected+=("checked $id: 0")
done
for ((i = 0; i < ${#X_NAMES[@]}; i++)); do
  commands+=(checked $((IDC_COMPONENT_FIRST + i)))
  case " ${UNTICKED[*]} " in
    *" ${X_NAMES[i]} "*) expected+=("checked $((IDC_COMPONENT_FIRST + i)): 0") ;;
    *) expected+=("checked $((IDC_COMPONENT_FIRST + i)): 1") ;;
  esac
done
walk_page 3
commands+=("${WALK_STEP[@]}" text 1018)
expected+=("page: $X_DESTINATION"
           "text 1018: Space required:  $(python3 "$H_HELPER" required-mb "$H_IMAGE" "${UNTICKED[@]}") MB")
drive "${commands[@]}"
printf '%s\n' "${expected[@]}" | expect_lines

h_log "Install, Show Details: the chosen programs and the uninstaller, no links"
walk_page 4
drive "${WALK_STEP[@]}" progress click 5 list click 1 wait-exit
{ printf '%s\n' "text 1003: $X_DONE" "progress: 100"; x_details "$X_FOLDER" 0 "${UNTICKED[@]}"
  echo "exit: window closed"; } | expect_lines
h_installer_exit

h_log "files: the chosen ones with the payload's bytes and times, the others absent"
x_check_files "$X_FOLDER_C" "${UNTICKED[@]}"

h_log "no Start Menu folder"
menu="$H_DRIVE_C/$X_MENU_C"
[[ ! -e $menu ]] || h_fail "the Start Menu folder was made: $(find "$menu" -mindepth 1 -printf "%f ")"

h_log "registry: no QuietQuill file type; everything else; EstimatedSize of what was written"
x_check_registry "$X_FOLDER" "${UNTICKED[@]}"
# Nor any empty key of its own left behind: regdump prints any key that exists.
left_over=()
for ((i = 0; i < ${#PRODUCT_CLASS_KEYS[@]}; i++)); do
  [[ ${PRODUCT_CLASS_KEY_PROGRAMS[i]} != QuietQuill ]] || left_over+=(regdump "${PRODUCT_CLASS_KEYS[i]}")
done
[[ ${#left_over[@]} -eq 4 ]] || h_fail "QuietQuill's file type has its extension and class keys, not: ${left_over[*]}"
drive "${left_over[@]}"
expect_lines </dev/null
