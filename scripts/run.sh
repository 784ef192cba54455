#!/usr/bin/env bash
# The main job: installs what is missing, builds the installer and its 64-bit twin, and runs the
# release, the 32-bit installer that ships, under Wine in the project's 64-bit prefix
# (build/wineprefix), as 64-bit Windows runs it. Only where this machine cannot run 32-bit
# programs does it run the twin instead, and says so.
#
# With a reachable display ($DISPLAY) the installer is started for you to use, and the script
# waits for it. Without one, it runs on a private Xvfb display and the driver walks the wizard
# unattended (licence, components, destination, Install, Close), saving a screenshot of each
# page in build/screenshots/. Either way it ends by listing what was installed: the files, the
# Start Menu links and the installer's registry keys.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=lib/common.sh
source "$root/scripts/lib/common.sh"
report_failures run
bash scripts/setup.sh
bash scripts/build.sh
file build/win32/TevorlynSetup.exe build/win64/TevorlynSetup.exe
# shellcheck source=lib/wine.sh
source "$root/scripts/lib/wine.sh"
# shellcheck source=lib/xvfb.sh
source "$root/scripts/lib/xvfb.sh"

installer=$root/build/win32/TevorlynSetup.exe
# Where a 32-bit program on 64-bit Windows installs, and the registry view of its own keys.
program_files="Program Files (x86)"
view=32
missing=$(wine_32bit_missing)
if [[ -n $missing ]]; then
  echo "== this machine cannot run the 32-bit release ($missing); running the 64-bit twin instead"
  installer=$root/build/win64/TevorlynSetup.exe
  program_files="Program Files"
  view=64
fi
driver=$root/build/win64/wine_driver.exe
shots=$root/build/screenshots
export WINEPREFIX=$root/build/wineprefix
DONE="Installation completed successfully."

installer_pid=
xvfb_pid=
work=

log() { printf '== %s\n' "$*"; }

# Ends what this script started, by process id.
cleanup() {
  local status=$?
  if [[ -n $installer_pid ]] && kill -0 "$installer_pid" 2>/dev/null; then
    kill "$installer_pid" 2>/dev/null || true
    wait "$installer_pid" 2>/dev/null || true
  fi
  if [[ -n $xvfb_pid ]]; then
    # The prefix's server keeps the display open until its last program has gone.
    wine_stop_server 30
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [[ -z $work ]] || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

display_reachable() {
  [[ -n ${DISPLAY:-} ]] && timeout 10 xwininfo -root >/dev/null 2>&1
}

start_xvfb() {
  work=$(mktemp -d)
  xvfb_start "$work"
  xvfb_pid=$XVFB_PID
}

drive() { scripts/wine-run.sh "$driver" "$@"; }

# screenshot NAME: the frame's client area (no window manager draws a caption here).
screenshot() {
  local rect x y w h
  # Painting follows the page switch; give it a moment before the picture is taken.
  rect=$(drive sleep 500 rect)
  read -r _ x y w h <<<"$rect"
  import -window root -display "$DISPLAY" -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1.png"
  echo "screenshot: $shots/$1.png"
}

walk_wizard() {
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  log "walking the wizard on the virtual display $DISPLAY"
  drive wait-page "Please review" wait-focus 1
  screenshot 1-licence
  drive click 1 wait-page "Check the components"
  screenshot 2-components
  drive click 1 wait-page "Setup will install" text 1005 text 1018 text 1017
  screenshot 3-destination
  drive click 1 wait-text 1003 "$DONE" progress click 5
  screenshot 4-progress
  drive click 1 wait-exit
}

# Waits for the installer and reports its exit code (always 0 by design).
installer_exit() {
  local status=0
  wait "$installer_pid" || status=$?
  installer_pid=
  echo "installer exit code: $status"
  return "$status"
}

show_installed() {
  local folder="$WINEPREFIX/drive_c/$program_files/Tevorlyn"
  local links="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tevorlyn"
  log "files in C:\\$program_files\\Tevorlyn ($folder)"
  if [[ -d $folder ]]; then
    TZ=UTC find "$folder" -maxdepth 1 -type f -printf '  %f  %s bytes  %TY-%Tm-%Td %TH:%TM UTC\n' | LC_ALL=C sort
  else
    echo "  (none)"
  fi
  log "Start Menu links ($links)"
  if [[ -d $links ]]; then
    local link
    for link in "$links"/*.lnk; do
      printf '  %s -> %s\n' "$(basename "$link")" \
        "$(lnkinfo "$link" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p')"
    done
  else
    echo "  (none)"
  fi
  log "registry: the installer's own key and uninstall entry in the $view-bit view, the classes (shared)"
  local key values
  # The installer's own key, the uninstall entry, the three file types and the MicroChime verb.
  local classes='HKLM\Software\Classes'
  for key in 'HKLM\Software\Tevorlyn' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tevorlyn' \
             "$classes\.qtxt" "$classes\QuietQuill.Document" "$classes\.qzv" "$classes\LockQZV.File" \
             "$classes\.fro" "$classes\Frostbin.File" "$classes\Directory\shell\MicroChime" \
             "$classes\SystemFileAssociations\audio\shell\MicroChime"; do
    # The classes are one key for both views, stored where the 64-bit view shows them.
    local key_view=64
    [[ $key == "$classes"* ]] || key_view=$view
    if values=$(scripts/wine-run.sh reg query "$key" /s "/reg:$key_view" 2>/dev/null); then
      tr -d '\r' <<<"$values" | sed '/^$/d; s/^/  /'
    else
      echo "  $key: (none)"
    fi
  done
}

# Make the prefix now, and let a server left from an earlier run go: a new one must start on
# the display chosen below.
scripts/wine-run.sh --version >/dev/null
wine_stop_server 60

if display_reachable; then
  log "starting the installer on $DISPLAY; the script goes on when it ends"
  scripts/wine-run.sh "$installer" &
  installer_pid=$!
  installer_exit
else
  start_xvfb
  scripts/wine-run.sh "$installer" >"$work/installer.log" 2>&1 &
  installer_pid=$!
  walk_wizard
  installer_exit
fi
show_installed
