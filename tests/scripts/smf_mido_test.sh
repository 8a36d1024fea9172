#!/usr/bin/env bash
# Cross-checks `elqworks dump` against an independent parser (python3-mido) on a generated
# multi-track file: every event, its time, track and bytes must agree. Usage: smf_mido_test.sh ELQWORKS
# Exits 77 (skipped) without python3-mido.
set -euo pipefail
elqworks="$1"
python=/usr/bin/python3  # Debian's, which has mido
if ! "$python" -c "import mido" 2>/dev/null; then
    echo "SKIP: python3-mido is not installed"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$python" - "$work/song.mid" <<'PY'
import random, sys
import mido

random.seed(7)
f = mido.MidiFile(type=1, ticks_per_beat=384)
conductor = mido.MidiTrack([
    mido.MetaMessage("track_name", name="Tempo map"),
    mido.MetaMessage("set_tempo", tempo=500000),
    mido.MetaMessage("time_signature", numerator=4, denominator=4),
    mido.MetaMessage("set_tempo", tempo=461538, time=1536),
    mido.MetaMessage("marker", text="Chorus", time=0),
    mido.MetaMessage("set_tempo", tempo=600000, time=1536),
])
f.tracks.append(conductor)
for t in range(6):
    track = mido.MidiTrack([mido.MetaMessage("track_name", name="Track %d \xe9" % t)])
    ch = t % 16
    track.append(mido.Message("program_change", channel=ch, program=t * 5))
    track.append(mido.Message("sysex", data=[0x7E, 0x7F, 0x09, t]))
    held = []
    for i in range(400):
        delta = random.choice([0, 0, 12, 48, 96, 200, 1000])
        r = random.random()
        if r < 0.45 or not held:
            key = random.randrange(128)
            held.append(key)
            track.append(mido.Message("note_on", channel=ch, note=key, velocity=random.randrange(1, 128), time=delta))
        elif r < 0.8:
            key = held.pop(random.randrange(len(held)))
            if random.random() < 0.5:
                track.append(mido.Message("note_on", channel=ch, note=key, velocity=0, time=delta))
            else:
                track.append(mido.Message("note_off", channel=ch, note=key, velocity=random.randrange(128), time=delta))
        elif r < 0.88:
            track.append(mido.Message("control_change", channel=ch, control=random.randrange(120), value=random.randrange(128), time=delta))
        elif r < 0.93:
            track.append(mido.Message("pitchwheel", channel=ch, pitch=random.randrange(-8192, 8192), time=delta))
        elif r < 0.96:
            track.append(mido.Message("aftertouch", channel=ch, value=random.randrange(128), time=delta))
        else:
            track.append(mido.MetaMessage("lyrics", text=random.choice(["la ", "Hel", "lo\n"]), time=delta))
    for key in reversed(held):
        track.append(mido.Message("note_off", channel=ch, note=key, velocity=0, time=0))
    f.tracks.append(track)
f.save(sys.argv[1])
PY

"$elqworks" dump "$work/song.mid" > "$work/dump.txt"

"$python" - "$work/song.mid" "$work/dump.txt" <<'PY'
import sys
import mido

def escape(data):
    out = []
    for b in data:
        c = chr(b)
        if c == "\\": out.append("\\\\")
        elif c == "\t": out.append("\\t")
        elif c == "\r": out.append("\\r")
        elif c == "\n": out.append("\\n")
        elif 32 <= b <= 126: out.append(c)
        else: out.append("\\x%02X" % b)
    return "".join(out)

def hexes(data):
    return "".join("%02X " % b for b in data)

def row(msg):  # (status, data1, data2, text) as the chain holds it, or None
    if msg.is_meta:
        if msg.type in ("track_name", "lyrics", "marker", "text", "copyright"):
            types = {"text": 1, "copyright": 2, "track_name": 3, "lyrics": 5, "marker": 6}
            value = msg.name if msg.type == "track_name" else msg.text
            return (types[msg.type], 0, 0, escape(value.encode("latin-1")))
        # Tempo and time signature keep their data bytes, so that a save writes them back exactly.
        if msg.type == "set_tempo":
            raw = msg.tempo.to_bytes(3, "big")
            return (81, round(60000000 / msg.tempo), 0, hexes(raw))
        if msg.type == "time_signature":
            raw = [msg.numerator, msg.denominator.bit_length() - 1, msg.clocks_per_click,
                   msg.notated_32nd_notes_per_beat]
            return (88, msg.numerator, msg.denominator, hexes(raw))
        return None
    if msg.type == "sysex":  # the whole packet, F0 and F7 included
        return (-1, 0, 0, hexes([0xF0, *msg.data, 0xF7]))
    data = msg.bytes()
    status = data[0]
    if status & 0xF0 == 0x90 and data[2] == 0:
        status = 0x80 | (status & 0x0F)
    return (status, data[1], data[2] if len(data) > 2 else 0, "")

expected = []
ends = []
for number, track in enumerate(mido.MidiFile(sys.argv[1]).tracks, start=1):
    ticks = 0
    for msg in track:
        ticks += msg.time
        r = row(msg)
        if r is not None:
            expected.append((ticks, number) + r)
    ends.append(ticks)
expected.sort(key=lambda e: e[0])  # stable: tracks in order at equal times

lines = open(sys.argv[2], encoding="latin-1").read().split("\n")
header, events = lines[0], [l for l in lines[1:] if l]
got = []
for l in events:
    f = l.split("\t")
    got.append((int(f[0]), int(f[1]), int(f[2]), int(f[3]), int(f[4]), f[6]))
want = "format 1 division 384 events %d ends %s" % (len(expected), " ".join(map(str, ends)))
if header != want:
    sys.exit("header %r, expected %r" % (header, want))
for i, (g, e) in enumerate(zip(got, expected)):
    if g != e:
        sys.exit("event %d: elqworks %r, mido %r" % (i + 1, g, e))
# Every note-on names a note-off of its channel and key as partner, and back.
for i, l in enumerate(events, start=1):
    f = l.split("\t")
    status, key, velocity, partner = int(f[2]), int(f[3]), int(f[4]), int(f[5])
    if 0x90 <= status <= 0x9F and velocity > 0:
        p = events[partner - 1].split("\t")
        if int(p[5]) != i or int(p[3]) != key or int(p[2]) & 0x0F != status & 0x0F:
            sys.exit("note-on on line %d is not paired with its note-off" % i)
print("dump agrees with mido on %d events" % len(got))
PY
