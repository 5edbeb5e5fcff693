#!/usr/bin/env bash
# Drives the editor on an X display with real input only: the enabled test plugin's menu
# action adds a square and never returns; after a moment the editor offers to stop it,
# Escape stops it and undoes the square, and Ctrl+S then saves through Qt's file dialog.
# Usage: endless_plugin.sh ORVANTH SCRATCH SCREENSHOTS PLUGIN_DIR; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
start_editor_with_plugin "$4"
canvas() { xdotool mousemove 1000 500 click 1; sleep 0.3; }
canvas
shot "01-start"

# The plugin's action, from the menu its plugin fills.
xdotool mousemove 524 8 click 1
sleep 0.5
xdotool key Down Return
# The offer comes after a moment and a half.
sleep 4
shot "02-stop-offered"
offer=$(wait_window_matching "^Endless Loop") || fail "no offer to stop the plugin appeared"
xdotool windowactivate --sync "$offer" 2>/dev/null || xdotool windowfocus "$offer"
sleep 0.3
xdotool key Escape
sleep 1
shot "03-stopped"

canvas
xdotool key ctrl+s
save_in_file_dialog "$scratch/endless.rawr" "ctrl+s showed no file dialog after the plugin was stopped"
wait_title "$scratch/endless.rawr" || fail "the document was not saved as endless.rawr"
shot "04-saved"

quit_editor
