# Sourced by the real-window scripts that find shapes on the screen: the box of the
# pure red pixels, and waiting for a save of $document.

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

# Sets x0 y0 x1 y1 to the red square on the screen and prints them as "BOX x0 y0 x1 y1".
red_square() {
    local box
    box=$(red_box) || fail "no red square on the canvas"
    read -r x0 y0 x1 y1 <<< "$box"
    echo "BOX $x0 $y0 $x1 $y1"
}

# Waits up to about 20 s until $document no longer has the stamp $1 (mtime.size).
saved_after() {
    for _ in $(seq 1 100); do
        [ "$(stat -c %Y.%s "$document" 2>/dev/null)" != "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# Saves $document with Ctrl+S and waits for the file; $1 is the failure message.
save_with_ctrl_s() {
    local stamp
    stamp=$(stat -c %Y.%s "$document")
    # The stamp has whole seconds: a save in the same second as the last would not show.
    sleep 1.1
    xdotool key ctrl+s
    saved_after "$stamp" || fail "$1"
    sleep 0.5
}
