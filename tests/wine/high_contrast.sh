#!/usr/bin/env bash
# High contrast: the details list in its own green on dark green by default, and in the theme's
# window colours (COLOR_WINDOW, COLOR_WINDOWTEXT) once the person has asked for high contrast,
# read from the screen.
#
#   high_contrast.sh DRIVER INSTALLER IMAGE WORK HELPER
#
# HELPER is the 32-bit wine_high_contrast.exe. Wine (8 and 10) cannot hold SPI_SETHIGHCONTRAST: it refuses
# it and SPI_GETHIGHCONTRAST always answers "off". The first check says so and fails once Wine
# can; until then the helper stands in for the switch: it runs the release's unchanged code and
# resources in its own process, with SPI_GETHIGHCONTRAST answered HCF_HIGHCONTRASTON, while the
# colours are the theme's own, set with SetSysColors.
#
# With TEVORLYN_HC_SHOT=DIR it also saves the Progress page under high contrast as
# DIR/high-contrast-4-progress.png.
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
h_begin "$@"
[[ $# -ge 5 ]] || h_fail "usage: $0 DRIVER INSTALLER IMAGE WORK HELPER"
HELPER=$(realpath "$5")

# helper COMMAND - runs the helper; its lines go to $H_DIR/observed.
helper() { h_wine_output "$H_DIR/observed" "$HELPER" "$1" || { cat "$H_DIR/observed"; h_fail "helper $1"; }; }

# list_colours TEXT - the details list on the Progress page, once installed, read from the screen.
list_colours() {
  walk_default
  drive "${WALK[@]}" click 5 wait-focus 1019 sleep 500 control-rect 1019
  local x y w h
  read -r _ _ x y w h < <(grep '^control-rect' "$H_DIR/observed")
  session_crop "$H_DIR/list.png" "$x" "$y" "$w" "$h" || h_fail "no screenshot"
  python3 "$H_HELPER" colours "$H_DIR/list.png" "$1" >"$H_DIR/observed"
}

h_log "Wine does not hold SPI_SETHIGHCONTRAST (a check that fails once it does)"
helper held
echo "held: 0" | expect_lines

h_log "default colours: green on dark green"
h_start "$H_INSTALLER"
list_colours "#06b025"
printf '%s\n' "background: #022609" "text #06b025: present" | expect_lines
drive click 1 wait-exit
h_installer_exit

h_log "high contrast: the theme's black window and white text"
h_start "$HELPER" run "$H_INSTALLER"
list_colours "#ffffff"
printf '%s\n' "background: #000000" "text #ffffff: present" | expect_lines
if [[ -n ${TEVORLYN_HC_SHOT:-} ]]; then
  mkdir -p "$TEVORLYN_HC_SHOT"
  session_frame_shot "$TEVORLYN_HC_SHOT/high-contrast-4-progress.png" || h_fail "no screenshot"
  h_log "saved $TEVORLYN_HC_SHOT/high-contrast-4-progress.png"
fi
drive click 1 wait-exit
h_installer_exit
