#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the editor.
# Arguments are passed on to the editor (for example: --export out.json in.rawr).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
exec build/release/src/editor/orvanth "$@"
