#!/usr/bin/env bash
# Builds the SVG reader's grammar fuzz target with clang's libFuzzer and runs it
# for a bounded time on seeds of each grammar.
# Usage: run_fuzzer.sh <source root> <work dir> <seconds>
set -euo pipefail

root=$1
work=$2
seconds=$3
source "$root/tests/support/libfuzzer.sh"
require_clang
if ! pkg-config --exists Qt6Core Qt6Gui Qt6Xml; then
    echo "Qt 6 development files are not found by pkg-config; skipping the fuzz run"
    exit $skip
fi

mkdir -p "$work/seeds" "$work/corpus"
fuzzer="$work/svg_reader_fuzzer"
sources=("$root"/src/io/svg/detail/animate_parser.cpp "$root"/src/io/svg/detail/css_parser.cpp
         "$root"/src/io/svg/detail/css_selector.cpp "$root"/src/io/svg/detail/number_list.cpp
         "$root"/src/io/svg/parse_color.cpp "$root"/src/io/svg/detail/path_d_parser.cpp
         "$root"/src/io/svg/detail/svg_transform.cpp "$root"/src/model/math/bezier/*.cpp
         "$root"/src/model/math/*.cpp "$root"/src/model/animation/keyframe_transition.cpp
         "$root/tests/io/svg/fuzz/svg_reader_fuzzer.cpp")
build_fuzzer "$fuzzer" "$work/build.log" "${sources[@]}" "$root"/src/io/svg/detail/*.hpp "$root"/src/io/svg/parse_color.hpp -- \
    -fPIC -DQT_NO_KEYWORDS -I"$root/src" "${sources[@]}" $(pkg-config --cflags --libs Qt6Core Qt6Gui Qt6Xml)

"$root/tests/io/svg/fuzz/make_seeds.sh" "$work/seeds"

cd "$work"
export QT_QPA_PLATFORM=offscreen
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    corpus seeds
