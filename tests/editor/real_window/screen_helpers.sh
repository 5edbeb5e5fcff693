# Sourced by the real-window scripts that find the red square on the screen, after
# window_helpers.sh, whose red_box it reads.

# Sets x0 y0 x1 y1 to the red square on the screen and prints them as "BOX x0 y0 x1 y1".
red_square() {
    local box
    box=$(red_box) || fail "no red square on the canvas"
    read -r x0 y0 x1 y1 <<< "$box"
    echo "BOX $x0 $y0 $x1 $y1"
}

# Opens $document with open_document, clears the selection it opens with (the square
# current and selected: its outline would cover the square's edge) by a click on empty
# canvas, takes the screenshot "01-opened" and finds the square with red_square.
open_and_find_square() {
    open_document
    xdotool mousemove 900 600 click 1
    sleep 0.5
    shot "01-opened"
    red_square
}

# The screen point of the composition point ($1, $2), from the red square found by red_square:
# the square's centre stands at (256, 256) and it is 80 units wide.
on_screen() {
    awk -v x0="$x0" -v y0="$y0" -v x1="$x1" -v y1="$y1" -v px="$1" -v py="$2" 'BEGIN {
        zoom = (x1 - x0 + 1) / 80
        printf "%d %d\n", (x0 + x1) / 2 + (px - 256) * zoom, (y0 + y1) / 2 + (py - 256) * zoom
    }'
}

# Waits up to about 10 s until the screen point ($1, $2) no longer shows the colour ($3, $4, $5),
# within $6 in each channel. A deletion runs through every panel before the canvas repaints:
# under a sanitizer build that can take longer than the half second after the key.
wait_pixel_not() {
    local r g b
    for _ in $(seq 1 50); do
        screen_ppm
        read -r r g b <<< "$(screen_probe pixel "$1" "$2")"
        if [ $(( (r - $3) ** 2 > $6 ** 2 || (g - $4) ** 2 > $6 ** 2 || (b - $5) ** 2 > $6 ** 2 )) -eq 1 ]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Waits up to about 10 s until no pixel of the screen box ($1, $2)-($3, $4) has a channel
# below $5: until outlines, handles and the like drawn there are gone.
wait_box_lighter() {
    local low
    for _ in $(seq 1 50); do
        screen_ppm
        low=$(screen_probe darkest "$1" "$2" "$3" "$4")
        if [ "$low" -ge "$5" ]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}
