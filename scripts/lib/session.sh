# shellcheck shell=bash
# session.sh - one sitting of Windows programs under Wine: the programs it starts, the private
# X display (Xvfb) it may start, the driver (tools/driver, built as wine_driver.exe) that acts
# on the wizard as a person would, screenshots, and the clean-up that ends all of it by process
# id. scripts/run.sh and the end-to-end scenarios under Wine hold their runs so.
# Needs wine.sh and xvfb.sh; sourced, never run.
#
# The caller sets SESSION_DIR (a folder of its own for scratch files, removed at the end),
# SESSION_DRIVER (the driver program) and WINEPREFIX, and calls session_end from its EXIT trap.

SESSION_DIR=
SESSION_DRIVER=
SESSION_PID=
SESSION_PIDS=()
SESSION_XVFB_PID=

# session_start_xvfb [SCREEN] - starts Xvfb in SESSION_DIR (see xvfb_start) and exports DISPLAY.
# shellcheck disable=SC2120 # the screen is optional
session_start_xvfb() {
    xvfb_start "$SESSION_DIR" "$@" || return 1
    SESSION_XVFB_PID=$XVFB_PID
}

# session_start LOG PROGRAM [ARGS] - starts a Windows program in the background, its output in
# LOG (with LOG "-", where this script's output goes); SESSION_PID is its process id, which
# session_end ends if it is still running then.
session_start() {
    local log=$1
    shift
    if [[ $log == - ]]; then
        wine_run "$@" &
    else
        wine_run "$@" >"$log" 2>&1 &
    fi
    SESSION_PID=$!
    SESSION_PIDS+=("$SESSION_PID")
}

# session_drive OUT CMD... - runs the driver with these commands, its lines in the file OUT.
# Into a file, never a pipe: a Wine service started along the way keeps the output open, and a
# pipe's reader would wait as long as that lives. When a command fails, prints what was observed
# and the driver's complaint, and returns 1.
session_drive() {
    local out=$1
    shift
    if ! wine_run "$SESSION_DRIVER" "$@" >"$out" 2>"$out.err"; then
        cat "$out" "$out.err"
        return 1
    fi
}

# session_crop FILE X Y W H - saves that rectangle of the screen as the picture FILE.
session_crop() {
    import -window root -display "$DISPLAY" -crop "${4}x${5}+${2}+${3}" +repage "$1"
}

# session_frame_shot FILE - a picture of the frame's client area (no window manager draws a
# caption on these displays).
session_frame_shot() {
    local x y w h
    # Painting follows the page switch; give it a moment before the picture is taken.
    session_drive "$SESSION_DIR/rect" sleep 500 rect || return 1
    read -r _ x y w h <"$SESSION_DIR/rect"
    session_crop "$1" "$x" "$y" "$w" "$h"
}

# session_end - ends what the session started, by process id: its programs, then the prefix's
# own wineserver (killed if it does not go by itself, so nothing of it can hold the display or a
# later run), then the X server; removes SESSION_DIR.
session_end() {
    local pid
    for pid in "${SESSION_PIDS[@]}"; do
        # Only a child of this shell still running: the number of one that ended and was waited
        # for may belong to another process by now.
        if [[ $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') == "$$" ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    SESSION_PIDS=()
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
        wine_stop_server 30
    fi
    if [[ -n $SESSION_XVFB_PID ]]; then
        kill "$SESSION_XVFB_PID" 2>/dev/null || true
        wait "$SESSION_XVFB_PID" 2>/dev/null || true
        SESSION_XVFB_PID=
    fi
    [[ -z $SESSION_DIR ]] || rm -rf "$SESSION_DIR"
}
