#!/usr/bin/env bash
# Sets up the machine, builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test
cmake --build --preset test --parallel "$(nproc)"
ctest --preset test
