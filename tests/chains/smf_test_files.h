// Building MIDI files byte by byte for the reader and writer tests, the benchmarks and the
// fuzzer's seeds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace elq::test {

// The bytes with the given values.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

inline std::string BigEndian(uint32_t value, int size) {
    std::string out;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return out;
}

inline std::string Chunk(std::string_view tag, const std::string& body) {
    return std::string(tag) + BigEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

inline std::string HeaderChunk(int format, int tracks, int division) {
    return Chunk("MThd", BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2));
}

inline const std::string kEndOfTrack = Bytes({0x00, 0xFF, 0x2F, 0x00});

// A file whose track chunks hold the given event bytes (End of Track is not added).
inline std::string MidiFile(int format, int division, const std::vector<std::string>& tracks) {
    std::string out = HeaderChunk(format, static_cast<int>(tracks.size()), division);
    for (const std::string& events : tracks)
        out += Chunk("MTrk", events);
    return out;
}

inline void AppendDelta(std::string& out, uint32_t delta) {
    std::string groups(1, static_cast<char>(delta & 0x7F));
    while ((delta >>= 7) != 0)
        groups.insert(groups.begin(), static_cast<char>(0x80 | (delta & 0x7F)));
    out += groups;
}

// Note events of one track: pairs of note-on and velocity-0 note-off (running status), with
// a controller before every eighth note, which interrupts the running status. The track's
// events start offset ticks in and follow each other every 60 ticks.
inline std::string NoteTrackEvents(int noteEvents, int channel, uint32_t offset) {
    std::string out;
    out.reserve(static_cast<size_t>(noteEvents) * 4);
    uint32_t delta = offset;
    for (int i = 0; i + 1 < noteEvents; i += 2) {
        const int pair = i / 2;
        if (pair % 8 == 0) {
            AppendDelta(out, delta);
            out += Bytes({0xB0 | channel, 10, pair % 128});
            delta = 0;
        }
        AppendDelta(out, delta);
        if (pair % 8 == 0) out.push_back(static_cast<char>(0x90 | channel));
        out += Bytes({36 + (pair * 7) % 48, 1 + pair % 127});
        AppendDelta(out, 60);
        out += Bytes({36 + (pair * 7) % 48, 0});
        delta = 60;
    }
    return out + kEndOfTrack;
}

// A file of about the given number of events: format 0 puts them into one track; format 1
// spreads them over tracks interleaved tracks, after a conductor track with tempo and a time
// signature.
inline std::string GeneratedMidiFile(int format, int tracks, int events) {
    const std::string conductor = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 bpm
                                         0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}) +
                                  kEndOfTrack;
    if (format == 0) return MidiFile(0, 480, {NoteTrackEvents(events, 0, 0)});
    std::vector<std::string> chunks{conductor};
    for (int t = 0; t < tracks; ++t) {
        chunks.push_back(NoteTrackEvents(events / tracks, t % 16, static_cast<uint32_t>(t)));
    }
    return MidiFile(1, 480, chunks);
}

}  // namespace elq::test
