#!/usr/bin/env bash
# Opens SCRATCH/box.rawr, a document holding one red rectangle named "Box", selects it
# with a click, adds position keyframes at frames 10 and 30 from the timeline's property
# menu, sets the first keyframe's easing to Ease in the easing dialog of the keyframe
# menu, plays and stops with Space and saves with Ctrl+S, all with real X input.
# Usage: timeline_keyframes.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
document="$scratch/box.rawr"

open_document "$document"
box=$(red_box) || fail "no red square on the canvas"
read -r x0 y0 x1 y1 <<< "$box"
xdotool mousemove $(( (x0 + x1) / 2 )) $(( (y0 + y1) / 2 )) click 1
sleep 0.5
shot "01-selected"

frame_box() { screen_ppm && screen_probe frame-box; }

read -r fx ftop fbottom <<< "$(frame_box)" || fail "no current frame in the timeline header"
echo "HEADER $fx $ftop $fbottom"
# The property tree lies left of the timeline, its rows level with the timeline's. Its
# Name column follows three narrow columns of swatches and toggles, its Value column
# stretches up to the timeline: a point 250 pixels left of the first frame lies on the
# names (typing searches the clicked column), one 50 pixels left on the values.
row_height=24
tree_x=$(( fx - 250 ))
value_x=$(( fx - 50 ))
rows_top=$(( ftop + row_height ))

# The first row is the composition, open: Down steps to its first child, and typing
# finds the rectangle among its children. "+" opens the rectangle's row and Down
# steps to its first property, the position.
open_child_row "$tree_x" $(( rows_top + row_height / 2 )) "Box"
xdotool key Down
sleep 0.5
shot "02-position-row"
screen_ppm
row_y=$(screen_probe highlight-row "$value_x" "$rows_top" $(( rows_top + 10 * row_height ))) || fail "no selected row in the property tree"
echo "ROW $row_y"

# Frame 10, then the property menu's first enabled entry: "Add Keyframe".
xdotool key --delay 30 Right Right Right Right Right Right Right Right Right Right
sleep 0.3
add_keyframe() {
    xdotool mousemove "$value_x" "$row_y" click 3
    sleep 0.5
    shot "$1"
    xdotool key Down Return
    sleep 0.3
}
add_keyframe "03-property-menu"
read -r key_x _ _ <<< "$(frame_box)" || fail "no current frame in the timeline header"
echo "KEY $key_x"
for _ in $(seq 1 20); do xdotool key Right; sleep 0.03; done
add_keyframe "04-property-menu-30"
shot "05-two-keyframes"

# The mark at frame 10: its menu's last entry is "Custom..." of "Transition To Next",
# the easing out of the first keyframe.
xdotool mousemove "$key_x" "$row_y" click 3
sleep 0.5
shot "06-keyframe-menu"
xdotool key Up Return
dialog=""
for _ in $(seq 1 50); do
    dialog=$(xdotool getwindowfocus 2>/dev/null)
    [ -n "$dialog" ] && [ "$dialog" != "$window" ] && break
    sleep 0.2
done
[ -n "$dialog" ] && [ "$dialog" != "$window" ] || fail "Custom... opened no easing dialog"
sleep 0.5
shot "07-easing-dialog"
# The two preset boxes sit 75 pixels above the dialog's bottom edge, the start one near
# its left edge and the finish one near its right: both get "Ease".
eval "$(xdotool getwindowgeometry --shell "$dialog")"
for combo_x in $(( X + 112 )) $(( X + WIDTH - 77 )); do
    xdotool mousemove "$combo_x" $(( Y + HEIGHT - 75 )) click 1
    sleep 0.5
    xdotool type --delay 50 "Ease"
    xdotool key Return
    sleep 0.3
done
shot "08-eased"
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null

# Play for a moment with Space and stop with it again: the current frame moves (from
# frame 30, where the second keyframe went, to about frame 12 of the 60-frame loop).
sleep 0.5
read -r before _ _ <<< "$(frame_box)" || fail "no current frame before playing"
xdotool key space
sleep 1.2
xdotool key space
sleep 0.3
shot "09-played"
read -r after _ _ <<< "$(frame_box)" || fail "no current frame after playing"
[ "$before" != "$after" ] || fail "Space did not play: the current frame stayed at x $before"
echo "PLAYED $before $after"

stamp=$(file_stamp "$document")
sleep 1.1
xdotool key ctrl+s
saved_after "$document" "$stamp" || fail "ctrl+s did not save the keyframes"
echo "SAVED"
quit_editor