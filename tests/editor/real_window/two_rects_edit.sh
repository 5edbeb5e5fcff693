#!/usr/bin/env bash
# Opens SCRATCH/two.rawr, a red and a blue rectangle each in its own group, selects both
# on the canvas (click, then shift+click), aligns them left through the Object menu,
# groups them with Ctrl+G, copies and pastes the group, precomposes the copy through
# the Layers menu, undoes twice and saves with Ctrl+S, all with real X input.
# Usage: two_rects_edit.sh ORVANTH SCRATCH SCREENSHOTS; run inside xvfb-run.
set -u
orvanth="$1"
scratch="$2"
shots="$3"
document="$scratch/two.rawr"
mkdir -p "$shots"

source "$(dirname "$0")/scratch_home.sh"
source "$(dirname "$0")/window_helpers.sh"

# The centre of the pixels of colour $1 ("red" or "blue") on screen, as "x y".
colour_centre() {
    screen_ppm || return 1
    python3 - "$scratch/screen.ppm" "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]
want = sys.argv[2]
def match(x, y):
    i = 3 * (y * width + x)
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    return (r > 220 and g < 40 and b < 40) if want == "red" else (b > 220 and r < 40 and g < 40)
found = [(x, y) for y in range(0, height, 2) for x in range(0, width, 2) if match(x, y)]
if len(found) < 20:
    sys.exit(1)
xs = sorted(p[0] for p in found)
ys = sorted(p[1] for p in found)
print(xs[len(xs) // 2], ys[len(ys) // 2])
PY
}

open_document
shot "01-opened"
red=$(colour_centre red) || fail "no red rectangle on the canvas"
blue=$(colour_centre blue) || fail "no blue rectangle on the canvas"
echo "RED $red"
echo "BLUE $blue"

read -r rx ry <<< "$red"
read -r bx by <<< "$blue"
xdotool mousemove "$rx" "$ry" click 1
sleep 0.5
xdotool keydown shift mousemove "$bx" "$by" click 1 keyup shift
sleep 0.5
shot "02-both-selected"

# Object > Align and Distribute > Left: the reference entries come first, then the outside-left one.
xdotool key alt+o
sleep 0.5
xdotool key a
sleep 0.5
xdotool key Down Down Down Down
sleep 0.3
shot "03-align-menu"
xdotool key Return
sleep 0.5
shot "04-aligned"

xdotool key ctrl+g
sleep 0.5
xdotool key ctrl+c
sleep 0.3
xdotool key ctrl+v
sleep 0.5
shot "05-pasted"

# Layers > Precompose Selection.
xdotool key alt+l
sleep 0.5
xdotool key p
sleep 1
shot "06-precomposed"

xdotool key ctrl+z
sleep 0.5
xdotool key ctrl+z
sleep 0.5
shot "07-undone-twice"

stamp=$(stat -c %Y.%s "$document")
sleep 1.1
xdotool key ctrl+s
saved_after "$stamp" || fail "ctrl+s did not save"
echo "SAVED"

quit_editor
