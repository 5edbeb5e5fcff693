#!/usr/bin/env bash
# Writes a few valid inputs of each grammar as fuzz seeds (first byte: the grammar).
set -euo pipefail
out=$1
mkdir -p "$out"
seed() { printf "\\x$(printf '%02x' "$1")%s" "$2" > "$out/seed_$1_$3"; }
seed 0 "M 10 10 L 20 20 Q 30 30 40 10 T 50 50 A 25 25 0 1 0 60 60 C 1 2 3 4 5 6 S 7 8 9 10 z m 1,1 h 5 v 5 a25,25 0 10-25 25" path
seed 1 "rect.a.b, #b.a { fill: red; stroke: url(#x) } @font-face { font-family: x; src: url(a.ttf) } a > b, c { opacity: .5 }" css
seed 2 "translate(10,20) scale(2) rotate(45 5 5) skewX(30) skewY(-10) matrix(1,0,0,1,5,5)" transform
seed 3 "rgba(0, 0, 255, 0.5)" color
seed 3 "#f008" color2
seed 3 "hsl(120, 50%, 50%)" color3
seed 4 "begin=\"01:30\" dur=\"2s\" values=\"0;10;20\" keyTimes=\"0;0.25;1\" calcMode=\"spline\" keySplines=\"0 0 1 1;0.42 0 0.58 1\" path=\"M 0 0 L 10 10\" rotate=\"auto\"" smil
seed 4 "begin=\"click+1.5s\" end=\"300ms\" from=\"1 2\" by=\"3 4\" calcMode=\"discrete\"" smil2
