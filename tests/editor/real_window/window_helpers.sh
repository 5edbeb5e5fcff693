# Sourced by the real-window scripts after $orvanth, $scratch and $shots are set:
# starting the editor, screenshots, failing with one, and waiting for windows by title.
# $pid is the editor's process, $window its main window.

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

# Waits up to about 60 s until no visible window has the title $1.
wait_window_gone() {
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.[\*^$/]/\\&/g')\$" >/dev/null 2>&1 || return 0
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

# Starts the editor with a new document and waits for its window, focused.
start_editor() {
    "$orvanth" > "$scratch/orvanth.log" 2>&1 &
    pid=$!
    window=$(wait_window "New Animation") || fail "the window did not open"
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool mousemove --window "$window" 700 300 click 1
    sleep 1
}

# Quits with Ctrl+Q and prints "CLOSED" with the editor's exit status.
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
