#!/usr/bin/env bash
# The keyboard alone, with real key presses: Escape closes the installer; then a whole
# installation with Tab, Shift+Tab, Space, Enter and the mnemonics (Alt+A, Alt+N, Alt+B, Alt+R,
# Alt+I, Alt+D, Alt+C), forward and back through every page. On each page the walk with Tab and
# Shift+Tab reaches every control a person uses in the page's reading order, the focus never
# rests on a hidden or disabled control nor disappears, and button 1 stays the default.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

# tab_walk ORDER - the walk of the visible page, whose usable controls read in ORDER.
tab_walk() {
  drive tab-walk
  printf '%s\n' "reading: $1" "tab: $1" "shift-tab: $1" | expect_lines
}

h_log "Escape on the licence page closes the installer"
h_start "$H_INSTALLER"
drive wait-page "$X_LICENCE" wait-focus 1 press escape wait-exit
printf '%s\n' "page: $X_LICENCE" "focus: 1" "exit: window closed" | expect_lines
h_installer_exit

h_start "$H_INSTALLER"
h_log "licence: the licence text takes the focus; Alt+A agrees"
drive wait-page "$X_LICENCE" wait-focus 1
tab_walk "1004 2 1"
drive press alt+a wait-page "$X_COMPONENTS" wait-focus 1
printf '%s\n' "page: $X_COMPONENTS" "focus: 1" | expect_lines

h_log "components: Space unticks and ticks a box; Alt+B back, Enter agrees again, Alt+N on"
tab_walk "1006 1007 1008 1009 1010 1011 1012 1013 1015 2 3 1"
drive press tab wait-focus 1006 press space wait-checked 1006 0 press space wait-checked 1006 1 \
      press alt+b wait-page "$X_LICENCE" wait-focus 1 press enter wait-page "$X_COMPONENTS" wait-focus 1 \
      press alt+n wait-page "$X_DESTINATION" wait-focus 1
printf '%s\n' "focus: 1006" "checked 1006: 0" "checked 1006: 1" "page: $X_LICENCE" "focus: 1" \
       "page: $X_COMPONENTS" "focus: 1" "page: $X_DESTINATION" "focus: 1" | expect_lines

h_log "destination: the folder takes the focus; Alt+R opens the picker, Escape closes it; Alt+B, Enter"
tab_walk "1005 4 2 3 1"
drive press tab wait-focus 1005 text 1005 press alt+r wait-front-dialog press escape wait-focus 4 \
      press alt+b wait-page "$X_COMPONENTS" wait-focus 1 press enter wait-page "$X_DESTINATION" wait-focus 1
printf '%s\n' "focus: 1005" "text 1005: $X_FOLDER\\" "front: dialog" "focus: 4" "page: $X_COMPONENTS" "focus: 1" \
       "page: $X_DESTINATION" "focus: 1" | expect_lines

h_log "Alt+I installs; progress: Alt+D shows the details list, which takes the focus"
drive press alt+i wait-page "$X_DONE" wait-focus 1
printf '%s\n' "page: $X_DONE" "focus: 1" | expect_lines
tab_walk "5 1"
drive press alt+d wait-focus 1019 visible 5
printf '%s\n' "focus: 1019" "visible 5: 0" | expect_lines
tab_walk "1019 1"

h_log "Alt+C closes"
drive press alt+c wait-exit
echo "exit: window closed" | expect_lines
h_installer_exit

h_log "everything was installed"
x_check_files "$X_FOLDER_C"
x_check_links "$X_FOLDER"
