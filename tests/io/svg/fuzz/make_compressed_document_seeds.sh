#!/usr/bin/env bash
# The document seeds, each gzip-compressed as an SVGZ file is.
exec "$(dirname "$0")/make_document_seeds.sh" --gzip "$@"
