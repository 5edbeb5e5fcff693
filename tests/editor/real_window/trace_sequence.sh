#!/usr/bin/env bash
# Drives the editor's dialogs on an X display with real keys only: the start-up dialog,
# a picture opened with Ctrl+O and traced with the flat preset, frames 0 to 10 exported
# as an image sequence, the document saved; the resize, timing and metadata dialogs are
# opened for their screenshots, and so are the about dialog and the animation search,
# whose service address the settings point at a closed port of the loopback. The actions are reached through shortcuts the settings
# file gives them.
# Usage: trace_sequence.sh ORVANTH SCRATCH SCREENSHOTS PICTURE; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
picture="$4"

# Clicks window $1 at $2 pixels from its right edge and $3 from its bottom edge.
click_from_corner() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$1" $((WIDTH - $2)) $((HEIGHT - $3)) click 1
}

"$orvanth" > "$scratch/orvanth.log" 2>&1 &
pid=$!

startup=$(wait_window "Startup") || fail "the start-up dialog did not open"
sleep 1
shot "01-startup"
xdotool windowfocus --sync "$startup" 2>/dev/null
xdotool key Escape
wait_window_gone "Startup" || fail "Escape did not close the start-up dialog"

window=$(wait_window "New Animation") || fail "the window did not open"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5

# The small dialogs, each closed with Escape.
for entry in "ctrl+alt+r:Resize Document:02-resize" "ctrl+alt+m:Timing:03-timing" \
             "ctrl+alt+d:Document Metadata:04-metadata" "ctrl+alt+a:About:04-about" \
             "ctrl+alt+l:Import From LottieFiles:04-search"; do
    keys="${entry%%:*}"; rest="${entry#*:}"; title="${rest%%:*}"; name="${rest#*:}"
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key "$keys"
    dialog=$(wait_window "$title") || fail "$keys did not open $title"
    sleep 0.5
    shot "$name"
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Escape
    wait_window_gone "$title" || fail "Escape did not close $title"
done

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+o
dialog=$(wait_window "Open file") || fail "ctrl+o showed no file dialog"
sleep 0.5
xdotool type --delay 15 "$picture"
xdotool key Return
wait_title "$picture" || fail "the picture did not open"
sleep 0.5
shot "05-picture"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" 700 300 click 1
sleep 0.5
xdotool key ctrl+alt+t
trace=$(wait_window "Trace Bitmap") || fail "ctrl+alt+t did not open the trace dialog"
sleep 1
shot "06-trace"
xdotool windowfocus --sync "$trace" 2>/dev/null
# Return is kept from closing the dialog; OK is the left one of the two buttons at the bottom right.
xdotool key Return
sleep 0.5
wait_window "Trace Bitmap" > /dev/null || fail "Return closed the trace dialog"
click_from_corner "$trace" 138 21
wait_window_gone "Trace Bitmap" || fail "OK did not close the trace dialog"
echo "TRACED"
sleep 0.5
shot "07-traced"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+alt+e
sequence=$(wait_window "Export as Image Sequence") || fail "ctrl+alt+e did not open the sequence dialog"
xdotool windowfocus --sync "$sequence" 2>/dev/null
sleep 0.5
# The path field has the focus; then the name, the format, From and To follow by Tab.
xdotool key ctrl+a
xdotool type --delay 15 "$scratch/frames"
xdotool key Tab Tab Tab Tab
xdotool key ctrl+a
xdotool type --delay 15 "0"
xdotool key Tab
xdotool key ctrl+a
xdotool type --delay 15 "11"
sleep 0.3
shot "08-sequence"
xdotool key Return
wait_window_gone "Export as Image Sequence" || fail "OK did not close the sequence dialog"
echo "EXPORTED"

# The picture's format cannot save: Ctrl+S asks for a file.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" 700 300 click 1
sleep 0.5
xdotool key ctrl+s
save_in_file_dialog "$scratch/traced.rawr" "ctrl+s showed no file dialog"
echo "SAVED"
shot "09-saved"

quit_editor
