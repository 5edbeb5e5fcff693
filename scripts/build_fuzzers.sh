#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build/fuzz (compiler cache shared with the
# test build), so the bounded fuzz runs of the tests start no compiler.
# Without clang or its libFuzzer runtime nothing is built and those runs skip.
# Usage: build_fuzzers.sh [parallel jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
jobs=${1:-$(nproc)}

clang=$(command -v clang++ || command -v clang++-14 || true)
clang_c=$(command -v clang || command -v clang-14 || true)
if [ -z "$clang" ] || [ -z "$clang_c" ]; then
    echo "clang is not installed (scripts/setup.sh adds clang and libclang-rt-14-dev): fuzz targets not built, their runs skip"
    exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/probe.cpp"
if ! "$clang" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2> "$probe/log"; then
    cat "$probe/log"
    echo "clang's libFuzzer runtime is missing (libclang-rt-14-dev): fuzz targets not built, their runs skip"
    exit 0
fi

if [ ! -f "$build/build.ninja" ]; then
    CC="$clang_c" CXX="$clang" cmake -S tests/fuzz -B "$build" -G Ninja
fi
cmake --build "$build" --parallel "$jobs"
