#!/usr/bin/env bash
# Drives the editor on an X display with real keys only: a new document, Ctrl+S
# through Qt's own file dialog, the recent-files menu, then an export to Lottie.
# Usage: new_save_reopen.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"

start_editor
shot "01-start"

xdotool key --window "$window" ctrl+n
wait_title "New Animation" || fail "ctrl+n did not leave a new document"

xdotool key ctrl+s
dialog=$(wait_window "Save file") || fail "ctrl+s showed no file dialog"
sleep 0.5
shot "02-save-dialog"
xdotool type --delay 15 "$scratch/anim.rawr"
xdotool key Return
wait_title "$scratch/anim.rawr" || fail "the document was not saved as anim.rawr"
[ -f "$scratch/anim.rawr" ] || fail "anim.rawr was not written"
shot "03-saved"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+n
wait_title "New Animation" || fail "ctrl+n after saving did not make a new document"

xdotool key alt+f
sleep 0.5
xdotool key r
sleep 0.5
shot "04-recent-menu"
xdotool key Return
wait_title "$scratch/anim.rawr" || { xdotool key Down Return; wait_title "$scratch/anim.rawr"; } \
    || fail "the recent-files menu did not reopen anim.rawr"
echo "REOPENED"
shot "05-reopened"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+e
dialog=$(wait_window "Save file") || fail "ctrl+e showed no file dialog"
sleep 0.5
xdotool type --delay 15 "$scratch/anim.json"
# The name field's completer may still show its list of matching files for a moment;
# a Tab sent while it is open goes to that list instead of the dialog.
sleep 1
# From the name field to the file type list, then pick Lottie by typing its name.
xdotool key Tab
sleep 0.3
xdotool type --delay 30 "Lottie"
sleep 0.3
shot "06-export-dialog"
xdotool key Return
for _ in $(seq 1 50); do
    options=$(xdotool search --onlyvisible --name "Options\$" 2>/dev/null | head -n 1)
    [ -n "$options" ] && break
    [ -f "$scratch/anim.json" ] && break
    sleep 0.2
done
if [ -n "${options:-}" ]; then
    shot "07-export-options"
    xdotool key Return
fi
for _ in $(seq 1 100); do [ -f "$scratch/anim.json" ] && break; sleep 0.2; done
[ -f "$scratch/anim.json" ] && echo "EXPORTED"
shot "08-exported"

quit_editor
