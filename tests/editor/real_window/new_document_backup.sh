#!/usr/bin/env bash
# A new document's backup through a crash, with real X input only. A first new document
# saved with Ctrl+S under a bare name lands in the last folder (SCRATCH/last), which the
# dialog opens on. Then a rectangle drawn in a new document, Ctrl+S with a full path
# typed into the save dialog (SCRATCH/docs/anim.rawr), a second rectangle, the
# autosave's copy beside the file, kill -9, the file opened again, "Load Backup" clicked
# and the recovered document saved with Ctrl+S. Last, a new document's save dialog
# takes a bare name, which lands in the folder of anim.rawr, the one last used.
# Usage: new_document_backup.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh,
# with settings of one minute between autosaves and SCRATCH/last as the last folder.
# Prints "FIRST IN LAST", "BACKUP WRITTEN", "OFFERED", "RECOVERED" and "SAVED BESIDE".
source "$(dirname "$0")/script_start.sh"
document="$scratch/docs/anim.rawr"
backup="$scratch/docs/.anim.rawr.bak.rawr"
mkdir -p "$scratch/docs" "$scratch/last"

# Types the bare name $1 into the "Save file" dialog that is opening and waits for the
# file $2; $3 names the screenshot of the dialog.
save_bare_name() {
    wait_window "Save file" > /dev/null || fail "ctrl+s showed no file dialog for $1"
    sleep 1
    shot "$3"
    xdotool type --delay 15 "$1"
    xdotool key Return
    for _ in $(seq 1 100); do [ -f "$2" ] && break; sleep 0.2; done
    [ -f "$2" ] || fail "the bare name $1 was not saved as $2: $(ls -A "$scratch/docs" "$scratch/last" "$HOME")"
}

start_editor
# The first save dialog of a new document opens on the last folder, not the list of drives.
xdotool key ctrl+s
save_bare_name "first.rawr" "$scratch/last/first.rawr" "01-first-save-dialog"
echo "FIRST IN LAST"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+n
wait_title "New Animation" || fail "ctrl+n did not leave a new document"
xdotool key --window "$window" F4
sleep 0.5
drag_in_window 380 260 500 340
shot "02-first-rectangle"

xdotool key ctrl+s
save_in_file_dialog "$document" "ctrl+s showed no file dialog"
wait_title "$document" || fail "the title does not name $document"
shot "03-saved"

xdotool windowfocus --sync "$window" 2>/dev/null
drag_in_window 560 400 620 460
shot "04-second-rectangle"

# One minute between autosaves, counted from the start: a copy within two.
for _ in $(seq 1 130); do [ -f "$backup" ] && break; sleep 1; done
[ -f "$backup" ] || fail "no backup copy beside $document after two minutes: $(ls -A "$scratch/docs" "$scratch/last")"
echo "BACKUP WRITTEN"

kill -9 "$pid"
wait "$pid" 2>/dev/null
[ -f "$backup" ] || fail "the backup copy went with the editor"
# The X server starts over when its last client leaves: the next one waits until it answers.
sleep 1
for _ in $(seq 1 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.2; done

open_document "$document"
sleep 1
shot "05-backup-offered"
echo "OFFERED"
click_in_window 435 155
sleep 1
shot "06-backup-loaded"
wait_title "$document *" || fail "loading the backup left no modified $document in the title"
echo "RECOVERED"
xdotool windowfocus --sync "$window" 2>/dev/null
save_with_ctrl_s "ctrl+s did not save the recovered document"

# A new document closes the recovered one, and with it its backup copy.
xdotool key ctrl+n
wait_title "New Animation" || fail "ctrl+n did not leave a new document"
[ ! -e "$backup" ] || fail "closing the document left its backup copy"
xdotool key ctrl+s
save_bare_name "second.rawr" "$scratch/docs/second.rawr" "07-second-save-dialog"
echo "SAVED BESIDE"
shot "08-second-saved"

quit_editor
