#!/usr/bin/env bash
# What a screen reader is told: every control a person can reach, page by page, asked for its
# name through Active Accessibility (AccessibleObjectFromWindow, get_accName) on the release
# itself. Buttons and check boxes are named by their own text; the four controls that the
# standard rule would leave unnamed or misname carry the names the installer annotates.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"

h_start "$H_INSTALLER"
drive wait-page "$X_LICENCE" accname 1004 accname 1 accname 2
cat "$H_DIR/observed"
drive click 1 wait-page "$X_COMPONENTS" accname 1006 accname 1015 accname 1 accname 3 accname 2
cat "$H_DIR/observed"
drive click 1 wait-page "$X_DESTINATION" accname 1005 accname 4 accname 1 accname 3 accname 2
cat "$H_DIR/observed"
drive click 1 wait-text 1003 "$X_DONE" accname 5 accname 1019 accname 1020 accname 1
cat "$H_DIR/observed"
drive click 1 wait-exit
h_installer_exit
