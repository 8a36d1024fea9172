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
jack_wait_messages "$jack_work/dump.log" 64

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

# Ctrl-C while a long note sounds: playback ends at once and silences the port.
long_track='\x00\xff\x51\x03\x01\xe8\x48\x00\x90\x3c\x64\xcb\x00\x80\x3c\x40\x00\xff\x2f\x00'
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x14' >"$jack_work/long.mid"
printf "$long_track" >>"$jack_work/long.mid"
seen=$(jack_dumped_messages "$jack_work/dump.log" | wc -l)
new_messages() { jack_dumped_messages "$jack_work/dump.log" | tail -n +$((seen + 1)); }
"$elqworks" play "$jack_work/long.mid" --midi-api jack -o midi-monitor >/dev/null 2>"$jack_work/long.err" &
play_pid=$!
jack_pids+=("$play_pid")
for _ in $(seq 100); do new_messages | grep -q '90 3c 64' && break; sleep 0.1; done
if ! kill -INT "$play_pid" 2>/dev/null; then
    wait "$play_pid" && status=0 || status=$?
    echo "FAIL: play of the long note ended by itself (exit $status) before Ctrl-C:"
    cat "$jack_work/long.err"
    new_messages | head
    exit 1
fi
for _ in $(seq 30); do kill -0 "$play_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$play_pid" 2>/dev/null; then
    echo "FAIL: play went on after Ctrl-C"
    exit 1
fi
jack_wait_messages "$jack_work/dump.log" $((seen + 49))
actual="$(new_messages)"
if [ "$(head -1 <<<"$actual")" != "90 3c 64" ] || [ "$(sed -n 2p <<<"$actual")" != "b0 7b 00" ] ||
    [ "$(grep -c . <<<"$actual")" -ne 49 ]; then
    echo "FAIL: after Ctrl-C the monitor received:"
    echo "$actual" | head
    exit 1
fi
echo "PASS: Ctrl-C stopped playback with silence"
