#!/usr/bin/env bash
# Sets up the machine, builds everything with the sanitizers on (and the fuzz targets with
# clang, in build/fuzz) and runs every test, the bounded fuzz runs among them. Then builds
# the program users run, the release build of scripts/run.sh, and runs the tests that
# drive the built program (the real-window suite and the command-line runs) against it:
# a class the optimised link leaves out, or an action it leaves unconnected, shows there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test
cmake --build --preset test --parallel "$(nproc)"
bash scripts/build_fuzzers.sh "$(nproc)"
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
ctest --preset test
ORVANTH_PROGRAM="$PWD/build/release/src/editor/orvanth" \
ORVANTH_SCREENSHOTS="$PWD/build/test/screenshots/release" \
    ctest --preset test -L program_run
