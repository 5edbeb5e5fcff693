#!/usr/bin/env bash
# The clipboard shared with another program: an SVG that xclip puts on the clipboard is
# pasted into a new document with Ctrl+V, copied back with Ctrl+C, read with xclip and
# drawn with rsvg-convert; the document is then saved as SCRATCH/pasted.rawr.
# Usage: clipboard_svg.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "PIXEL r g b" for the copied picture at (35, 25), inside the rectangle.
source "$(dirname "$0")/script_start.sh"

cat > "$scratch/red.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect x="10" y="10" width="50" height="30" fill="#ff0000"/>
</svg>
SVG

start_editor
xclip -selection clipboard -t image/svg+xml -i "$scratch/red.svg"
sleep 0.5
xdotool key ctrl+v
sleep 1
shot "01-pasted"

xdotool key ctrl+c
sleep 1
xclip -o -selection clipboard -t image/svg+xml > "$scratch/copied.svg" || fail "xclip read no SVG back"
rsvg-convert "$scratch/copied.svg" -o "$scratch/copied.png" || fail "rsvg-convert could not draw the copy"
ffmpeg -loglevel error -y -i "$scratch/copied.png" -f image2 -vcodec ppm "$scratch/copied.ppm" || fail "no picture of the copy"
echo "PIXEL $(ppm_probe "$scratch/copied.ppm" pixel 35 25)"
xdotool key ctrl+s
save_in_file_dialog "$scratch/pasted.rawr" "ctrl+s opened no file dialog"
sleep 0.5
echo "SAVED"
quit_editor
