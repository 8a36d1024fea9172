#!/usr/bin/env bash
# Live MIDI that loses nothing: a pass-through standby program on a JACK server with periods of
# 256 frames; our peer sends 100,000 messages at 16 a period (3,000 a second) and 20,000 at 64
# a period (12,000 a second), then 20,000 with SysEx among them. Every one must come back in
# order and unchanged, and Elqworks must show as one JACK client. bench/jack_soak.sh runs the million-message version.
set -euo pipefail
elqworks="$1"
soak_peer="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/scripts/jack_session.sh
source "$here/jack_session.sh"
# shellcheck source=tests/scripts/jack_soak.sh
source "$here/jack_soak.sh"

ELQ_JACK_PERIOD=256 jack_start_server
soak_start_passthrough "$elqworks"
soak_check_one_client

status=0
soak_peer_through soak3k 100000 16 || status=1
soak_peer_through soak12k 20000 64 || status=1
soak_peer_through soaksysex 20000 16 --sysex || status=1
soak_stop_passthrough || status=1
soak_xruns
if [ "$status" -ne 0 ]; then
    echo "FAIL: messages were lost or changed (above)"
    exit 1
fi
echo "PASS: 140000 messages through Elqworks, none lost or changed; one JACK client"
