#!/usr/bin/env bash
# Opens SCRATCH/moving.rawr: a red square that moves right over ten frames, among a grid of
# grey squares enough to have the canvas drawn in bands. With real key presses it steps the
# time forward ten frames from the timeline, and finds the red square on the screen before and after.
# Usage: canvas_time_change.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "BOX x0 y0 x1 y1" at frame 0, then again at frame 10.
source "$(dirname "$0")/script_start.sh"
document="$scratch/moving.rawr"

source "$(dirname "$0")/screen_helpers.sh"

open_document
shot "01-frame-0"
red_square

# The time steps with the arrow keys once the timeline has the focus: a click on its
# first row, the composition's, left of the current frame in its header.
read -r fx ftop _ <<< "$(screen_ppm && screen_probe frame-box)" || fail "no current frame in the timeline header"
xdotool mousemove $(( fx - 170 )) $(( ftop + 36 )) click 1
sleep 0.3
for _ in $(seq 1 10); do xdotool key Right; sleep 0.1; done
sleep 1
shot "02-frame-10"
red_square

# Zoomed in with the wheel over the square until the composition's checkerboard fills the
# whole view, which is then filled in bands on several threads.
width_before=$(( x1 - x0 ))
xdotool mousemove $(( (x0 + x1) / 2 )) $(( (y0 + y1) / 2 ))
for _ in $(seq 1 4); do xdotool click 4; sleep 0.2; done
# The pointer away from the canvas: over the square it draws the hover outline.
xdotool mousemove 5 995
sleep 1
shot "03-zoomed-in"
box=$(red_box) || fail "no red square on the canvas once zoomed in"
read -r zx0 _ zx1 _ <<< "$box"
(( zx1 - zx0 > 2 * width_before )) || fail "the wheel did not zoom in: $width_before then $(( zx1 - zx0 )) pixels wide"

quit_editor
