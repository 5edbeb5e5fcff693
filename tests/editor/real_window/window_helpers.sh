# Sourced by the real-window scripts after $shots is set: screenshots and waits for
# windows by their X title. fail() needs $pid, the editor's process.

fail() { echo "FAIL: $*"; shot "failure"; kill "$pid" 2>/dev/null; exit 1; }
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$shots/$1.png" 2>/dev/null; }

# Waits up to about 60 s for a window whose title is exactly $1; prints its id.
wait_window() {
    for _ in $(seq 1 300); do
        local found
        found=$(xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.[\*^$/]/\\&/g')\$" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then echo "$found"; return 0; fi
        sleep 0.2
    done
    return 1
}

# Qt's X title adds " — " and the application name to the window's own title.
wait_title() {
    for _ in $(seq 1 300); do
        local name
        name=$(xdotool getwindowname "$window" 2>/dev/null)
        [ "${name%% — *}" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# Ctrl+Q on the window, then waits for the editor to end; prints "CLOSED <exit code>".
quit_editor() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+q
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "ctrl+q did not close the window"
    fi
    wait "$pid"
    echo "CLOSED $?"
}
