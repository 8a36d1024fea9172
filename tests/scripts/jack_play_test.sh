#!/usr/bin/env bash
# elqworks play through a real JACK server: every event of a small file reaches a JACK MIDI
# client in order, followed by the silence messages.
set -euo pipefail
elqworks="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/scripts/jack_session.sh
source "$here/jack_session.sh"

# A format 0 file at 96 ticks per quarter and 480 bpm: tempo, then keys 60..67 on and off.
make_file() {
    local track='\x00\xff\x51\x03\x01\xe8\x48' k key
    for k in 0 1 2 3 4 5 6 7; do
        key=$(printf '%02x' $((60 + k)))
        track+="\\x00\\x90\\x$key\\x64\\x18\\x80\\x$key\\x40"
    done
    track+='\x00\xff\x2f\x00'
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60' >"$1"
    printf "MTrk\\x00\\x00\\x00\\x$(printf '%02x' "$(printf "$track" | wc -c)")" >>"$1"
    printf "$track" >>"$1"
}

jack_start_server
make_file "$jack_work/keys.mid"
jack_start_client "$jack_work/dump.log" stdbuf -oL jack_midi_dump
jack_wait_port "midi-monitor:input"

timeout 30 "$elqworks" play "$jack_work/keys.mid" --midi-api jack -o midi-monitor \
    >"$jack_work/play.out" 2>"$jack_work/play.err" || {
    echo "FAIL: elqworks play exited with $?"
    cat "$jack_work/play.err"
    exit 1
}
sleep 0.5  # two periods for the last messages to pass through the monitor

expected=""
for k in 0 1 2 3 4 5 6 7; do
    key=$(printf '%02x' $((60 + k)))
    expected+="90 $key 64"$'\n'"80 $key 40"$'\n'
done
for channel in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do
    expected+="b$channel 7b 00"$'\n'"b$channel 78 00"$'\n'"e$channel 00 40"$'\n'
done
actual="$(jack_dumped_messages "$jack_work/dump.log")"
if [ "$actual" != "${expected%$'\n'}" ]; then
    echo "FAIL: the monitor received other messages than the file holds"
    diff <(echo "${expected%$'\n'}") <(echo "$actual") || true
    exit 1
fi
grep -q "Bar 1" "$jack_work/play.out" || { echo "FAIL: no bar shown"; exit 1; }
echo "PASS: 16 notes and 48 silence messages arrived in order"
