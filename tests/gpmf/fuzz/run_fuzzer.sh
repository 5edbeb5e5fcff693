#!/usr/bin/env bash
# Builds the GPMF/MP4 fuzz target with clang's libFuzzer and runs it for a
# bounded time on seeds written by our own payload and MP4 writers.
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

mkdir -p "$work/seeds" "$work/corpus"
fuzzer="$work/gpmf_mp4_fuzzer"
sources=("$root"/src/gpmf/*.cpp "$root/tests/gpmf/fuzz/gpmf_mp4_fuzzer.cpp")
av=$(pkg-config --cflags --libs libavformat libavutil)

stale=0
[ -x "$fuzzer" ] || stale=1
for f in "${sources[@]}" "$root"/src/gpmf/*.hpp; do
    [ "$f" -nt "$fuzzer" ] && stale=1
done
if [ $stale = 1 ]; then
    if ! "$clang" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root/src" -I"$root/tests" "${sources[@]}" $av -o "$fuzzer" 2> "$work/build.log"; then
        if grep -q "libclang_rt.fuzzer\|fsanitize=fuzzer" "$work/build.log"; then
            echo "clang's libFuzzer runtime is missing (libclang-rt-14-dev); skipping the fuzz run"
            exit $skip
        fi
        cat "$work/build.log"
        exit 1
    fi
fi

"$clang" -std=c++17 -O1 -I"$root/tests" "$root/tests/gpmf/fuzz/make_seeds.cpp" -o "$work/make_seeds"
"$work/make_seeds" "$work/seeds"

cd "$work"
# The demuxer builds its sample index from the file's tables before we see any of it:
# a few hundred bytes can ask it for about 2 GB, which it gives back on close.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    corpus seeds
