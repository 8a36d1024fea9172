#!/usr/bin/env bash
# Times `elqworks dump` against a python3-mido parse of the same generated files (1,000,000
# events: format 0, and format 1 with 16 interleaved tracks) and prints the ratio.
# ELQ_BUILD_DIR picks the build folder (default build/, as run.sh uses).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" python3-mido time
python=/usr/bin/python3  # Debian's, which has mido
build="${ELQ_BUILD_DIR:-$here/build}"  # any Release build folder will do
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELQ_TESTS=OFF >&2
fi
cmake --build "$build" --target elqworks >&2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Note pairs with running status and a controller before every eighth note, as the C++
# benchmarks generate them.
"$python" - "$work" <<'PY'
import struct, sys

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)

def note_track(events, channel, offset):
    out = bytearray()
    delta = offset
    for i in range(0, events - 1, 2):
        pair = i // 2
        key = 36 + (pair * 7) % 48
        if pair % 8 == 0:
            out += varlen(delta) + bytes([0xB0 | channel, 10, pair % 128])
            delta = 0
        out += varlen(delta)
        if pair % 8 == 0:
            out.append(0x90 | channel)
        out += bytes([key, 1 + pair % 127]) + varlen(60) + bytes([key, 0])
        delta = 60
    return bytes(out) + b"\x00\xff\x2f\x00"

def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body

def midi_file(fmt, tracks):
    return chunk(b"MThd", struct.pack(">HHH", fmt, len(tracks), 480)) + b"".join(
        chunk(b"MTrk", t) for t in tracks)

work = sys.argv[1]
conductor = bytes.fromhex("00ff510307a120 00ff58040402 1808".replace(" ", "")) + b"\x00\xff\x2f\x00"
with open(work + "/format0.mid", "wb") as f:
    f.write(midi_file(0, [note_track(1000000, 0, 0)]))
with open(work + "/format1.mid", "wb") as f:
    f.write(midi_file(1, [conductor] + [note_track(1000000 // 16, t % 16, t) for t in range(16)]))
PY

seconds() {  # best of three wall-clock runs of a command, in seconds
    local best="" t
    for _ in 1 2 3; do
        /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
        t=$(tail -n1 "$work/time")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    echo "$best"
}

for name in format0 format1; do
    file="$work/$name.mid"
    elq=$(seconds "$build/elqworks" dump "$file")
    mido=$(seconds "$python" -c "import mido, sys; mido.MidiFile(sys.argv[1])" "$file")
    awk -v n="$name" -v e="$elq" -v m="$mido" \
        'BEGIN { printf "%s: elqworks dump %.2f s, mido parse %.2f s, mido/elqworks %.1fx\n", n, e, m, (e > 0 ? m / e : 0) }'
done
