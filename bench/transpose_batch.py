#!/usr/bin/env python3
"""The python3-mido side of compare_batch.sh.

  transpose_batch.py generate DIR COUNT EVENTS   writes COUNT MIDI files of EVENTS events each
  transpose_batch.py transpose IN OUT            transposes every note of every file of IN by 2
                                                 and saves it under the same name in OUT
"""
import os
import random
import sys

import mido


def generate(folder, count, events):
    rng = random.Random(1)
    for index in range(count):
        track = mido.MidiTrack()
        track.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
        notes = (events - 2) // 2
        for _ in range(notes):
            key = rng.randrange(36, 96)
            track.append(mido.Message("note_on", note=key, velocity=100, time=rng.randrange(0, 60)))
            track.append(mido.Message("note_off", note=key, velocity=0, time=rng.randrange(1, 60)))
        track.append(mido.MetaMessage("end_of_track", time=0))
        song = mido.MidiFile(type=1, ticks_per_beat=480)
        song.tracks.append(track)
        song.save(os.path.join(folder, "song%03d.mid" % index))


def transpose(source, target):
    for name in sorted(os.listdir(source), key=str.lower):
        song = mido.MidiFile(os.path.join(source, name))
        for track in song.tracks:
            for message in track:
                if message.type in ("note_on", "note_off"):
                    message.note += 2
        song.save(os.path.join(target, name))


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        transpose(sys.argv[2], sys.argv[3])
