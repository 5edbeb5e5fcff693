#!/usr/bin/env bash
# Writes a few small SVG documents of our own and a spread of the resvg test files beside
# the checkout (when they are there) as seeds; with --gzip each seed is compressed.
# Usage: make_document_seeds.sh [--gzip] <seed folder>; ORVANTH_CORPUS_DIR names another corpus.
set -euo pipefail
compress=0
if [ "$1" = "--gzip" ]; then
    compress=1
    shift
fi
out=$1
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
corpus="${ORVANTH_CORPUS_DIR:-$here/../../../../../shared/corpus}/svg/resvg"

cat > "$out/own_shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="80" viewBox="0 0 100 80">
<defs><linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue" stop-opacity=".5"/></linearGradient>
<clipPath id="c"><circle cx="50" cy="40" r="30"/></clipPath><mask id="m"><rect width="100" height="80" fill="white"/></mask>
<marker id="k" markerWidth="4" markerHeight="4"><path d="M0 0L4 2L0 4z"/></marker></defs>
<style>.a { stroke: #0f0; stroke-width: 2 } #r:hover { fill: red }</style>
<g clip-path="url(#c)" mask="url(#m)" transform="translate(5 5) rotate(10)" opacity=".8">
<rect id="r" class="a" x="10" y="10" width="40" height="30" rx="4" fill="url(#g)"/>
<ellipse cx="60" cy="40" rx="20" ry="10" fill-rule="evenodd" stroke-dasharray="2 1"/>
<polyline points="0,0 10,20 30,5" marker-end="url(#k)" fill="none" stroke="black"/>
<use xlink:href="#r" x="20"/></g>
<text x="10" y="70" font-family="sans-serif" font-size="12">Hi <tspan dy="2" fill="red">there</tspan></text>
</svg>
SVG
cat > "$out/own_animated.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="10" fill="orange">
<animate attributeName="r" values="10;20;10" keyTimes="0;0.5;1" calcMode="spline" keySplines=".4 0 .6 1;.4 0 .6 1" dur="2s" repeatCount="indefinite"/>
<animateTransform attributeName="transform" type="rotate" from="0 32 32" to="360 32 32" dur="3s"/>
<animateMotion path="M0 0 L10 10" dur="1s" rotate="auto"/>
<set attributeName="fill" to="blue" begin="1s"/>
</circle>
<path d="M10 10 C 20 0 40 0 50 10 S 60 40 50 50 Q 30 60 10 50 T 10 10 z">
<animate attributeName="d" to="M12 12 C 22 2 42 2 52 12 S 62 42 52 52 Q 32 62 12 52 T 12 12 z" dur="1s"/>
</path>
</svg>
SVG

# Every 25th test file keeps the run short but still touches each group of the suite.
if [ -d "$corpus" ]; then
    find "$corpus" -name '*.svg' -size -16k | LC_ALL=C sort | awk 'NR % 25 == 1' | while read -r file; do
        cp "$file" "$out/resvg_$(basename "$(dirname "$file")")_$(basename "$file")"
    done
fi

if [ "$compress" = 1 ]; then
    for file in "$out"/*.svg; do
        gzip -n -9 "$file"
    done
fi
