#!/usr/bin/env bash
# Drives the editor on an X display with real input: Layers > New > Emoji... opens the
# emoji-set manager on an installed set, "Add Emoji..." the picker, a click on the grid
# picks an emoji whose image the window imports, and Ctrl+S saves the document.
# Usage: insert_emoji.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"

start_editor

xdotool key alt+l
sleep 0.5
xdotool key n
sleep 0.5
shot "01-new-menu"
xdotool key j
manager=$(wait_window "Emoji Set") || fail "Layers > New > Emoji... showed no emoji-set dialog"
sleep 1
xdotool windowfocus --sync "$manager" 2>/dev/null
# The first row of the set list, below its header.
xdotool mousemove --window "$manager" 60 70 click 1
sleep 0.5
shot "02-emoji-set"
# "Add Emoji...", the fourth button of the row at the bottom of the 800 by 600 dialog.
eval "$(xdotool getwindowgeometry --shell "$manager")"
xdotool mousemove --window "$manager" 355 $((HEIGHT - 25)) click 1
picker=$(wait_window "Select Emoji") || fail "Add Emoji... showed no picker"
# The grid fills a subgroup per tick.
sleep 3
shot "03-picker"
echo "PICKER"
# An emoji of the first group's second row.
xdotool mousemove --window "$picker" 200 265 click 1
wait_window_gone "Select Emoji" || fail "the click picked nothing"
wait_window_gone "Emoji Set" || fail "the emoji-set dialog stayed open"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
shot "04-inserted"

xdotool key ctrl+s
save_in_file_dialog "$scratch/emoji.rawr" "ctrl+s showed no file dialog"
wait_title "$scratch/emoji.rawr" || fail "the document was not saved as emoji.rawr"
echo "SAVED"

quit_editor
