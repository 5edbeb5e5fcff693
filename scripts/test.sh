#!/usr/bin/env bash
# Sets up the machine, builds everything with the sanitizers on (and the fuzz targets with
# clang, in build/fuzz) and runs every test, the bounded fuzz runs among them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test
cmake --build --preset test --parallel "$(nproc)"
bash scripts/build_fuzzers.sh "$(nproc)"
ctest --preset test
