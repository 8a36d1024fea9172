#!/usr/bin/env bash
# The soak of live MIDI: bench/jack_soak.sh [COUNT] [PER_PERIOD]
# On a private JACK dummy server (48 kHz, periods of 256 frames), a pass-through standby
# program of Elqworks and three peers at once, each sending COUNT messages (default 1,000,000)
# PER_PERIOD a period (default 16, 3,000 a second): one through Elqworks, one straight back to
# itself, one through a plain client that copies its input to its output. Prints each peer's
# losses (and which of them came with no xrun near: "clean"), xruns and latency percentiles in
# periods, and the server's xrun lines. Uses the build in build-test (./test.sh makes it).
# ELQ_JACK_REALTIME=1 runs the server real-time, as users run JACK (the tests do not).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count="${1:-1000000}"
per_period="${2:-16}"
elqworks="${ELQWORKS:-$root/build-test/elqworks}"
soak_peer="${SOAK_PEER:-$root/build-test/tests/jack_midi_peer}"
for program in "$elqworks" "$soak_peer"; do
    [ -x "$program" ] || { echo "missing $program: build build-test first (./test.sh)"; exit 1; }
done
# shellcheck source=tests/scripts/jack_session.sh
source "$root/tests/scripts/jack_session.sh"
# shellcheck source=tests/scripts/jack_soak.sh
source "$root/tests/scripts/jack_soak.sh"

ELQ_JACK_PERIOD=256 jack_start_server
soak_start_passthrough "$elqworks"
soak_check_one_client
soak_start_relay
echo "clients: $(soak_clients | tr '\n' ' ')"
soak_peer_loopback loopback "$count" "$per_period" >"$jack_work/loopback.txt" &
loopback_pid=$!
soak_peer_relay relayed "$count" "$per_period" >"$jack_work/relayed.txt" &
relayed_pid=$!
soak_peer_through through "$count" "$per_period" || true
wait "$loopback_pid" "$relayed_pid" || true
cat "$jack_work/loopback.txt" "$jack_work/relayed.txt"
soak_stop_passthrough || true
soak_xruns
