#!/usr/bin/env bash
# Frames of the corpus Lottie files beside lottie-web (the reference player) and rlottie,
# measured by the tool kept beside the checkout (../shared/tools/lottie-reference), with the
# player and browser driver the setup script installs. Prints the tool's table, then the
# files where rlottie draws like lottie-web and orvanth does not.
# Usage: bench/lottie_reference_compare.sh [ORVANTH_BINARY] [LOTTIE_FOLDER]
# Env: OUT (default /tmp/orvanth_lottie_reference), JOBS, BROWSERS as the tool takes them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
orvanth=${1:-$here/build/release/src/editor/orvanth}
lottie=${2:-$here/../shared/corpus/lottie}
tool=$here/../shared/tools/lottie-reference
modules=$here/build/npm/node_modules
for need in "$tool/lottieweb-measure.py" "$modules/lottie-web-reference" "$modules/puppeteer-core" "$lottie"; do
    if [ ! -e "$need" ]; then
        echo "$need is missing (the measuring tool and corpus sit beside the checkout; scripts/setup.sh installs the player)"
        exit 1
    fi
done

# The tool loads "lottie-web": give it the reference version, not the one the tests pin.
node_path=$(mktemp -d)
trap 'rm -rf "$node_path"' EXIT
mkdir "$node_path/node_modules"
ln -s "$modules/lottie-web-reference" "$node_path/node_modules/lottie-web"
ln -s "$modules/puppeteer-core" "$node_path/node_modules/puppeteer-core"

out=${OUT:-/tmp/orvanth_lottie_reference}
mkdir -p "$out"
OUT=$out NODE_PATH=$node_path/node_modules JOBS=${JOBS:-4} BROWSERS=${BROWSERS:-2} \
    python3 "$tool/lottieweb-measure.py" "$(cd "$lottie" && pwd)" "$(realpath "$orvanth")"

python3 - "$out/results.tsv" <<'PY'
import csv, sys
behind = {}
for row in csv.DictReader(open(sys.argv[1]), delimiter="\t"):
    try:
        rlottie, ours = float(row["diff_rlottie"]), float(row["diff_orvanth"])
    except ValueError:
        continue
    if rlottie < 0.05 <= ours:
        behind.setdefault(row["file"], []).append(f'{row["kind"]} {ours:.3f}')
print(f"\nrlottie matches lottie-web and orvanth does not: {len(behind)} files")
for name, frames in sorted(behind.items()):
    print(f"  {name}: {', '.join(frames)}")
PY
