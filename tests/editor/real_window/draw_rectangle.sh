#!/usr/bin/env bash
# Opens SCRATCH/marker.rawr, a document holding one red square that shows where the
# canvas puts the composition, chooses the rectangle tool with its shortcut, drags a
# rectangle with real pointer input and saves with Ctrl+S.
# Usage: draw_rectangle.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "BOX x0 y0 x1 y1" (the red square on screen) and "DRAGGED x0 y0 x1 y1" (the drag).
source "$(dirname "$0")/script_start.sh"
document="$scratch/marker.rawr"

source "$(dirname "$0")/screen_helpers.sh"

open_and_find_square
side=$(( x1 - x0 + 1 ))

xdotool key F4
sleep 0.5
shot "02-rectangle-tool"

# From one side of the square to the right of it and down: empty canvas all the way.
from_x=$(( x1 + side ))
from_y=$(( y0 + side / 2 ))
to_x=$(( from_x + side * 3 / 2 ))
to_y=$(( from_y + side ))
drag "$from_x" "$from_y" "$to_x" "$to_y"
echo "DRAGGED $from_x $from_y $to_x $to_y"
shot "03-drawn"

save_with_ctrl_s "ctrl+s did not save the rectangle"
echo "SAVED"

quit_editor
