#!/usr/bin/env bash
# Opens SCRATCH/box.rawr (a red square in a group named "Box" with a red group colour) with the
# wide layout stored, prints the window's size, opens the group's row in the
# timeline's property tree so its values show, then opens Edit > Font Style... and
# prints the dialog's size and place, all with real X input.
# Usage: wide_timeline.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "GEOMETRY width height", "TREE x y", "FONT x y width height" and "CLOSED status".
source "$(dirname "$0")/script_start.sh"
document="$scratch/box.rawr"

open_document "$document"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "GEOMETRY $WIDTH $HEIGHT"
shot "01-wide"

# The property tree: its first row is the composition, open. Down steps to its first
# child, typing finds the group and "+" opens its row, and so on for its transform.
frame_box() { screen_ppm && screen_probe frame-box; }
read -r fx ftop _ <<< "$(frame_box)" || fail "no current frame in the timeline header"
row_height=24
# The Name column (typing searches the clicked column) starts past the narrow swatch
# and toggle columns, about 250 pixels left of the first frame.
tree_x=$(( fx - 250 ))
echo "TREE $tree_x $ftop"
open_child_row "$tree_x" $(( ftop + row_height + row_height / 2 )) "Box"
# Then its transform, whose anchor point, position and scale are points.
xdotool key Down
xdotool type --delay 50 "transform"
sleep 0.3
xdotool key plus
sleep 1
shot "02-tree-values"

xdotool key alt+e
sleep 0.5
xdotool key f
dialog=$(wait_window "Font Style") || fail "Edit > Font Style... showed no dialog"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$dialog")"
echo "FONT $X $Y $WIDTH $HEIGHT"
shot "03-font-style"
xdotool key Escape
wait_window_gone "Font Style" || fail "Escape left the font style dialog open"

quit_editor
