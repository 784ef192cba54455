#!/usr/bin/env bash
# The main job: installs what is missing, builds the installer and its 64-bit twin, and runs the
# release, the 32-bit installer that ships, under Wine in the project's 64-bit prefix
# (build/wineprefix), as 64-bit Windows runs it. Only where this machine cannot run 32-bit
# programs does it run the twin instead, and says so.
#
# With a reachable display ($DISPLAY) the installer is started for you to use, and the script
# waits for it. Without one, it runs on a private Xvfb display and the driver walks the wizard
# unattended (licence, components, destination, Install, Close), saving a screenshot of each
# page in build/screenshots/. Either way it ends by listing what was installed, as the parity
# test lists it (scripts/lib/installation.sh): the files, the installer's registry keys and the
# Start Menu links.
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
# shellcheck source=lib/session.sh
source "$root/scripts/lib/session.sh"
# shellcheck source=lib/installation.sh
source "$root/scripts/lib/installation.sh"

installer=$root/build/win32/TevorlynSetup.exe
# The bits of the installer run: where it installs, and the registry view of its own keys.
view=32
missing=$(wine_32bit_missing)
if [[ -n $missing ]]; then
  echo "== this machine cannot run the 32-bit release ($missing); running the 64-bit twin instead"
  installer=$root/build/win64/TevorlynSetup.exe
  view=64
fi
shots=$root/build/screenshots
export WINEPREFIX=$root/build/wineprefix
SESSION_DIR=$(mktemp -d)
SESSION_DRIVER=$root/build/win64/wine_driver.exe

# Ends what this script started, by process id (scripts/lib/session.sh).
cleanup() {
  local status=$?
  session_end
  exit "$status"
}
trap cleanup EXIT

display_reachable() {
  [[ -n ${DISPLAY:-} ]] && timeout 10 xwininfo -root >/dev/null 2>&1
}

# drive CMD... - runs the driver and prints its lines.
drive() {
  session_drive "$SESSION_DIR/observed" "$@" || die "the driver failed: $*"
  cat "$SESSION_DIR/observed"
}

# screenshot NAME: the frame's client area.
screenshot() {
  session_frame_shot "$shots/$1.png" || die "no screenshot $shots/$1.png"
  echo "screenshot: $shots/$1.png"
}

# One page of the default walk, with a screenshot once it shows: the licence with its focus, the
# destination with its texts printed, the progress page with the details shown.
walk_wizard_page() {
  local extra=()
  case $1 in
    1) extra=(wait-focus 1) ;;
    3) extra=(text 1005 text 1018 text 1017) ;;
    4) extra=(progress click 5) ;;
  esac
  drive "${WALK_STEP[@]}" "${extra[@]}"
  screenshot "$1-${WALK_PAGES[$1 - 1]}"
}

walk_wizard() {
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  log "walking the wizard on the virtual display $DISPLAY"
  walk_pages walk_wizard_page
  drive click 1 wait-exit
}

# Waits for the installer and reports its exit code (always 0 by design).
installer_exit() {
  local status=0
  wait "$SESSION_PID" || status=$?
  SESSION_PID=
  echo "installer exit code: $status"
  return "$status"
}

show_installed() {
  local folder
  folder=$(installed_folder "$view")
  log "what was installed: the files in $folder and the Start Menu folder, the installer's own key and uninstall entry in the $view-bit view, the shared file types and verbs, the links (read with lnkinfo)"
  installed_listing "$folder" "$view"
  local listed="$SESSION_DIR/listing" line secs
  session_drive "$listed" "${LISTING[@]}" || die "the driver could not list the installation"
  # The listing gives last-write times as FILETIME (100 ns units since 1601), as the parity
  # check compares them; a person reads them as dates.
  while IFS= read -r line; do
    if [[ $line =~ ^(.*last\ write\ )([0-9]+)$ ]]; then
      secs=$((BASH_REMATCH[2] / 10000000 - 11644473600))
      line="${BASH_REMATCH[1]}$(date -u -d "@$secs" '+%Y-%m-%d %H:%M:%S UTC')"
    fi
    printf '%s\n' "$line"
  done <"$listed"
  installed_links "$WINEPREFIX/drive_c"
}

# Make the prefix now, and let a server left from an earlier run go: a new one must start on
# the display chosen below.
scripts/wine-run.sh --version >/dev/null
wine_stop_server 60

if display_reachable; then
  log "starting the installer on $DISPLAY; the script goes on when it ends"
  session_start - "$installer"
  installer_exit
else
  session_start_xvfb
  session_start "$SESSION_DIR/installer.log" "$installer"
  walk_wizard
  installer_exit
fi
show_installed
