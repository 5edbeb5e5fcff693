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
skip=77

clang=$(command -v clang++ || command -v clang++-14 || true)
clang_c=$(command -v clang || command -v clang-14 || true)
if [ -z "$clang" ] || [ -z "$clang_c" ]; then
    echo "clang is not installed (scripts/setup.sh adds clang and libclang-rt-14-dev); skipping the fuzz run"
    exit $skip
fi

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
    if ! cmake --build "$build" -j3 --target "$target" > "$work/build.log" 2>&1; then
        if grep -q "libclang_rt.fuzzer" "$work/build.log"; then
            echo "clang's libFuzzer runtime is missing (libclang-rt-14-dev); skipping the fuzz run"
            exit $skip
        fi
        tail -50 "$work/build.log"
        exit 1
    fi
) 9> "$work/build.lock"

seeds=()
for dir in "$@"; do
    [ -d "$dir" ] && seeds+=("$(cd "$dir" && pwd)")
done

cd "$work"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
exec "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "corpus-$target" "${seeds[@]}"
