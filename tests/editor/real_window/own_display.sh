#!/usr/bin/env bash
# Runs a command on an X server of its own and prints what it prints; exits with its status.
# Usage: own_display.sh SCREEN COMMAND [ARGUMENT...]   (SCREEN as "1600x1000x24")
#
# The server picks a free display itself (-displayfd): xvfb-run's numbering looks for a free
# lock file first, and suites started together could end up on one display, where one
# editor's client met another's server and could not connect.
set -u
screen="$1"
shift

dir=$(mktemp -d -t orvanth-display.XXXXXX)
xvfb=""
clean_up() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap clean_up EXIT

# The server takes every cookie of its file whatever display it names; the client looks
# its display up, so its file gets the same cookie once the number is known.
# xauth warns when a file is missing, so both exist (empty) before it writes them.
cookie=$(mcookie)
touch "$dir/server" "$dir/client"
xauth -q -f "$dir/server" add :0 . "$cookie"
export XAUTHORITY="$dir/client"

# Starts a server and waits for its number; false when it gave none.
start_server() {
    : > "$dir/display"
    # Without -noreset the server starts over each time its last client leaves, and a
    # client connecting meanwhile cannot reach it (the probe below is such a client).
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$dir/server" 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 300); do
        [ -s "$dir/display" ] && break
        if ! kill -0 "$xvfb" 2>/dev/null; then
            echo "own_display.sh: Xvfb did not start:"
            cat "$dir/xvfb.log"
            return 1
        fi
        sleep 0.1
    done
    display=$(tr -d '[:space:]' < "$dir/display")
    if [ -z "$display" ]; then
        echo "own_display.sh: Xvfb gave no display in 30 s"
        return 1
    fi
    xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
}

# A server that took a number another one was just leaving can lose its socket to that
# one's clean-up: one that does not answer is replaced.
for attempt in 1 2 3; do
    start_server || exit 1
    DISPLAY=":$display" timeout 10 xdotool getdisplaygeometry > /dev/null 2>&1 && break
    if [ "$attempt" = 3 ]; then
        echo "own_display.sh: no server on :$display answers"
        exit 1
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
done
DISPLAY=":$display" "$@"
status=$?
exit "$status"
