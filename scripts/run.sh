#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the editor.
#
# With arguments, they go to the editor as they are (for example: --export out.json in.rawr).
# Without, the animation in examples/ is converted to Lottie and its frames are rendered
# to PNG under build/demo/, then the editor window opens when a display is present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
orvanth=build/release/src/editor/orvanth

if [ "$#" -gt 0 ]; then
    exec "$orvanth" "$@"
fi

example=examples/bouncing_ball.rawr
demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/frames"
"$orvanth" --export "$demo/bouncing_ball.json" "$example"
"$orvanth" --render "$demo/frames/frame.png" --frame all "$example"
echo "Lottie animation: $demo/bouncing_ball.json"
echo "Frames: $(ls "$demo/frames" | wc -l) PNG files in $demo/frames/"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$orvanth" "$example"
fi
