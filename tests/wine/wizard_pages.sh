#!/usr/bin/env bash
# The four wizard pages in order, as a person sees them: header texts, button texts, the
# component boxes, the destination and space texts, Back and Next, and the last page after the
# installation. Ends with Close and exit code 0.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

REQUIRED_MB=$(python3 "$H_HELPER" required-mb "$H_IMAGE")

h_start "$H_INSTALLER"

h_log "licence page: the whole licence, as the payload and the pack's file hold it"
LICENCE_SHOWN=$(python3 "$H_HELPER" licence "$H_IMAGE")
[[ $LICENCE_SHOWN == "$(python3 "$H_HELPER" caret "$H_ROOT/pack/license.txt")" ]] ||
  h_fail "the payload's licence is not pack/license.txt whole"
drive wait-frame page wait-focus 1 text 1 text 2 visible 1004 enabled 1 text 1004
expect_lines <<EOF2
frame: $X_TITLE
page: $X_LICENCE
focus: 1
text 1: I &Agree
text 2: Cancel
visible 1004: 1
enabled 1: 1
text 1004: $LICENCE_SHOWN
EOF2

h_log "components page: every box ticked, the spare box hidden and disabled"
commands=(click 1 page wait-focus 1 text 1 text 2 text 3)
expected=("page: $X_COMPONENTS" "focus: 1" "text 1: &Next >" "text 2: Cancel" "text 3: < &Back")
for box in "${X_BOXES[@]}"; do
  id=${box%%:*}
  commands+=(text "$id" checked "$id" visible "$id" enabled "$id")
  expected+=("text $id: ${box#*:}" "checked $id: 1" "visible $id: 1" "enabled $id: 1")
done
commands+=(text 1014 checked 1014 visible 1014 enabled 1014)
expected+=("text 1014: " "checked 1014: 0" "visible 1014: 0" "enabled 1014: 0")
drive "${commands[@]}"
printf '%s\n' "${expected[@]}" | expect_lines

h_log "Back to the licence, and Next again"
drive click 3 page wait-focus 1 click 1 page
printf '%s\n' "page: $X_LICENCE" "focus: 1" "page: $X_COMPONENTS" | expect_lines

h_log "destination page: the 32-bit Program Files folder"
drive click 1 page wait-focus 1 text 1 enabled 1 text 2 text 3 text 4 text 1016 text 1005 text 1018 text 1017
expect_lines <<EOF2
page: $X_DESTINATION
focus: 1
text 1: &Install
enabled 1: 1
text 2: Cancel
text 3: < &Back
text 4: B&rowse...
text 1016: Destination Folder
text 1005: $X_FOLDER\\
text 1018: Space required:  $REQUIRED_MB MB
text 1017: Space available: <N> MB
EOF2

h_log "Back to the components, and Next again"
drive click 3 page click 1 page text 1018
printf '%s\n' "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1018: Space required:  $REQUIRED_MB MB" |
  expect_lines

h_log "progress page, once the installation is over"
drive click 1 wait-text 1003 "$X_DONE" page text 1 text 5 visible 5 visible 1019 visible 1020 progress
expect_lines <<EOF2
text 1003: $X_DONE
page: $X_DONE
text 1: &Close
text 5: Show &Details
visible 5: 1
visible 1019: 0
visible 1020: 1
progress: 100
EOF2

h_log "Close"
drive click 1 wait-exit
echo "exit: window closed" | expect_lines
h_installer_exit
