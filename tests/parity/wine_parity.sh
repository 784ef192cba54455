#!/usr/bin/env bash
# Parity of winsim with Wine: one scenario on both sides, compared line by line. Everything
# installed into the default folder with shortcuts; Show Details; the details list read back;
# Close. Then the files of the installation folder and the Start Menu folder, the installed
# registry keys in full, and the target of every link.
#
#   wine_parity.sh DRIVER INSTALLER IMAGE WORK NATIVE
#
# INSTALLER is the release and NATIVE is parity_native_release from the native build, which runs
# the same installer code with the same payload under winsim. The release runs as a 32-bit
# program on 64-bit Windows: its default folder is the 32-bit Program Files folder and its own
# keys are in the 32-bit registry view; those are the only differences mapped (parity.py).
# Anything else that differs is winsim's or the installer's to fix.
# shellcheck source=../wine/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/harness.sh"
# shellcheck source=../wine/expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/expect.sh"
[[ $# -eq 5 ]] || { echo "usage: $0 DRIVER INSTALLER IMAGE WORK NATIVE" >&2; exit 2; }
NATIVE=$5
PARITY="$H_ROOT/tests/parity/parity.py"
[[ -x $NATIVE ]] || { echo "$0: no $NATIVE: build it first (scripts/build.sh)" >&2; exit 1; }
h_begin "${@:1:4}"

# The listing of both sides: the release's own folder and keys as a 32-bit program's under Wine,
# the Program Files folder under winsim, which has one registry view.
installed_listing "$(installed_folder 64)" 64
native_listing=("${LISTING[@]}" links "$INSTALLED_MENU")
installed_listing "$X_FOLDER" 32
wine_listing=("${LISTING[@]}")

h_log "native: $NATIVE"
"$NATIVE" "${native_listing[@]}" >"$H_DIR/native.txt" 2>"$H_DIR/native.err" ||
  { cat "$H_DIR/native.err"; h_fail "parity_native_release failed"; }

h_log "Wine: install everything, Show Details, the list, Close"
h_start "$H_INSTALLER"
walk_default
drive "${WALK[@]}"
drive click 5 wait-focus 1019 text 1003 progress visible 5 visible 1019 list
cp "$H_DIR/observed" "$H_DIR/wine.txt"
drive click 1 wait-exit
h_installer_exit

h_log "Wine: files, registry (each key in its view), links"
drive "${wine_listing[@]}"
cat "$H_DIR/observed" >>"$H_DIR/wine.txt"
installed_links "$H_DRIVE_C" >>"$H_DIR/wine.txt" || h_fail "reading the links"

h_log "Wine: the installer's own keys are not in the 64-bit view"
drive view 64 regdump "$X_VENDOR_KEY" regdump "$X_UNINSTALL_KEY"
expect_lines </dev/null

h_log "compare"
python3 "$PARITY" compare "$H_DIR/native.txt" "$H_DIR/wine.txt" || h_fail "winsim and Wine differ"
h_log "winsim and Wine agree on $(wc -l <"$H_DIR/wine.txt") lines"
