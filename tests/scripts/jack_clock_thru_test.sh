#!/usr/bin/env bash
# MIDI Clock passes through a MIDI In section of SENDEVENT alone while no MIDI Start has come:
# our peer sends 480 clocks into "Elqworks In" on a real JACK server and every one must come
# back from "Elqworks Out", in order.
set -euo pipefail
elqworks="$1"
soak_peer="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/scripts/jack_session.sh
source "$here/jack_session.sh"
# shellcheck source=tests/scripts/jack_soak.sh
source "$here/jack_soak.sh"

jack_start_server
soak_start_passthrough "$elqworks"

status=0
soak_peer_through clocks 480 4 --clocks || status=1
soak_stop_passthrough || status=1
if [ "$status" -ne 0 ]; then
    echo "FAIL: clocks were lost on their way through MIDI In (above)"
    exit 1
fi
echo "PASS: 480 clocks through MIDI In"
