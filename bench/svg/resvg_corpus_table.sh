#!/bin/sh
# Builds the corpus table program optimised (the bench preset) and prints, per folder of the
# resvg corpus, how many files ours, Qt's QSvgRenderer and rsvg-convert render like the
# reference PNGs. Extra arguments go to the program (a corpus folder, --list results.tsv).
set -e
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir"
[ -d build/bench ] || cmake --preset bench >/dev/null
cmake --build --preset bench --target orvanth_resvg_corpus_table --parallel "$(nproc)" >/dev/null
exec build/bench/bench/svg/orvanth_resvg_corpus_table "$@"
