#!/usr/bin/env bash
# Imports SCRATCH/picture.png, a red square, into a new document with File > Import
# (Ctrl+Shift+I) through Qt's file dialog, finds the square drawn on the canvas and saves
# the document with Ctrl+S as SCRATCH/imported.rawr, with real X input only.
# Usage: import_picture.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "DRAWN x0 y0 x1 y1": the red square on screen.
source "$(dirname "$0")/script_start.sh"

start_editor
xdotool key ctrl+shift+i
wait_window "Open file" > /dev/null || fail "ctrl+shift+i showed no file dialog"
sleep 0.5
xdotool type --delay 15 "$scratch/picture.png"
xdotool key Return
wait_window_gone "Open file" || fail "the import dialog stayed open"
sleep 1
shot "01-imported"
box=$(red_box) || fail "the imported picture is not drawn on the canvas"
echo "DRAWN $box"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+s
save_in_file_dialog "$scratch/imported.rawr" "ctrl+s showed no file dialog"
echo "SAVED"
shot "02-saved"

quit_editor
