// A plain load and save keeps the music: every track, each event at its time with its exact
// bytes, each End of Track time. Only note-offs that close no note-on may go, and a note left
// sounding gets a note-off where its track ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "base/safe_file.h"
#include "chains/smf_listing.h"
#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "chains/smf_writer.h"

namespace elq {
namespace {

using test::Bytes;
using test::ListedTrack;
using test::Listing;

bool IsNoteOn(const test::ListedEvent& e) {
    return (e.bytes[0] & 0xF0) == 0x90;  // the listing shows velocity 0 as a note-off
}
bool IsNoteOff(const test::ListedEvent& e) {
    return (e.bytes[0] & 0xF0) == 0x80;
}
int NoteKey(const test::ListedEvent& e) {
    return (e.bytes[0] & 0x0F) * 128 + e.bytes[1];
}

// Pairs a track's notes, the latest open note-on of a channel and key taking the next
// note-off. Gives each event's partner index (-1: none) and the note-on's number among the
// note-ons of its key.
struct Pairing {
    std::vector<int> partner;
    std::vector<int> ordinal;
};
Pairing Pair(const ListedTrack& track) {
    Pairing p{std::vector<int>(track.events.size(), -1), std::vector<int>(track.events.size(), 0)};
    std::map<int, std::vector<int>> open;
    std::map<int, int> count;
    for (size_t i = 0; i < track.events.size(); ++i) {
        const test::ListedEvent& e = track.events[i];
        if (IsNoteOn(e)) {
            p.ordinal[i] = count[NoteKey(e)]++;
            open[NoteKey(e)].push_back(static_cast<int>(i));
        } else if (IsNoteOff(e) && !open[NoteKey(e)].empty()) {
            p.partner[i] = open[NoteKey(e)].back();
            p.partner[static_cast<size_t>(p.partner[i])] = static_cast<int>(i);
            open[NoteKey(e)].pop_back();
        }
    }
    return p;
}

void DropEvents(ListedTrack& track, const std::set<size_t>& drop) {
    std::vector<test::ListedEvent> kept;
    for (size_t i = 0; i < track.events.size(); ++i)
        if (drop.count(i) == 0) kept.push_back(track.events[i]);
    track.events = kept;
}

// Takes out of both files the note-offs that close nothing in the original: its orphans, and
// the note-offs the save gave to notes the original never ended.
void DropNoteOffsThatCloseNothing(Listing& original, Listing& saved) {
    for (size_t t = 0; t < original.tracks.size() && t < saved.tracks.size(); ++t) {
        ListedTrack& a = original.tracks[t];
        ListedTrack& b = saved.tracks[t];
        const Pairing pa = Pair(a), pb = Pair(b);
        std::set<std::pair<int, int>> neverEnded;  // key and ordinal of note-ons left open
        std::set<size_t> dropA, dropB;
        for (size_t i = 0; i < a.events.size(); ++i) {
            if (IsNoteOff(a.events[i]) && pa.partner[i] < 0) dropA.insert(i);
            if (IsNoteOn(a.events[i]) && pa.partner[i] < 0)
                neverEnded.insert({NoteKey(a.events[i]), pa.ordinal[i]});
        }
        for (size_t i = 0; i < b.events.size(); ++i) {
            if (!IsNoteOn(b.events[i]) || pb.partner[i] < 0) continue;
            if (neverEnded.count({NoteKey(b.events[i]), pb.ordinal[i]}) != 0)
                dropB.insert(static_cast<size_t>(pb.partner[i]));
        }
        DropEvents(a, dropA);
        DropEvents(b, dropB);
    }
}

std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    for (const char c : bytes)
        out << std::hex << std::uppercase << (static_cast<uint8_t>(c) < 16 ? "0" : "")
            << int{static_cast<uint8_t>(c)} << ' ';
    return out.str();
}

// Fails at the first difference in the music, naming track, position and bytes.
void ExpectSameMusic(Listing original, Listing saved, const std::string& name) {
    DropNoteOffsThatCloseNothing(original, saved);
    EXPECT_EQ(saved.division, original.division) << name;
    ASSERT_EQ(saved.tracks.size(), original.tracks.size()) << name;
    for (size_t t = 0; t < original.tracks.size(); ++t) {
        const ListedTrack& a = original.tracks[t];
        const ListedTrack& b = saved.tracks[t];
        EXPECT_EQ(b.end, a.end) << name << " track " << t + 1 << ": End of Track";
        const size_t n = std::min(a.events.size(), b.events.size());
        for (size_t i = 0; i < n; ++i) {
            if (a.events[i] == b.events[i]) continue;
            ADD_FAILURE() << name << " track " << t + 1 << " event " << i << ": "
                          << a.events[i].ticks << " " << Hex(a.events[i].bytes) << "became "
                          << b.events[i].ticks << " " << Hex(b.events[i].bytes);
            break;
        }
        EXPECT_EQ(b.events.size(), a.events.size()) << name << " track " << t + 1;
    }
}

std::string LoadAndSave(const std::string& file) {
    ChainStore store;
    const SmfReadResult read = ReadMidiBytes(store, 1, file, "in.mid");
    EXPECT_EQ(read.Code(), SmfReadStatus::kRead) << read.status.message();
    return BuildMidiBytes(store, 1);
}

void ExpectKeepsMusic(const std::string& file, const std::string& name) {
    const Listing original = test::ListMidiFile(file);
    ASSERT_GE(original.format, 0) << name;
    const std::string saved = LoadAndSave(file);
    ExpectSameMusic(original, test::ListMidiFile(saved), name);
    // What was saved once saves again byte for byte.
    EXPECT_EQ(LoadAndSave(saved), saved) << name;
}

std::string EndAfter(int delta) {
    std::string out;
    test::AppendDelta(out, static_cast<uint32_t>(delta));
    return out + Bytes({0xFF, 0x2F, 0x00});
}

// One fixture for each way a load and save used to change the music.
TEST(SmfKeepsMusic, FixturesOfEveryKindOfLoss) {
    const std::string note = Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40});
    struct Case {
        const char* name;
        std::string file;
    };
    std::vector<std::string> manyTracks;
    for (int t = 0; t < 130; ++t)
        manyTracks.push_back(Bytes({0x00, 0xC0 | (t % 16), t % 128}) + EndAfter(t));
    const Case cases[] = {
        {"trailing bars after the last note", test::MidiFile(0, 96, {note + EndAfter(96 * 8)})},
        {"tracks ending at different times",
         test::MidiFile(1, 96,
                        {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + EndAfter(1000),
                         note + EndAfter(50)})},
        {"tempo of 84.49 quarter notes per minute",
         test::MidiFile(0, 96,
                        {Bytes({0x00, 0xFF, 0x51, 0x03, 0x0A, 0xD5, 0xA5}) + note + EndAfter(0)})},
        {"time signature with its own clocks and 32nds",
         test::MidiFile(0, 96,
                        {Bytes({0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08, 0x00, 0xFF, 0x58,
                                0x04, 0x02, 0x02, 0x18, 0x10}) +
                         note + EndAfter(0)})},
        {"empty track name",
         test::MidiFile(1, 96,
                        {Bytes({0x00, 0xFF, 0x03, 0x00}) + EndAfter(0),
                         Bytes({0x00, 0xFF, 0x03, 0x00}) + note + EndAfter(0)})},
        {"SysEx split into packets, and an escape",
         test::MidiFile(0, 96,
                        {Bytes({0x00, 0xF0, 0x03, 0x43, 0x12, 0x00, 0x10, 0xF7, 0x04,
                                0x43, 0x12, 0x00, 0xF7, 0x10, 0xF7, 0x03, 0x90, 0x3C,
                                0x64, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) +
                         EndAfter(0)})},
        {"130 tracks", test::MidiFile(1, 96, manyTracks)},
        {"an empty track among others",
         test::MidiFile(1, 96, {note + EndAfter(0), EndAfter(0), note + EndAfter(10)})},
        {"a note never ended, and a note-off that closes nothing",
         test::MidiFile(
             0, 96,
             {Bytes({0x00, 0x80, 0x40, 0x00, 0x00, 0x90, 0x3E, 0x50}) + note + EndAfter(200)})},
    };
    for (const Case& c : cases)
        ExpectKeepsMusic(c.file, c.name);
}

// The 31 files of a Debian package of game music, when it is installed.
TEST(SmfKeepsMusic, EveryFileOfTheOpenMsxSet) {
    const std::filesystem::path folder = "/usr/share/games/openttd/baseset/openmsx";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".mid") files.push_back(entry.path());
    if (files.empty()) GTEST_SKIP() << "openttd-openmsx is not installed";
    EXPECT_EQ(files.size(), 31u);
    for (const std::filesystem::path& path : files) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path.string(), bytes).ok()) << path;
        ExpectKeepsMusic(bytes, path.filename().string());
    }
}

}  // namespace
}  // namespace elq
