#!/usr/bin/env bash
# A whole installation with the defaults: the nine steps run to "Installation completed
# successfully.", the details list names every file and link in order, Close ends the installer
# with exit code 0, and what landed is checked from outside: the files against the payload
# (bytes and times), the links with lnkinfo, and the registry with reg in both views.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

h_start "$H_INSTALLER"

h_log "licence, components, destination, Install"
walk_default
drive "${WALK[@]}" progress text 1 visible 1019
printf '%s\n' "page: $X_LICENCE" "page: $X_COMPONENTS" "page: $X_DESTINATION" "text 1003: $X_DONE" \
       "progress: 100" "text 1: &Close" "visible 1019: 0" | expect_lines

h_log "Show Details: the list takes the button's place and holds every path in order"
drive click 5 visible 5 visible 1019 wait-focus 1019 list
{ printf '%s\n' "visible 5: 0" "visible 1019: 1" "focus: 1019"; x_details "$X_FOLDER" 1; } | expect_lines

h_log "Close"
drive click 1 wait-exit
h_installer_exit

h_log "files: the payload's bytes, the components with the payload's times"
x_check_files "$X_FOLDER_C"
h_log "links: one per component, each pointing at its program (read by lnkinfo)"
x_check_links "$X_FOLDER"
h_log "registry: the installer's key and uninstall entry in the 32-bit view only, the shared classes"
x_check_registry "$X_FOLDER"
