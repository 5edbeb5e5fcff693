# Sourced by the real-window scripts after scratch_home.sh: screenshots, waits for
# windows and failing with a last screenshot. They expect $shots, and $pid once the
# editor runs.

shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$shots/$1.png" 2>/dev/null; }

fail() { echo "FAIL: $*"; shot "failure"; kill "$pid" 2>/dev/null; exit 1; }

# Waits up to about 60 s for a visible window whose title contains $1; prints its id.
wait_window_containing() {
    for _ in $(seq 1 300); do
        local found
        found=$(xdotool search --onlyvisible --name "$(printf '%s' "$1" | sed 's/[.[\*^$/]/\\&/g')" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then echo "$found"; return 0; fi
        sleep 0.2
    done
    return 1
}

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
