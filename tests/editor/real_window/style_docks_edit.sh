#!/usr/bin/env bash
# Opens SCRATCH/styled.rawr (a group "Shape" with a fill, a stroke and a rectangle above
# a layer "Back") and styles the shape from the docks with real X input: its row picked
# in the layer view, the fill colour typed as hex, the stroke width typed in its spin
# box, a linear fill gradient from the gradient panel, then the back layer hidden with
# its eye. Saves, keeps a copy, shows the layer again with its eye, undoes once and
# saves again.
# Usage: style_docks_edit.sh ORVANTH SCRATCH SCREENSHOTS; run under own_display.sh.
source "$(dirname "$0")/script_start.sh"
document="$scratch/styled.rawr"

open_document
shot "01-opened"

# Screen points of the default layout on a 1600x1000 screen: the layer view's rows
# (the composition, then "Shape", then "Back"), the tabs below the style docks and the
# fields inside them.
shape_row_y=111
back_row_y=129
name_x=1342
eye_x=1536
tab_y=576
fill_tab_x=1267
stroke_tab_x=1320
gradients_tab_x=1461
hex_field="1549 541"
stroke_style_tab="1284 265"
width_field="1434 298"
fill_linear="1437 518"
swatch_tab_x=1386
stroke_color_tab="1340 265"
layers_tab="1280 204"
assets_tab="1343 204"

click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }

# Replaces the text of the field at ($1, $2) with $3 and leaves it with $4.
type_into() {
    click_at "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    xdotool key "$4"
    sleep 0.7
}

click_at "$name_x" "$shape_row_y"
shot "02-shape-selected"
# With the shape selected, every panel once for a person to look at.
click_at "$swatch_tab_x" "$tab_y"
shot "02-panel-swatch"
click_at "$stroke_tab_x" "$tab_y"
click_at $stroke_color_tab
shot "02-panel-stroke-color"
click_at $assets_tab
shot "02-panel-assets"
click_at $layers_tab

click_at "$fill_tab_x" "$tab_y"
type_into $hex_field "#00c040" Return
shot "03-fill-typed"

click_at "$stroke_tab_x" "$tab_y"
click_at $stroke_style_tab
type_into $width_field "7" Tab
shot "04-stroke-width"

click_at "$gradients_tab_x" "$tab_y"
click_at $fill_linear
shot "05-fill-gradient"

click_at "$eye_x" "$back_row_y"
shot "06-back-hidden"
save_with_ctrl_s "ctrl+s did not save the styled shape"
cp "$document" "$scratch/hidden.rawr"

# The eye shows the layer again; neither click is an undo step, so undo then takes
# back the gradient.
click_at "$eye_x" "$back_row_y"
shot "07-back-shown"
xdotool key ctrl+z
sleep 0.5
shot "08-undone"
save_with_ctrl_s "ctrl+s did not save after the undo"
echo "SAVED"

quit_editor
