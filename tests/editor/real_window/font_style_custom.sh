#!/usr/bin/env bash
# Drives the editor on an X display with real input only: opens an SVG holding a
# text, selects everything, opens Edit > Font Style..., loads a font file on the
# Custom tab, accepts, and saves the document with Save As.
# Usage: font_style_custom.sh ORVANTH SCRATCH SCREENSHOTS FONT_FILE; run under own_display.sh.
set -u
orvanth="$1"
scratch="$2"
shots="$3"
font_file="$4"
mkdir -p "$shots"

source "$(dirname "$0")/scratch_home.sh"

cat > "$scratch/text.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <text x="20" y="120" style="font-family:'Noto Sans';font-size:60px;fill:#000">Hello</text>
</svg>
SVG

"$orvanth" "$scratch/text.svg" > "$scratch/orvanth.log" 2>&1 &
pid=$!

source "$(dirname "$0")/window_helpers.sh"

# Clicks at a position relative to the top-left corner of window $1.
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name "text\\.svg" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "the window did not open text.svg"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1
shot "01-opened"

xdotool key --window "$window" ctrl+a
sleep 0.3
xdotool key alt+e
sleep 0.5
shot "02-edit-menu"
# The last entries of the menu: Preferences, then Font Style above it.
xdotool key Up Up Return
dialog=$(wait_window "Font Style") || fail "the font style dialog did not open"
sleep 1
shot "03-dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
echo "DIALOG $X $Y $WIDTH $HEIGHT"
# The text's 60 px are 45 points, a size the size list lacks: none of its rows is
# highlighted (the list is the dialog's right-hand column at its default size).
screen_ppm
if row=$(screen_probe highlight-row $(( X + 740 )) $(( Y + 97 )) $(( Y + 365 ))); then
    echo "SIZE ROW $row"
else
    echo "SIZE ROW none"
fi

# The web tab is off without a token: Ctrl+Tab goes straight to Custom.
xdotool key ctrl+Tab
sleep 0.5
# Positions inside the dialog as it lays itself out at its default size.
click_in "$dialog" 361 57
xdotool type --delay 10 "$font_file"
sleep 0.3
shot "04-typed"
click_in "$dialog" 687 57
sleep 2
shot "05-loaded"
click_in "$dialog" 697 545
sleep 1
shot "06-accepted"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key a
save_in_file_dialog "$scratch/font.rawr" "File > Save As showed no file dialog"
echo "SAVED"
shot "07-saved"

quit_editor
