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

# The examples of the words beyond the classic language, run unattended with --set.
notes() { "$elqworks" dump "$1" | awk -F'\t' '$3 >= 128 && $3 < 160' ; }

# quantise: notes off a grid of 120 land on it and keep their lengths.
mkdir "$work/loose" "$work/tight"
cat >"$work/loose.txt" <<'PROGRAM'
DECLARE Folder STRING
INPUT Folder
SETEVENT 3
LET Type = 1
LET Channel = 1
LET Databyte2 = 90
LET NoteLength = 100
LET Ticks = 7
LET Databyte1 = 60
INSERTEVENT
LET Ticks = 299
LET Databyte1 = 62
INSERTEVENT
LET Ticks = 420
LET Databyte1 = 64
INSERTEVENT
UPDATECHAINS
LET Chain = 3
LET FolderName = Folder
LET FileName = 'loose.mid'
SAVEFILE
PROGRAM
"$elqworks" run "$work/loose.txt" -q --set Folder="$work/loose" >/dev/null
"$elqworks" run "$root/examples/quantise.txt" -q -f "$work/loose" --set Grid=120 \
    --set OutFolder="$work/tight" >/dev/null
ticks="$(notes "$work/tight/loose.mid" | awk -F'\t' '{printf "%s:%s ", $1, $3}')"
[ "$ticks" = "0:144 100:128 240:144 340:128 480:144 580:128 " ] || fail "quantise.txt: $ticks"

# humanise: the same seed gives the same velocities, all audible and near the old ones.
mkdir "$work/human1" "$work/human2" "$work/human3"
for out in human1 human2; do
    "$elqworks" run "$root/examples/humanise.txt" -q -f "$work/midi/waltz.mid" --set Amount=10 \
        --set Seed=7 --set OutFolder="$work/$out" >/dev/null
done
"$elqworks" run "$root/examples/humanise.txt" -q -f "$work/midi/waltz.mid" --set Amount=10 \
    --set Seed=8 --set OutFolder="$work/human3" >/dev/null
cmp -s "$work/human1/waltz.mid" "$work/human2/waltz.mid" || fail "humanise.txt: seed 7 differs"
cmp -s "$work/human1/waltz.mid" "$work/human3/waltz.mid" && fail "humanise.txt: seeds 7 and 8 agree"
paste <(notes "$work/midi/waltz.mid" | awk -F'\t' '$3 >= 144 && $5 > 0 {print $5}') \
    <(notes "$work/human1/waltz.mid" | awk -F'\t' '$3 >= 144 && $5 > 0 {print $5}') |
    awk '{d = $2 - $1; if (d < -10 || d > 10 || $2 < 1 || $2 > 127) bad = 1; if (d != 0) moved++}
         END {exit !(bad == 0 && moved > 0)}' || fail "humanise.txt: velocities off"

# split_channels: a format-0 file with notes on channels 1 and 3 becomes format 1, one track a
# channel, the conductor events in track 1.
mkdir "$work/split"
sed -e 's/loose.mid/mixed.mid/' -e '0,/LET Ticks = 299/s//LET Ticks = 299\nLET Channel = 3/' \
    "$work/loose.txt" >"$work/mixed.txt"
mkdir "$work/mixed"
"$elqworks" run "$work/mixed.txt" -q --set Folder="$work/mixed" >/dev/null
"$elqworks" run "$root/examples/split_channels.txt" -q -f "$work/mixed" \
    --set OutFolder="$work/split" >/dev/null
"$elqworks" dump "$work/split/mixed.mid" | head -1 | grep -q "^format 1 " || fail "split_channels.txt: not format 1"
# (The writer numbers the tracks that hold events from 1.)
notes "$work/split/mixed.mid" | awk -F'\t' '
    {channel = $3 % 16; if (channel in track && track[channel] != $2) bad = 1; track[channel] = $2}
    END {exit !(!bad && track[0] != track[2])}' ||
    fail "split_channels.txt: $(notes "$work/split/mixed.mid")"

# merge: the notes of both files, the second file's tracks after the first's.
"$elqworks" run "$root/examples/merge.txt" -q --set First="$work/midi/waltz.mid" \
    --set Second="$work/midi/march.mid" --set Merged="$work/merged.mid" >/dev/null
count() { notes "$1" | awk -F'\t' '$3 >= 144 && $5 > 0' | wc -l; }
[ "$(count "$work/merged.mid")" -eq $(($(count "$work/midi/waltz.mid") + $(count "$work/midi/march.mid"))) ] ||
    fail "merge.txt: the notes do not add up"
"$elqworks" dump "$work/merged.mid" | head -1 | grep -q "^format 1 " || fail "merge.txt: not format 1"

# report: one line a file with its figures.
report="$("$elqworks" run "$root/examples/report.txt" -q -f "$work/midi")"
grep -q "^waltz.mid notes 32 tempos 1 bars 6 high 73 low 61 $" <<<"$report" || fail "report.txt: $report"
[ "$(wc -l <<<"$report")" -eq 4 ] || fail "report.txt: not one line a file: $report"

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
