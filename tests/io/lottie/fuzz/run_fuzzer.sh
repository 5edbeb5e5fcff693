#!/usr/bin/env bash
# Builds one Lottie fuzz target with clang's libFuzzer and runs it for a bounded time
# on our own seeds (and, for stickers, the sticker corpus beside the checkout when present).
# Usage: run_fuzzer.sh <source root> <work dir> <target> <seconds> [seed dir...]
set -euo pipefail

root=$1
source "$root/tests/support/libfuzzer.sh"
run_cmake_fuzzer "$root/tests/io/lottie/fuzz" "${@:2}"
