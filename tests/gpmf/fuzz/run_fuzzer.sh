#!/usr/bin/env bash
# Builds the GPMF/MP4 fuzz target with clang's libFuzzer and runs it for a
# bounded time on seeds written by our own payload and MP4 writers.
# Usage: run_fuzzer.sh <source root> <work dir> <seconds>
set -euo pipefail

root=$1
work=$2
seconds=$3
source "$root/tests/support/libfuzzer.sh"
require_clang

mkdir -p "$work/seeds" "$work/corpus"
fuzzer="$work/gpmf_mp4_fuzzer"
sources=("$root"/src/gpmf/*.cpp "$root/tests/gpmf/fuzz/gpmf_mp4_fuzzer.cpp")
build_fuzzer "$fuzzer" "$work/build.log" "${sources[@]}" "$root"/src/gpmf/*.hpp -- \
    -I"$root/src" -I"$root/tests" "${sources[@]}" $(pkg-config --cflags --libs libavformat libavutil)

"$clang" -std=c++17 -O1 -I"$root/tests" "$root/tests/gpmf/fuzz/make_seeds.cpp" -o "$work/make_seeds"
"$work/make_seeds" "$work/seeds"

cd "$work"
# The demuxer builds its sample index from the file's tables before we see any of it:
# a few hundred bytes can ask it for about 2 GB, which it gives back on close.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    corpus seeds
