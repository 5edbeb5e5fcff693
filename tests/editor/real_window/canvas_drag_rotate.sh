#!/usr/bin/env bash
# Opens SCRATCH/box.rawr, a document holding one red square in a group, selects the group with a click,
# drags it by its transform box's position handle, turns it with the rotation handle,
# saves a copy, undoes once and saves again, all with real X input.
# Usage: canvas_drag_rotate.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "BOX x0 y0 x1 y1" (the square on screen) and "MOVED dx dy" (pointer travel).
source "$(dirname "$0")/script_start.sh"
document="$scratch/box.rawr"

source "$(dirname "$0")/screen_helpers.sh"

open_document
shot "01-opened"
red_square
xc=$(( (x0 + x1) / 2 ))
yc=$(( (y0 + y1) / 2 ))
half=$(( (x1 - x0) / 2 ))

xdotool mousemove "$xc" "$yc" click 1
sleep 0.5
shot "02-selected"

# The position handle stands 48 pixels left of the box's left edge.
dx=120
dy=60
drag $(( x0 - 48 )) "$yc" $(( x0 - 48 + dx )) $(( yc + dy ))
echo "MOVED $dx $dy"
shot "03-moved"

# The rotation handle stands 48 pixels above the top edge. The box turns by the angle the
# pointer sweeps about the anchor (the square's centre), so a drag in many small moves
# to a point level with the anchor on its right is a quarter turn; a turn that added up
# the steps as seen from anywhere else would overshoot it.
drag $(( xc + dx )) $(( y0 + dy - 48 )) $(( xc + dx + half + 48 )) $(( yc + dy )) 20
shot "04-rotated"

stamp=$(stat -c %Y.%s "$document")
sleep 1.1
xdotool key ctrl+s
saved_after "$document" "$stamp" || fail "ctrl+s did not save the turned square"
sleep 0.5
cp "$document" "$scratch/rotated.rawr"

xdotool key ctrl+z
sleep 0.5
shot "05-undone"
stamp=$(stat -c %Y.%s "$document")
sleep 1.1
xdotool key ctrl+s
saved_after "$document" "$stamp" || fail "ctrl+s did not save after the undo"
echo "SAVED"

quit_editor
