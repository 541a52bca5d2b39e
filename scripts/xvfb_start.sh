# Starts Xvfb on a display it picks itself, for the checks and journeys that
# need one. Sourced; start_xvfb WORK_DIR GEOMETRY sets xvfb_pid and display
# (":N") and returns 0 once the server answers, else 1 with its log in
# WORK_DIR/xvfb.log. Two servers started at the same moment can pick the
# same free display, and the later one then stops at once ("server already
# running"): it is started again, a few times, on the display it picks then.
# The display counts as ours only while our own server still runs a moment
# after it answered: a server that named a display another one holds ends
# at once, and the other would answer for it only until its own user ends.
start_xvfb() {
    local dir=$1 geometry=$2 attempt
    xvfb_pid=""
    display=""
    for attempt in 1 2 3 4 5; do
        rm -f "$dir/display"
        Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        display=""
        for _ in $(seq 1 200); do
            if [ -s "$dir/display" ]; then
                display=":$(tr -d '[:space:]' <"$dir/display")"
                if DISPLAY=$display xwininfo -root >/dev/null 2>&1; then
                    sleep 0.3
                    kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=$display xwininfo -root >/dev/null 2>&1 && return 0
                    break
                fi
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        sleep "0.$((RANDOM % 5 + 1))"
    done
    display=""
    return 1
}
