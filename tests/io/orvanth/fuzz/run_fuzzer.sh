#!/usr/bin/env bash
# Builds the native reader's fuzz target with clang's libFuzzer and runs it for a
# bounded time, seeded with our own files.
# Usage: run_fuzzer.sh <source root> <work dir> <seconds> [seed dir...]
set -euo pipefail

root=$1
source "$root/tests/support/libfuzzer.sh"
run_cmake_fuzzer "$root/tests/io/orvanth/fuzz" "$2" native_reader_libfuzzer "${@:3}"
