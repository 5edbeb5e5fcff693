#!/usr/bin/env bash
# In a new document: draws two rectangles with the rectangle tool, selects both with a
# rubber band of the select tool, aligns them left through the Object menu, groups them
# with Ctrl+G, copies and pastes the group, precomposes the copy through the Layers
# menu, undoes twice and saves with Ctrl+S as SCRATCH/two.rawr, all with real X input.
# Usage: two_rects_edit.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "FIRST x0 y0 x1 y1" and "SECOND x0 y0 x1 y1": the two drags, in window pixels.
source "$(dirname "$0")/script_start.sh"
document="$scratch/two.rawr"

start_editor

xdotool key --window "$window" F4
sleep 0.5
drag_in_window 380 260 500 340
echo "FIRST 380 260 500 340"
drag_in_window 560 400 620 460
echo "SECOND 560 400 620 460"
shot "01-drawn"

# The select tool, then a band from empty canvas around both.
xdotool key --window "$window" F1
sleep 0.5
drag_in_window 340 220 660 500 15
shot "02-both-selected"

# Object > Align and Distribute > Left: the reference entries come first, then the outside-left one.
xdotool key alt+o
sleep 0.5
xdotool key a
sleep 0.5
xdotool key Down Down Down Down
sleep 0.3
shot "03-align-menu"
xdotool key Return
sleep 0.5
shot "04-aligned"

xdotool key ctrl+g
sleep 0.5
shot "05-grouped"
xdotool key ctrl+c
sleep 0.3
xdotool key ctrl+v
sleep 0.5
shot "06-pasted"

# Layers > Precompose Selection.
xdotool key alt+l
sleep 0.5
xdotool key p
sleep 1
shot "07-precomposed"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+z
sleep 0.5
# The properties dock must not go on showing the composition layer the undo took out.
shot "08-precompose-undone"
xdotool key ctrl+z
sleep 0.5
shot "09-undone-twice"

xdotool key ctrl+s
save_in_file_dialog "$document" "ctrl+s showed no file dialog"
echo "SAVED"
shot "10-saved"

quit_editor
