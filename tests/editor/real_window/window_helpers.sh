# Sourced by the real-window scripts after $orvanth, $scratch and $shots are set:
# starting the editor, screenshots, failing with one, and waiting for windows by title.
# $pid is the editor's process, $window its main window.

helpers_dir="$(dirname "${BASH_SOURCE[0]}")"

# The editor's own output goes with the failure: a crash on start leaves nothing else behind.
fail() {
    echo "FAIL: $*"
    shot "failure"
    kill "$pid" 2>/dev/null
    if [ -s "$scratch/orvanth.log" ]; then
        echo "--- the editor's output (last 80 lines):"
        tail -n 80 "$scratch/orvanth.log"
    fi
    exit 1
}
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$shots/$1.png" 2>/dev/null; }

# $1 with the characters that mean something in a title pattern escaped.
title_pattern() { printf '%s' "$1" | sed 's/[.[\*^$/]/\\&/g'; }

# Waits up to about 60 s for a visible window whose title matches the pattern $1; prints its id.
wait_window_matching() {
    for _ in $(seq 1 300); do
        local found
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then echo "$found"; return 0; fi
        sleep 0.2
    done
    return 1
}

# Waits up to about 60 s for a window whose title is exactly $1; prints its id.
wait_window() { wait_window_matching "^$(title_pattern "$1")\$"; }

# Waits up to about 60 s until no visible window has the title $1.
wait_window_gone() {
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name "^$(title_pattern "$1")\$" >/dev/null 2>&1 || return 0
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

# Installs the plugin folder $1 in the scratch home, enables it by its folder's name and
# starts the editor; Qt's own file dialog is used, so xdotool can drive it.
start_editor_with_plugin() {
    local data="$XDG_DATA_HOME/orvanth/orvanth"
    mkdir -p "$data/plugins"
    cp -r "$1" "$data/plugins/"
    # Added to the settings scratch_home.sh began, which keep the start-up dialog off.
    printf '[open_save]\nnative_dialog=false\n[plugins]\nenabled=%s\n' "$(basename "$1")" >> "$data/settings.ini"
    # The interpreter keeps what it allocated until the editor ends.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    start_editor
}

# Starts the editor with a new document and waits for its window, focused.
start_editor() {
    "$orvanth" > "$scratch/orvanth.log" 2>&1 &
    pid=$!
    window=$(wait_window "New Animation") || fail "the window did not open"
    xdotool windowfocus --sync "$window" 2>/dev/null
    # Every dock must be on the 1600x1000 screen.
    local WINDOW WIDTH HEIGHT X Y SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -le 1600 ] && [ "$HEIGHT" -le 1000 ] || fail "the window (${WIDTH}x${HEIGHT}) is larger than the screen"
    shot "00-window-on-screen"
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

# Waits up to about 60 s for a visible window whose title contains $1; prints its id.
wait_window_containing() { wait_window_matching "$(title_pattern "$1")"; }

# Presses the left button at ($1, $2), moves to ($3, $4) in $5 steps (10 by default)
# and releases it.
drag() {
    local steps="${5:-10}"
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    for i in $(seq 1 "$steps"); do
        xdotool mousemove $(( $1 + ($3 - $1) * i / steps )) $(( $2 + ($4 - $2) * i / steps ))
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}

# Drags in pixels of the window $window from ($1, $2) to ($3, $4).
drag_in_window() {
    local X Y WINDOW WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    drag $(( X + $1 )) $(( Y + $2 )) $(( X + $3 )) $(( Y + $4 ))
}

# Clicks at pixel ($1, $2) of the window $window.
click_in_window() {
    local X Y WINDOW WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1
}

# Types the path $1 into the "Save file" dialog that is opening and waits up to 20 s
# for the file; $2 is the failure message when no dialog opens.
save_in_file_dialog() {
    wait_window "Save file" > /dev/null || fail "$2"
    sleep 0.5
    xdotool type --delay 15 "$1"
    xdotool key Return
    for _ in $(seq 1 100); do [ -f "$1" ] && return 0; sleep 0.2; done
    fail "$1 was not written"
}

# Runs screen_probe.py with its command and arguments $@ on the last screen_ppm.
screen_probe() { ppm_probe "$scratch/screen.ppm" "$@"; }

# Runs screen_probe.py on the picture $1 with its command and arguments ${@:2}.
ppm_probe() { python3 "$helpers_dir/screen_probe.py" "$@"; }

# The bounding box of the pure red square on screen, as "x0 y0 x1 y1".
red_box() { screen_ppm && screen_probe red-box; }

# The modification stamp of the file $1, for saved_after.
file_stamp() { stat -c %Y.%s "$1" 2>/dev/null; }

# Waits up to about 20 s until the file $1 no longer has the stamp $2.
saved_after() {
    local path="$1" stamp="$2"
    for _ in $(seq 1 100); do
        [ "$(file_stamp "$path")" != "$stamp" ] && return 0
        sleep 0.2
    done
    return 1
}

# Saves $document with Ctrl+S and waits for the file; $1 is the failure message.
save_with_ctrl_s() {
    local stamp
    stamp=$(file_stamp "$document")
    # The stamp has whole seconds: a save in the same second as the last would not show.
    sleep 1.1
    xdotool key ctrl+s
    saved_after "$document" "$stamp" || fail "$1"
    sleep 0.5
}

# In the timeline's property tree, clicks the composition's row (open) at $1 $2, steps to its
# first child, finds the child named $3 by typing it (typing searches the clicked column) and
# opens its row with "+".
open_child_row() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3
    xdotool key Down
    xdotool type --delay 50 "$3"
    sleep 0.3
    xdotool key plus
    sleep 0.5
}

# Writes the whole screen to $scratch/screen.ppm.
screen_ppm() {
    ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 -f image2 \
        -vcodec ppm "$scratch/screen.ppm" 2>/dev/null
}

# Starts the editor on the document $1 ($document by default) and waits for its window,
# focused, with its docks given their sizes.
open_document() {
    local path="${1:-$document}"
    "$orvanth" "$path" > "$scratch/orvanth.log" 2>&1 &
    pid=$!
    window=$(wait_window_containing "$(basename "$path")") || fail "the window did not open"
    xdotool windowfocus --sync "$window" 2>/dev/null
    # The first fit waits for the docks to take their sizes.
    sleep 2
}
