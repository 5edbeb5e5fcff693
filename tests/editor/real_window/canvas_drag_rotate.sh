#!/usr/bin/env bash
# Opens SCRATCH/box.rawr, a document holding one red square in a group, selects the group with a click,
# drags it by its transform box's position handle, turns it with the rotation handle,
# saves a copy, undoes once and saves again, all with real X input.
# Usage: canvas_drag_rotate.sh ORVANTH SCRATCH SCREENSHOTS; run inside xvfb-run.
# Prints "BOX x0 y0 x1 y1" (the square on screen) and "MOVED dx dy" (pointer travel).
set -u
orvanth="$1"
scratch="$2"
shots="$3"
document="$scratch/box.rawr"
mkdir -p "$shots"

source "$(dirname "$0")/scratch_home.sh"
source "$(dirname "$0")/window_helpers.sh"

# The bounding box of the pure red pixels on screen, as "x0 y0 x1 y1".
red_box() {
    ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 -f image2 \
        -vcodec ppm "$scratch/screen.ppm" 2>/dev/null || return 1
    python3 - "$scratch/screen.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]
def red(x, y):
    i = 3 * (y * width + x)
    return pixels[i] > 220 and pixels[i + 1] < 40 and pixels[i + 2] < 40
found = [(x, y) for y in range(height) for x in range(width) if red(x, y)]
if not found:
    sys.exit(1)
# Other widgets may show some red too: the square is the red run through the median
# red pixel, which lies inside it as it holds most of them.
mx = sorted(p[0] for p in found)[len(found) // 2]
my = sorted(p[1] for p in found)[len(found) // 2]
if not red(mx, my):
    sys.exit(1)
x0 = mx
while x0 > 0 and red(x0 - 1, my):
    x0 -= 1
x1 = mx
while x1 + 1 < width and red(x1 + 1, my):
    x1 += 1
y0 = my
while y0 > 0 and red(mx, y0 - 1):
    y0 -= 1
y1 = my
while y1 + 1 < height and red(mx, y1 + 1):
    y1 += 1
print(x0, y0, x1, y1)
PY
}

open_document
# The first fit waits for the docks to take their sizes.
sleep 2
shot "01-opened"
box=$(red_box) || fail "no red square on the canvas"
read -r x0 y0 x1 y1 <<< "$box"
echo "BOX $x0 $y0 $x1 $y1"
xc=$(( (x0 + x1) / 2 ))
yc=$(( (y0 + y1) / 2 ))
half=$(( (x1 - x0) / 2 ))

xdotool mousemove "$xc" "$yc" click 1
sleep 0.5
shot "02-selected"

# The position handle stands 48 pixels left of the box's left edge.
dx=120
dy=60
drag $(( x0 - 48 )) "$yc" $(( x0 - 48 + dx )) $(( yc + dy ))
echo "MOVED $dx $dy"
shot "03-moved"

# The rotation handle stands 48 pixels above the top edge. The turn adds up the
# pointer's steps as seen from the handle's resting point, so one step of half the box
# right and down brings that point level with the anchor on its right: a quarter turn.
drag $(( xc + dx )) $(( y0 + dy - 48 )) $(( xc + dx + half )) $(( y0 + dy - 48 + half )) 1
shot "04-rotated"

save_with_ctrl_s "ctrl+s did not save the turned square"
cp "$document" "$scratch/rotated.rawr"

xdotool key ctrl+z
sleep 0.5
shot "05-undone"
save_with_ctrl_s "ctrl+s did not save after the undo"
echo "SAVED"

quit_editor
