#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time in a scratch folder of its own: the inputs
# it finds stay in that folder's corpus for the next run, a crash leaves its input there.
# The targets are built beforehand by scripts/build_fuzzers.sh; a test run compiles nothing.
# Usage: run_fuzzer.sh <fuzzer> <work dir> <seconds> [libFuzzer option...] -- [seed folder...]
set -euo pipefail

fuzzer=$1
work=$2
seconds=$3
shift 3
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
done
[ $# -gt 0 ] && shift

if [ ! -x "$fuzzer" ]; then
    echo "$fuzzer is not built (scripts/build_fuzzers.sh builds the fuzz targets with clang); skipping the fuzz run"
    exit 77
fi

# Seed folders that are absent (the corpus beside the checkout) are left out.
seeds=()
for dir in "$@"; do
    if [ -d "$dir" ]; then
        seeds+=("$(cd "$dir" && pwd)")
    fi
done

mkdir -p "$work/corpus"
cd "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Later options win, so a target's own OPTIONS override these defaults. A finding exits 1:
# libFuzzer's own default, 77, is what marks a skipped test, and would hide it.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -error_exitcode=1 \
    "${options[@]}" corpus "${seeds[@]}"
