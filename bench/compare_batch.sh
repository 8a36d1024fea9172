#!/usr/bin/env bash
# Times a batch ELQ program (FOREACHFILE, SETNEXTEVENT, UPDATEEVENT, UPDATECHAINS, SAVEFILE)
# that transposes every note of 200 generated files of 10,000 events each against a
# python3-mido script doing the same job, and prints the ratio.
#   bench/compare_batch.sh [FILES] [EVENTS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" python3-mido time
python=/usr/bin/python3  # Debian's, which has mido
files=${1:-200}
events=${2:-10000}
build="${ELQ_BUILD_DIR:-$here/build}"  # a Release build of elqworks
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELQ_TESTS=OFF >&2
fi
cmake --build "$build" --target elqworks >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out-elq" "$work/out-mido"

echo "Generating $files files of $events events..." >&2
"$python" "$here/bench/transpose_batch.py" generate "$work/in" "$files" "$events"

seconds() {  # wall-clock seconds of one run of a command
    /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
    tail -n1 "$work/time"
}

# The program reads the folder to save into with INPUT.
echo "$work/out-elq/" >"$work/answer"
elq=$(seconds "$build/elqworks" run -q "$here/bench/transpose_batch.elq.txt" -f "$work/in" \
    --overwrite=all <"$work/answer")
mido=$(seconds "$python" "$here/bench/transpose_batch.py" transpose "$work/in" "$work/out-mido")
saved=$(find "$work/out-elq" -name '*.mid' | wc -l)
if [ "$saved" -ne "$files" ]; then
    echo "elqworks saved $saved of $files files" >&2
    exit 1
fi
awk -v f="$files" -v n="$events" -v e="$elq" -v m="$mido" 'BEGIN {
    printf "%d files x %d events: elqworks run %.2f s, python3-mido %.2f s, mido/elqworks %.1fx\n",
        f, n, e, m, (e > 0 ? m / e : 0) }'
