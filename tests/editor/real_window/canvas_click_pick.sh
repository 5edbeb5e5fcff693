#!/usr/bin/env bash
# Opens SCRATCH/pick.rawr: a red square two groups deep, among a grid of grey squares that
# each stand in a group of their own. With real X input it clicks an empty spot and presses
# Delete, clicks the red square and deletes what the click selected, clicks the grey square
# at the top right corner of the grid and deletes it too, then saves with Ctrl+S.
# Usage: canvas_click_pick.sh ORVANTH SCRATCH SCREENSHOTS EMPTY_X EMPTY_Y GREY_X GREY_Y;
# run under own_display.sh. The points are in composition units; the red square's centre is at
# (256, 256) and it is 80 units wide. Prints "BOX x0 y0 x1 y1" and "SAVED".
source "$(dirname "$0")/script_start.sh"
empty_x="$4"
empty_y="$5"
grey_x="$6"
grey_y="$7"
document="$scratch/pick.rawr"

source "$(dirname "$0")/screen_helpers.sh"

click_and_delete() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.5
    xdotool key Delete
    sleep 0.5
}

open_document
shot "01-opened"
red_square

read -r ex ey <<< "$(on_screen "$empty_x" "$empty_y")"
click_and_delete "$ex" "$ey"

xc=$(( (x0 + x1) / 2 ))
yc=$(( (y0 + y1) / 2 ))
xdotool mousemove "$xc" "$yc" click 1
sleep 0.5
shot "02-red-picked"
xdotool key Delete
sleep 0.5
# Inside the square, clear of its box's handles and of the pointer at its centre.
wait_pixel_not $(( (x0 + xc) / 2 )) $(( (y0 + yc) / 2 )) 255 0 0 35 || fail "the red square stayed on the canvas after Delete"
shot "03-red-deleted"

read -r gx gy <<< "$(on_screen "$grey_x" "$grey_y")"
xdotool mousemove "$gx" "$gy" click 1
sleep 0.5
shot "04-grey-picked"
xdotool key Delete
sleep 0.5

save_with_ctrl_s "ctrl+s did not save after the deletions"
shot "05-saved"
echo "SAVED"

quit_editor
