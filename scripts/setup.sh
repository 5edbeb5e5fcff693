#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Does nothing when all of them are present. Runs as root, or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # libraries
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgl-dev libxkbcommon-dev qtkeychain-qt6-dev
  # plugin forms load Designer files (QUiLoader), whose package needs the OpenGL module
  libqt6opengl6-dev
  # pictures in WebP, TIFF and other formats Qt reads through plugins, as real SVG files embed them
  qt6-image-formats-plugins
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  zlib1g-dev libpng-dev libarchive-dev libpotrace-dev libsdl2-dev
  python3-dev pybind11-dev python3-pil
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the frame deflate's benchmark compares it with libdeflate
  libdeflate-dev
  xvfb xauth tmux fonts-dejavu-core x11-apps x11-utils xdotool xclip
  ffmpeg potrace libxml2-utils gpsbabel libimage-exiftool-perl librsvg2-bin time
  inkscape
  # the emoji table's source data and the colour emoji font of the picker's screenshots
  unicode-data fonts-noto-color-emoji
  # the family the resvg text files are drawn with in their reference pictures
  fonts-noto-core
  clang libclang-rt-14-dev
  # players and checkers of exported Lottie files
  librlottie-dev chromium nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Some nodejs builds bring their own npm, which Debian's npm package would conflict with.
if ! command -v npm >/dev/null 2>&1 && ! dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed"; then
  missing+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Test tools from npm, kept in the (ignored) build folder of the checkout: the Lottie
# schema validator, the lottie-web player that the HTML preview loads, the current
# lottie-web with puppeteer-core, which the drawing comparison runs in Chromium, and an
# SVG to vector drawable converter that makes drawables independently of our writer;
# the Rive web runtime, high-level and low-level, which load and draw our Rive exports,
# and the old version the Rive preview page names; the GraphQL reference parser, which
# checks the query texts of the animation search.
npm_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/npm"
npm_packages=(@lottie-animation-community/lottie-specs@0.3.2 lottie-web@5.7.1
              lottie-web-reference@npm:lottie-web@5.13.0 puppeteer-core@24.43.1
              svg2vectordrawable@2.9.1 @rive-app/canvas@2.43.1 @rive-app/canvas-advanced@2.43.1
              rive-canvas-page@npm:@rive-app/canvas@1.0.79 graphql@16.9.0)
if [ ! -f "$npm_dir/node_modules/@lottie-animation-community/lottie-specs/bin/validate.js" ] \
    || [ ! -f "$npm_dir/node_modules/lottie-web/build/player/lottie.js" ] \
    || [ ! -f "$npm_dir/node_modules/lottie-web-reference/build/player/lottie.min.js" ] \
    || [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ] \
    || [ ! -f "$npm_dir/node_modules/svg2vectordrawable/package.json" ] \
    || [ ! -f "$npm_dir/node_modules/@rive-app/canvas/package.json" ] \
    || [ ! -f "$npm_dir/node_modules/@rive-app/canvas-advanced/package.json" ] \
    || [ ! -f "$npm_dir/node_modules/rive-canvas-page/package.json" ] \
    || [ ! -f "$npm_dir/node_modules/graphql/package.json" ]; then
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --no-save "${npm_packages[@]}"
fi
