#!/usr/bin/env bash
# Opens SCRATCH/box.rawr, whose rectangle "Box" moves from frame 0 to frame 10, opens the
# rectangle's row in the property tree, closes it, steps ten frames with real key presses
# and opens the row again: its values must show frame 10 as a time change with the row open
# shows them, not frame 0's.
# Usage: closed_row_values.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "VALUES frame-0 opened-at-10 told-at-10", the digests of the tree's rows.
source "$(dirname "$0")/script_start.sh"
document="$scratch/box.rawr"

open_document "$document"
read -r fx ftop _ <<< "$(screen_ppm && screen_probe frame-box)" || fail "no current frame in the timeline header"
# The tree's rows, level with the timeline's, left of its first frame (see timeline_keyframes.sh).
row_height=24
tree_x=$(( fx - 250 ))
rows_top=$(( ftop + row_height ))
rows_left=$(( fx - 320 ))
rows_width=310
rows_height=$(( 8 * row_height ))

# The digest of the tree's rows on the screenshot $1.
rows_digest() {
    ffmpeg -loglevel error -i "$shots/$1.png" \
        -vf "crop=$rows_width:$rows_height:$rows_left:$rows_top" -f md5 - 2>/dev/null
}

open_child_row "$tree_x" $(( rows_top + row_height / 2 )) "Box"
shot "01-open-frame-0"
at_0=$(rows_digest "01-open-frame-0")

xdotool key minus
sleep 0.3
for _ in $(seq 1 10); do xdotool key Right; sleep 0.1; done
sleep 0.5
shot "02-closed-frame-10"
xdotool key plus
sleep 0.5
shot "03-opened-frame-10"
opened=$(rows_digest "03-opened-frame-10")

# A frame back and forth with the row open: these values are told as the time moves.
xdotool key Left
sleep 0.3
xdotool key Right
sleep 0.5
shot "04-told-frame-10"
told=$(rows_digest "04-told-frame-10")
[ -n "$at_0" ] && [ -n "$opened" ] || fail "no digest of the tree's rows"
echo "VALUES $at_0 $opened $told"
quit_editor
