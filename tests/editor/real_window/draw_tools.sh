#!/usr/bin/env bash
# Drags a rectangle with the rectangle tool, draws a closed three-node path with the
# Bezier pen and types a text with the text tool, each tool chosen by its shortcut,
# then saves with Ctrl+S, all with real X input.
# Usage: draw_tools.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "RECT x0 y0 x1 y1", "NODES x0 y0 x1 y1 x2 y2" and "TEXT x y": where the drag
# and the clicks fell, in window pixels.
source "$(dirname "$0")/script_start.sh"

# Moves to ($1, $2) in the window, lets the tool see the hover, then clicks there.
click_at() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

start_editor

xdotool key --window "$window" F4
sleep 0.5
xdotool mousemove --window "$window" 380 560
sleep 0.2
xdotool mousedown 1
for i in $(seq 1 10); do
    xdotool mousemove --window "$window" $(( 380 + 10 * i )) $(( 560 + 6 * i ))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
echo "RECT 380 560 480 620"
shot "00-rectangle"

xdotool key --window "$window" F3
sleep 0.5
click_at 600 250
click_at 800 260
click_at 700 420
shot "01-pen-three-nodes"
# Back on the first node: the release there closes the path.
click_at 601 251
echo "NODES 600 250 800 260 700 420"
shot "02-pen-closed"

xdotool key --window "$window" F8
sleep 0.5
click_at 640 520
xdotool type --delay 40 "Hi"
sleep 0.3
shot "03-text-typed"
xdotool key Escape
sleep 0.5
echo "TEXT 640 520"
shot "04-text-committed"

xdotool key ctrl+s
save_in_file_dialog "$scratch/drawn.rawr" "ctrl+s showed no file dialog"
echo "SAVED"
shot "05-saved"

quit_editor
