#!/usr/bin/env bash
# Drives the editor on an X display with real input only: two lines typed in the
# script console add shapes, Ctrl+Z twice and Ctrl+Shift+Z on the canvas undo both
# and bring the first back, the enabled test plugin's menu action adds a square,
# and Ctrl+S saves through Qt's file dialog.
# Usage: console_plugin.sh ORVANTH SCRATCH SCREENSHOTS PLUGIN_DIR; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
start_editor_with_plugin "$4"
canvas() { xdotool mousemove 1000 500 click 1; sleep 0.3; }
canvas
shot "01-start"

# The dock tabs sit under the timeline; the console's input line runs along its foot.
xdotool mousemove 283 896 click 1
sleep 0.5
xdotool mousemove 691 864 click 1
sleep 0.3
xdotool type --delay 15 "window.current_composition.add_shape('Rect')"
xdotool key Return
sleep 0.5
xdotool type --delay 15 "window.current_composition.add_shape('Ellipse')"
xdotool key Return
sleep 0.5
shot "02-console"

# Back on the canvas, so the shortcuts reach the window and not the input line.
canvas
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+shift+z
sleep 0.5
shot "03-undo-redo"

# The plugin's action, from the menu its plugin fills.
xdotool mousemove 524 8 click 1
sleep 0.5
shot "04-plugins-menu"
xdotool key Down Return
sleep 0.5
shot "05-plugin-ran"

canvas
xdotool key ctrl+s
save_in_file_dialog "$scratch/console.rawr" "ctrl+s showed no file dialog"
wait_title "$scratch/console.rawr" || fail "the document was not saved as console.rawr"
shot "06-saved"

quit_editor
