#!/usr/bin/env bash
# The example programs run as the README shows them, on the sample files the examples make.
set -euo pipefail
elqworks="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

ELQWORKS="$elqworks" "$root/examples/make_sample_files.sh" "$work/midi" >/dev/null
[ "$(ls "$work/midi" | wc -l)" -eq 4 ] || fail "make_sample_files.sh did not write four files"

map="$("$elqworks" run "$root/examples/tempo_map.txt" -f "$work/midi" -q)"
grep -q "time signature 3 / 4" <<<"$map" || fail "tempo_map.txt: no 3/4 for the waltz: $map"
grep -q "tempo 90 bpm" <<<"$map" || fail "tempo_map.txt: no tempo 90"

mkdir "$work/out"
printf '5\n%s\n' "$work/out" | "$elqworks" run "$root/examples/transpose.txt" -f "$work/midi" -q >/dev/null
before="$("$elqworks" dump "$work/midi/waltz.mid" | awk -F'\t' '$3 == 144 {print $4; exit}')"
after="$("$elqworks" dump "$work/out/waltz.mid" | awk -F'\t' '$3 == 144 {print $4; exit}')"
[ "$after" -eq $((before + 5)) ] || fail "transpose.txt: first key $before became $after"

echo 50 | "$elqworks" run "$root/examples/scale_velocities.txt" -f "$work/out" -q --overwrite=all >/dev/null
velocity="$("$elqworks" dump "$work/out/waltz.mid" | awk -F'\t' '$3 == 144 {print $5; exit}')"
[ "$velocity" -eq 50 ] || fail "scale_velocities.txt: first velocity 100 became $velocity"

# The live examples compile and wait in standby until Ctrl-C.
for program in live_echo arpeggiator; do
    "$elqworks" run "$root/examples/$program.txt" >"$work/$program.out" 2>&1 &
    pid=$!
    for _ in $(seq 100); do grep -q "Ctrl-C" "$work/$program.out" && break; sleep 0.1; done
    kill -INT "$pid"
    wait "$pid" || fail "$program.txt exited with $?"
    grep -q "========== Stopped" "$work/$program.out" || fail "$program.txt: $(cat "$work/$program.out")"
done
echo "PASS: the examples run"
