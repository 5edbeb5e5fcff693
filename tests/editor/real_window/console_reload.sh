#!/usr/bin/env bash
# Drives the editor on an X display with real input only: the enabled test plugin's menu
# action adds a square as large as its helper module says, the helper is edited, the
# script console's Reload button is clicked, the action runs again, and Ctrl+S saves.
# Usage: console_reload.sh ORVANTH SCRATCH SCREENSHOTS PLUGIN_DIR; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
start_editor_with_plugin "$4"
installed="$XDG_DATA_HOME/orvanth/orvanth/plugins/$(basename "$4")"
canvas() { xdotool mousemove 1000 500 click 1; sleep 0.3; }
run_action() {
    xdotool mousemove 524 8 click 1
    sleep 0.5
    xdotool key Down Return
    sleep 1
}
canvas
# The console's tab under the timeline.
xdotool mousemove 283 896 click 1
sleep 0.5
run_action
shot "01-first-run"

# Edited later than any bytecode the first run cached.
printf 'SIZE = 20  # edited\n' > "$installed/helper_size.py"
touch -d '+20 seconds' "$installed/helper_size.py"
# The console's Reload button, right of Clear and Persist.
xdotool mousemove 1502 857 click 1
sleep 0.5
run_action
shot "02-after-reload"

canvas
xdotool key ctrl+s
save_in_file_dialog "$scratch/reload.rawr" "ctrl+s showed no file dialog"
wait_title "$scratch/reload.rawr" || fail "the document was not saved as reload.rawr"
shot "03-saved"

quit_editor
