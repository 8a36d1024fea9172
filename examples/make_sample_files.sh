#!/usr/bin/env bash
# Writes a few small MIDI files into DIR (made when missing), for trying the batch examples:
#   examples/make_sample_files.sh /tmp/midi
set -euo pipefail
dir=${1:?usage: make_sample_files.sh DIR}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
elqworks=${ELQWORKS:-}
if [ -z "$elqworks" ]; then
    elqworks="$here/../run.sh"
fi
mkdir -p "$dir"
folder="$(cd "$dir" && pwd)"
echo "$folder" | "$elqworks" run "$here/generate_sample_files.txt" -q --overwrite=all
