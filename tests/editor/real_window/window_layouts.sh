#!/usr/bin/env bash
# Starts the editor on a screen of its own size with the settings the test wrote, prints
# the window's size and the layout the menu shows, optionally changes the arrangement
# (the window's size and one dock shown or hidden from View > Views), and quits with Ctrl+Q,
# which saves the window's state.
# Usage: window_layouts.sh ORVANTH SCRATCH SCREENSHOTS NAME [change]; run under own_display.sh.
# Prints "GEOMETRY width height" after the start and "CLOSED status" after quitting.
source "$(dirname "$0")/script_start.sh"
name="$4"
change="${5:-}"

# The screen is not 1600x1000 here: screenshots take the whole of it.
screen_size=$(xdotool getdisplaygeometry | tr ' ' x)
shot() { ffmpeg -loglevel error -y -f x11grab -video_size "${screen_size:-1600x1000}" -i "$DISPLAY" -frames:v 1 "$shots/$1.png" 2>/dev/null; }

"$orvanth" > "$scratch/orvanth.log" 2>&1 &
pid=$!
window=$(wait_window "New Animation") || fail "the window did not open"
xdotool windowfocus --sync "$window" 2>/dev/null
# The docks take their sizes on the first passes of the event loop.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "GEOMETRY $WIDTH $HEIGHT"
shot "$name-started"

if [ "$change" = "change" ]; then
    xdotool windowsize --sync "$window" 1200 800 2>/dev/null || xdotool windowsize "$window" 1200 800
    sleep 1
    # View > Views lists a toggle for every dock: the first one changes its visibility.
    xdotool key alt+v
    sleep 0.5
    xdotool key v
    sleep 0.5
    shot "$name-views-menu"
    xdotool key Down Return
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "CHANGED $WIDTH $HEIGHT"
    shot "$name-changed"
fi

quit_editor
