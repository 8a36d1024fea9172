#!/usr/bin/env bash
# A live filter through a real JACK server: a standby program transposes every note by 12.
# jack_midiseq plays notes into our own "Elqworks In"; what the program sends reaches
# jack_midi_dump. Every note must arrive transposed, none as it was played.
set -euo pipefail
elqworks="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/scripts/jack_session.sh
source "$here/jack_session.sh"

cat >"$jack_work/transpose.txt" <<'PROGRAM'
STARTSTANDBY

[MIDI In]
IF Type <= 2
  LET Databyte1 = ADD Databyte1 12
ENDIF
SENDEVENT
PROGRAM

jack_start_server
jack_start_client "$jack_work/dump.log" stdbuf -oL jack_midi_dump
jack_wait_port "midi-monitor:input"
jack_start_client "$jack_work/run.log" "$elqworks" run "$jack_work/transpose.txt" \
    --midi-api jack -i 1 -o midi-monitor
run_pid=${jack_pids[-1]}
jack_wait_port ":Elqworks In$"
own_in="$(jack_lsp | grep ':Elqworks In$')"

# Keys 60, 62, 64 and 67 on and off, twice a second, for about two seconds.
jack_start_client "$jack_work/seq.log" jack_midiseq seq 24000 0 60 2000 6000 62 2000 12000 64 2000 18000 67 2000
seq_pid=${jack_pids[-1]}
jack_wait_port "seq:out"
jack_connect seq:out "$own_in"
# Let at least 16 notes through (about two seconds; longer on a busy machine).
for _ in $(seq 150); do
    [ "$(jack_dumped_messages "$jack_work/dump.log" | grep -cE '^[89]0 ')" -ge 16 ] && break
    sleep 0.1
done
kill "$seq_pid"
wait "$seq_pid" 2>/dev/null || true
sleep 0.5  # the last notes pass through the program and the monitor

kill -INT "$run_pid"
for _ in $(seq 50); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$run_pid" 2>/dev/null; then
    echo "FAIL: the program did not end on Ctrl-C"
    exit 1
fi
for _ in $(seq 50); do jack_dumped_messages "$jack_work/dump.log" | grep -q '^bf 7b 00' && break; sleep 0.1; done

messages="$(jack_dumped_messages "$jack_work/dump.log")"
notes="$(grep -E '^[89]0 ' <<<"$messages" || true)"
count=$(grep -c . <<<"$notes" || true)
if [ "$count" -lt 16 ]; then
    echo "FAIL: only $count notes came out"
    cat "$jack_work/run.log"
    exit 1
fi
if grep -vqE '^[89]0 (48|4a|4c|4f) ' <<<"$notes"; then
    echo "FAIL: notes came out untransposed or changed otherwise:"
    grep -vE '^[89]0 (48|4a|4c|4f) ' <<<"$notes" | head
    exit 1
fi
# Ctrl-C silenced the output: all notes off on channel 1 after the last note.
grep -q '^b0 7b 00' <<<"$messages" || { echo "FAIL: no silence after Ctrl-C"; exit 1; }
echo "PASS: $count notes arrived, every one transposed by 12"
