#!/usr/bin/env bash
# Opens a styled document in the editor on an X display and takes a screenshot of each
# style dock (fill, stroke, swatch, gradients) for a person to look at.
# Usage: panels_screenshots.sh ORVANTH SCRATCH SCREENSHOTS DOCUMENT; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
document="$4"

"$orvanth" --window-size 1600x1000 "$document" > "$scratch/orvanth.log" 2>&1 &
pid=$!
window=$(wait_window "$document") || fail "the window did not open"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 2
shot "01-fill"
# The style docks share one tab row below them, at the window's default layout.
n=2
for tab in "1320 630 stroke" "1386 630 swatch" "1461 630 gradients"; do
    set -- $tab
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 1
    shot "0$n-$3"
    n=$((n + 1))
done
echo "SHOT"
quit_editor
