#!/usr/bin/env bash
# Opens SCRATCH/two.rawr, a red and a blue rectangle each in its own group, selects both
# on the canvas (click, then shift+click), aligns them left through the Object menu,
# groups them with Ctrl+G, copies and pastes the group, precomposes the copy through
# the Layers menu, undoes twice and saves with Ctrl+S, all with real X input.
# Usage: two_rects_edit.sh ORVANTH SCRATCH SCREENSHOTS; run inside xvfb-run.
set -u
orvanth="$1"
scratch="$2"
shots="$3"
document="$scratch/two.rawr"
mkdir -p "$shots"

source "$(dirname "$0")/scratch_home.sh"
source "$(dirname "$0")/window_helpers.sh"

open_document
shot "01-opened"
red=$(colour_centre red) || fail "no red rectangle on the canvas"
blue=$(colour_centre blue) || fail "no blue rectangle on the canvas"
echo "RED $red"
echo "BLUE $blue"

read -r rx ry <<< "$red"
read -r bx by <<< "$blue"
xdotool mousemove "$rx" "$ry" click 1
sleep 0.5
xdotool keydown shift mousemove "$bx" "$by" click 1 keyup shift
sleep 0.5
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
xdotool key ctrl+c
sleep 0.3
xdotool key ctrl+v
sleep 0.5
shot "05-pasted"

# Layers > Precompose Selection.
xdotool key alt+l
sleep 0.5
xdotool key p
sleep 1
shot "06-precomposed"

xdotool key ctrl+z
sleep 0.5
xdotool key ctrl+z
sleep 0.5
shot "07-undone-twice"

save_with_ctrl_s "ctrl+s did not save"
echo "SAVED"

quit_editor
