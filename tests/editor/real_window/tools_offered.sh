#!/usr/bin/env bash
# Counts, on screenshots of a fresh window, the tools it offers: the buttons of the tool
# box dock by column, the buttons of the tools toolbar along the left edge, and the
# entries of the Tools menu opened with Alt+T.
# Usage: tools_offered.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
# Prints "TOOLBOX a b c", "TOOLBAR n" and "MENU n".
source "$(dirname "$0")/script_start.sh"

start_editor
screen_ppm
shot "01-tool-box"
# The box's three columns of buttons (icons only, x 70-95, 125-150 and 178-203) under its
# title; the gap at x 108 shows the dock's own background on every row.
echo "TOOLBOX $(screen_probe bands 70 80 95 300 108) $(screen_probe bands 125 80 150 300 108)" \
     "$(screen_probe bands 178 80 203 300 108)"
echo "TOOLBAR $(screen_probe bands 8 60 40 560 44)"

xdotool key --window "$window" alt+t
sleep 1
# The menu is the window that came beside the main one: "WIDTHxHEIGHT+X+Y" of the largest
# such window that is not the main window.
menu=$(xwininfo -root -children | grep '("orvanth" "orvanth")' | grep -v ' — ' \
       | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | sort -t x -k1,1n | tail -n 1)
[ -n "$menu" ] || fail "alt+t opened no menu"
IFS='x+' read -r width height left top <<< "$menu"
screen_ppm
shot "02-tools-menu"
# Entries: the text between the icon column and the right margin, against the margin's
# own colour on each row (the highlighted entry has its own).
echo "MENU $(screen_probe bands $(( left + 24 )) "$top" $(( left + width - 12 )) $(( top + height - 1 )) \
     $(( left + width - 4 )))"
xdotool key Escape
sleep 0.3
quit_editor
