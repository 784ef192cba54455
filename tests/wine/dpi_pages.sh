#!/usr/bin/env bash
# The four wizard pages at the scalings people use: 100 %, 150 % and 200 % (96, 144 and 192
# DPI). At each one the installer draws its frame at that DPI, every control lies inside its
# page and every text fits its control at the dialogs' font (the driver's "layout"), on each page
# and on the last one both before and after "Show Details". Each scaling is one run of the
# installer to its end, Close and exit code 0.
#
# With TEVORLYN_DPI_SHOTS=DIR it also saves each page's picture as
# DIR/dpi-PERCENT-N-PAGE.png (the README's are in docs/).
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=expect.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
# The frame at 200 % is larger than a 1024 x 768 screen.
H_SCREEN=1920x1200x24
h_begin "$@"

SHOTS=${TEVORLYN_DPI_SHOTS:-}
[[ -z $SHOTS ]] || mkdir -p "$SHOTS"

# shot PERCENT NAME - the frame's client area, as scripts/run.sh takes it.
shot() {
  [[ -n $SHOTS ]] || return 0
  local file="$SHOTS/dpi-$1-$2.png"
  session_frame_shot "$file" || h_fail "no screenshot $file"
  h_log "screenshot $file"
}

# dpi_page N - page N of the default walk at this scaling: drawn at its DPI (the first page says
# which), laid out, and on the last page again once the details show.
dpi_page() {
  local name=${WALK_PAGES[$1 - 1]} extra=(layout) expected
  case $1 in
    1) extra=(dpi layout)
       expected=("page: $X_LICENCE" "dpi: $dpi" "layout: ok") ;;
    2) expected=("page: $X_COMPONENTS" "layout: ok") ;;
    3) expected=("page: $X_DESTINATION" "layout: ok") ;;
    4) extra=(layout click 5 visible 1019 layout)
       expected=("text 1003: $X_DONE" "layout: ok" "visible 1019: 1" "layout: ok") ;;
  esac
  h_log "$percent %: $name page"
  drive "${WALK_STEP[@]}" "${extra[@]}"
  printf '%s\n' "${expected[@]}" | expect_lines
  shot "$percent" "$1-$name"
}

# Wine's programs take the user's LogPixels setting as their DPI. A program started in the same
# Wine session as the change can keep the previous value (the driver measured at 144 beside an
# installer drawn at 192), so the session of the previous run ends first, and the one that makes
# the change too.
set_dpi() {
  wine_stop_server 30
  h_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    h_fail "could not set LogPixels to $1"
  wine_stop_server 30
}

for dpi in 96 144 192; do
  percent=$((dpi * 100 / 96))
  set_dpi "$dpi"
  h_start "$H_INSTALLER"
  walk_pages dpi_page
  drive click 1 wait-exit
  echo "exit: window closed" | expect_lines
  h_installer_exit
done
