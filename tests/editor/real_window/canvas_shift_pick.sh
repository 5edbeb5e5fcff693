#!/usr/bin/env bash
# Opens SCRATCH/pick.rawr (the red square two groups deep among the grid of grey squares).
# With real X input it clicks the red square, Shift-clicks the grey square at GREY_X GREY_Y,
# which adds it to the selection, and Shift-clicks the red square again, which takes it out;
# then it presses Delete once and saves with Ctrl+S. Only the grey square should go.
# Usage: canvas_shift_pick.sh ORVANTH SCRATCH SCREENSHOTS GREY_X GREY_Y; run under
# own_display.sh. The point is in composition units; the red square's centre is at (256, 256)
# and it is 80 units wide. Prints "BOX x0 y0 x1 y1", "KEPT r g b" and "SAVED".
source "$(dirname "$0")/script_start.sh"
grey_x="$4"
grey_y="$5"
document="$scratch/pick.rawr"

source "$(dirname "$0")/screen_helpers.sh"

open_document
shot "01-opened"
red_square

# Inside the red square, clear of its box's handles.
rx=$(( (3 * x0 + x1) / 4 ))
ry=$(( (3 * y0 + y1) / 4 ))
read -r gx gy <<< "$(on_screen "$grey_x" "$grey_y")"

xdotool mousemove "$rx" "$ry" click 1
sleep 0.5
xdotool mousemove "$gx" "$gy" keydown shift click 1 keyup shift
sleep 0.5
shot "02-red-and-grey-selected"
xdotool mousemove "$rx" "$ry" keydown shift click 1 keyup shift
sleep 0.5
shot "03-red-taken-out"
# Away from both, so the pointer hides neither.
xdotool mousemove 5 5
xdotool key Delete
# The square's transform box covers its centre with handles: first wait until the box is
# gone (its outlines, handles and the line up to the rotation handle are darker than the
# checkerboard and the grey squares), then until the square itself is.
wait_box_lighter $(( gx - 30 )) $(( gy - 50 )) $(( gx + 30 )) $(( gy + 30 )) 150 ||
    fail "the grey square's transform box stayed on the canvas after Delete"
wait_pixel_not "$gx" "$gy" 160 160 164 10 || fail "the grey square stayed on the canvas after Delete"
shot "04-grey-deleted"
screen_ppm
echo "KEPT $(screen_probe pixel "$rx" "$ry")"

save_with_ctrl_s "ctrl+s did not save after the deletion"
echo "SAVED"

quit_editor
