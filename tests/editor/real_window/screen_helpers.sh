# Sourced by the real-window scripts that find the red square on the screen, after
# window_helpers.sh, whose red_box it reads.

# Sets x0 y0 x1 y1 to the red square on the screen and prints them as "BOX x0 y0 x1 y1".
red_square() {
    local box
    box=$(red_box) || fail "no red square on the canvas"
    read -r x0 y0 x1 y1 <<< "$box"
    echo "BOX $x0 $y0 $x1 $y1"
}

