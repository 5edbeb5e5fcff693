#!/usr/bin/env bash
# Builds one Lottie fuzz target with clang's libFuzzer and runs it for a bounded time
# on our own seeds (and, for stickers, the sticker corpus beside the checkout when present).
# Usage: run_fuzzer.sh <source root> <work dir> <target> <seconds> [seed dir...]
set -euo pipefail

root=$1
work=$2
target=$3
seconds=$4
shift 4
source "$root/tests/support/libfuzzer.sh"
require_clang

build="$work/build"
mkdir -p "$build" "$work/corpus-$target"
# One build serves both targets; the lock keeps two test runs from building it at once.
(
    flock 9
    if [ ! -f "$build/build.ninja" ]; then
        if ! CC="$clang_c" CXX="$clang" cmake -S "$root/tests/io/lottie/fuzz" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
            > "$work/configure.log" 2>&1; then
            cat "$work/configure.log"
            exit 1
        fi
    fi
    cmake --build "$build" -j3 --target "$target" > "$work/build.log" 2>&1 || fuzzer_build_failed "$work/build.log"
) 9> "$work/build.lock"

seeds=()
for dir in "$@"; do
    [ -d "$dir" ] && seeds+=("$(cd "$dir" && pwd)")
done

cd "$work"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
exec "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "corpus-$target" "${seeds[@]}"
