#!/usr/bin/env bash
# Drives the editor on an X display with real input: Ctrl+I adds the picture
# $scratch/sky.png, Layers > New > Repeater adds a repeater, Document > Cleanup cleans
# nothing used, File > Save as Template saves a template named "Banner", which then
# appears under File > New from Template, and Ctrl+S saves the document.
# Usage: menu_entries.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"

start_editor

xdotool key ctrl+i
wait_window "Import Image" > /dev/null || fail "ctrl+i showed no image file dialog"
sleep 0.5
xdotool type --delay 15 "$scratch/sky.png"
xdotool key Return
wait_window_gone "Import Image" || fail "the image file dialog stayed open"
sleep 1
shot "01-image-added"

# The repeater is the seventh entry of Layers > New, after the form's five and Emoji...
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+l
sleep 0.5
xdotool key n
sleep 0.5
xdotool key Down Down Down Down Down Down
sleep 0.3
shot "02-new-menu"
xdotool key Return
sleep 0.5
shot "03-repeater-added"

# Cleanup is the eighth entry of the Document menu.
xdotool key alt+d
sleep 0.5
xdotool key Down Down Down Down Down Down Down
sleep 0.3
shot "04-document-menu"
xdotool key Return
sleep 0.5
shot "05-cleaned"

# Save as Template follows Save As in the File menu; Open Last is disabled while no file is recent.
xdotool key alt+f
sleep 0.5
xdotool key Down Down Down Down Down Down Down Down Down Down
sleep 0.3
shot "06-file-menu"
xdotool key Return
name_dialog=$(wait_window "Save as Template") || fail "File > Save as Template asked for no name"
sleep 0.5
xdotool windowfocus --sync "$name_dialog" 2>/dev/null
xdotool key ctrl+a
xdotool type --delay 15 "Banner"
xdotool key Return
wait_window_gone "Save as Template" || fail "the template name dialog stayed open"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
ls "$XDG_DATA_HOME/orvanth/orvanth/templates/" 2>/dev/null | sed 's/^/TEMPLATE /'

# New from Template, the second entry of the File menu, now lists it.
xdotool key alt+f
sleep 0.5
xdotool key Down Right
sleep 0.5
shot "07-new-from-template"
xdotool key Escape Escape Escape
sleep 0.3

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+s
save_in_file_dialog "$scratch/entries.rawr" "ctrl+s showed no file dialog"
wait_title "$scratch/entries.rawr" || fail "the document was not saved as entries.rawr"
echo "SAVED"

quit_editor
