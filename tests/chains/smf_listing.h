// A MIDI file as a musician compares two of them: each track's events with their absolute
// times and exact bytes (tempo microseconds, every time-signature field, SysEx packets as the
// file has them) and each track's End of Track time. It reads the bytes itself, apart from the
// reader under test. A note-on with velocity 0 is listed as the note-off it means.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace elq::test {

struct ListedEvent {
    int64_t ticks = 0;
    std::string bytes;  // status or F0/F7/FF, then what follows (a meta's type, its data)
    bool operator==(const ListedEvent&) const = default;
};

struct ListedTrack {
    std::vector<ListedEvent> events;
    int64_t end = 0;  // End of Track time
    bool operator==(const ListedTrack&) const = default;
};

struct Listing {
    int format = -1;
    int division = 0;
    std::vector<ListedTrack> tracks;
    bool operator==(const Listing&) const = default;
};

namespace listing {

class Bytes {
  public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool More() const { return pos_ < bytes_.size(); }
    int Byte() { return More() ? static_cast<uint8_t>(bytes_[pos_++]) : -1; }
    uint32_t Number(int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | static_cast<uint32_t>(std::max(Byte(), 0));
        return value;
    }
    uint32_t VarLen() {
        uint32_t value = 0;
        for (int b = Byte(); b >= 0; b = Byte()) {
            value = value << 7 | static_cast<uint32_t>(b & 0x7F);
            if ((b & 0x80) == 0) break;
        }
        return value;
    }
    std::string Take(size_t count) {
        std::string run(bytes_.substr(pos_, count));
        pos_ = std::min(bytes_.size(), pos_ + count);
        return run;
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

inline ListedTrack ReadTrack(std::string_view data) {
    ListedTrack track;
    Bytes in(data);
    int64_t ticks = 0;
    int running = 0;
    while (in.More()) {
        ticks += in.VarLen();
        int first = in.Byte();
        std::string bytes;
        if (first == 0xFF) {
            const int type = in.Byte();
            const uint32_t length = in.VarLen();
            const std::string body = in.Take(length);
            if (type == 0x2F) {
                track.end = ticks;
                break;
            }
            bytes = std::string{'\xFF', static_cast<char>(type)} + body;
        } else if (first >= 0xF0) {
            bytes = std::string(1, static_cast<char>(first)) + in.Take(in.VarLen());
        } else {
            int data1 = first;
            if (first & 0x80) {
                running = first;
                data1 = in.Byte();
            }
            const bool two = (running & 0xF0) != 0xC0 && (running & 0xF0) != 0xD0;
            const int data2 = two ? in.Byte() : -1;
            int status = running;
            if ((status & 0xF0) == 0x90 && data2 == 0) status = 0x80 | (status & 0x0F);
            bytes = {static_cast<char>(status), static_cast<char>(data1)};
            if (two) bytes.push_back(static_cast<char>(data2));
        }
        track.events.push_back({ticks, bytes});
        track.end = ticks;
    }
    return track;
}

}  // namespace listing

inline Listing ListMidiFile(std::string_view file) {
    Listing out;
    listing::Bytes in(file);
    if (in.Take(4) != "MThd") return out;
    const uint32_t headerLength = in.Number(4);
    out.format = static_cast<int>(in.Number(2));
    const uint32_t tracks = in.Number(2);
    out.division = static_cast<int>(in.Number(2));
    in.Take(headerLength - 6);
    while (in.More() && out.tracks.size() < tracks) {
        const std::string tag = in.Take(4);
        const std::string body = in.Take(in.Number(4));
        if (tag == "MTrk") out.tracks.push_back(listing::ReadTrack(body));
    }
    return out;
}

}  // namespace elq::test
