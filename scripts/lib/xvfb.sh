# shellcheck shell=bash
# xvfb.sh - a private X display for Wine when there is no screen: scripts/run.sh and the
# end-to-end scenarios under Wine start it the same way. Sourced, never run.

# xvfb_start DIR [SCREEN] - starts Xvfb on a display number it picks itself (so parallel runs
# never collide), with its log in DIR/xvfb.log; sets XVFB_PID and exports DISPLAY. SCREEN is
# Xvfb's WxHxDEPTH, 1024x768x24 unless given. Returns 1 with the reason printed when it cannot.
xvfb_start() {
    local dir=$1 screen=${2:-1024x768x24} tries=0
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    while [[ ! -s $dir/display ]]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
            return 1
        fi
        if ((++tries >= 100)); then
            echo "Xvfb gave no display number" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$dir/display")"
    export DISPLAY
}
