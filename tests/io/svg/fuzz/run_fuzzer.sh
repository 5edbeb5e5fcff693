#!/usr/bin/env bash
# Builds the SVG reader's grammar fuzz target with clang's libFuzzer and runs it
# for a bounded time on seeds of each grammar.
# Usage: run_fuzzer.sh <source root> <work dir> <seconds>
set -euo pipefail

root=$1
work=$2
seconds=$3
skip=77

clang=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$clang" ]; then
    echo "clang++ is not installed (scripts/setup.sh adds clang and libclang-rt-14-dev); skipping the fuzz run"
    exit $skip
fi
if ! pkg-config --exists Qt6Core Qt6Gui Qt6Xml; then
    echo "Qt 6 development files are not found by pkg-config; skipping the fuzz run"
    exit $skip
fi

mkdir -p "$work/seeds" "$work/corpus"
fuzzer="$work/svg_reader_fuzzer"
sources=("$root"/src/io/svg/detail/animate_parser.cpp "$root"/src/io/svg/detail/css_parser.cpp
         "$root"/src/io/svg/detail/css_selector.cpp "$root"/src/io/svg/detail/number_list.cpp
         "$root"/src/io/svg/detail/parse_color.cpp "$root"/src/io/svg/detail/path_d_parser.cpp
         "$root"/src/io/svg/detail/svg_transform.cpp "$root"/src/model/math/bezier/*.cpp
         "$root"/src/model/math/*.cpp "$root"/src/model/animation/keyframe_transition.cpp
         "$root/tests/io/svg/fuzz/svg_reader_fuzzer.cpp")
qt=$(pkg-config --cflags --libs Qt6Core Qt6Gui Qt6Xml)

stale=0
[ -x "$fuzzer" ] || stale=1
for f in "${sources[@]}" "$root"/src/io/svg/detail/*.hpp; do
    [ "$f" -nt "$fuzzer" ] && stale=1
done
if [ $stale = 1 ]; then
    if ! "$clang" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -DQT_NO_KEYWORDS -I"$root/src" "${sources[@]}" $qt -o "$fuzzer" 2> "$work/build.log"; then
        if grep -q "libclang_rt.fuzzer\|fsanitize=fuzzer" "$work/build.log"; then
            echo "clang's libFuzzer runtime is missing (libclang-rt-14-dev); skipping the fuzz run"
            exit $skip
        fi
        cat "$work/build.log"
        exit 1
    fi
fi

"$root/tests/io/svg/fuzz/make_seeds.sh" "$work/seeds"

cd "$work"
export QT_QPA_PLATFORM=offscreen
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    corpus seeds
