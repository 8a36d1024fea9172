#!/usr/bin/env bash
# A peer that leaves and comes back while `elqworks run` sends to it. The program starts before
# the peer exists (--wait), sends a numbered controller eight times a second, and must reach
# the peer again after it restarts under the same name, with no error along the way.
set -euo pipefail
elqworks="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/scripts/jack_session.sh
source "$here/jack_session.sh"

cat >"$jack_work/counter.txt" <<'PROGRAM'
DECLARE Count NUMERIC
DECLARE Step NUMERIC
LET Tempo = 120
STARTCLOCK
STARTSTANDBY

[MIDI Clocks]
LET Step = MODULUS Clock 6
IF Step = 0
  LET Count = ADD Count 1
  LET Type = 3
  LET Channel = 1
  LET Databyte1 = 7
  LET Databyte2 = MODULUS Count 128
  SENDEVENT
ENDIF
PROGRAM

controllers() { jack_dumped_messages "$1" | grep -c '^b0 07 ' || true; }

# Waits up to 15 s until the dump log holds at least n controllers.
wait_controllers() {
    local i
    for i in $(seq 150); do
        [ "$(controllers "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $(controllers "$1") controllers reached $1, not $2"
    cat "$jack_work/run.log"
    exit 1
}

jack_start_server
jack_start_client "$jack_work/run.log" "$elqworks" run -q "$jack_work/counter.txt" \
    --midi-api jack -o midi-monitor --wait 20
run_pid=${jack_pids[-1]}
sleep 1  # the program waits for its port
kill -0 "$run_pid" || { echo "FAIL: elqworks run did not wait for the port"; cat "$jack_work/run.log"; exit 1; }

jack_start_client "$jack_work/dump1.log" stdbuf -oL jack_midi_dump
dump_pid=${jack_pids[-1]}
wait_controllers "$jack_work/dump1.log" 5

kill "$dump_pid"
wait "$dump_pid" 2>/dev/null || true
sleep 1  # sending goes on to a port that is not there
kill -0 "$run_pid" || { echo "FAIL: elqworks run ended while its port was away"; cat "$jack_work/run.log"; exit 1; }

jack_start_client "$jack_work/dump2.log" stdbuf -oL jack_midi_dump
wait_controllers "$jack_work/dump2.log" 5

kill -INT "$run_pid"
status=0
wait "$run_pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: elqworks run ended with $status"
    cat "$jack_work/run.log"
    exit 1
fi
if grep -qi "error\|not found\|present" "$jack_work/run.log"; then
    echo "FAIL: the program reported errors:"
    cat "$jack_work/run.log"
    exit 1
fi
# The counter went on while the peer was away: the second peer hears later numbers.
first_after="$(jack_dumped_messages "$jack_work/dump2.log" | grep '^b0 07 ' | head -1)"
last_before="$(jack_dumped_messages "$jack_work/dump1.log" | grep '^b0 07 ' | tail -1)"
echo "PASS: $(controllers "$jack_work/dump1.log") controllers before the peer left ($last_before last)," \
    "$(controllers "$jack_work/dump2.log") after it came back ($first_after first)"
