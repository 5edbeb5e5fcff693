#!/usr/bin/env bash
# Opens SCRATCH/nodes.rawr: the red square that shows where the canvas puts the
# composition, beside a blue four-node path. With real X input it picks the path with the
# select tool, switches to the edit tool with F2, clicks one vertex of the path, presses
# Delete and saves with Ctrl+S.
# Usage: node_delete.sh ORVANTH SCRATCH SCREENSHOTS INSIDE_X INSIDE_Y VERTEX_X VERTEX_Y;
# run under own_display.sh. The points are in composition units: one inside the path, and
# the vertex to delete. Prints "BOX x0 y0 x1 y1", "VERTEX x y" (the click) and "SAVED".
source "$(dirname "$0")/script_start.sh"
inside_x="$4"
inside_y="$5"
vertex_x="$6"
vertex_y="$7"
document="$scratch/nodes.rawr"

source "$(dirname "$0")/screen_helpers.sh"

open_and_find_square

read -r ix iy <<< "$(on_screen "$inside_x" "$inside_y")"
xdotool mousemove "$ix" "$iy" click 1
sleep 0.5
shot "02-path-picked"

xdotool key F2
sleep 0.5
shot "03-edit-tool"

read -r vx vy <<< "$(on_screen "$vertex_x" "$vertex_y")"
# The tool finds what is under the pointer from its hover first.
xdotool mousemove "$vx" "$vy"
sleep 0.3
xdotool click 1
sleep 0.5
echo "VERTEX $vx $vy"
shot "04-vertex-selected"

xdotool key Delete
sleep 0.5
shot "05-vertex-deleted"

save_with_ctrl_s "ctrl+s did not save after the node was deleted"
echo "SAVED"
shot "06-saved"

quit_editor
