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
#include "chains/smf_loss_fixtures.h"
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

// One fixture for each way a load and save used to change the music.
TEST(SmfKeepsMusic, FixturesOfEveryKindOfLoss) {
    for (const test::NamedMidiFile& c : test::LossFixtures())
        ExpectKeepsMusic(c.file, c.name);
}

// The 31 files of a Debian package of game music, when it is installed.
TEST(SmfKeepsMusic, EveryFileOfTheOpenMsxSet) {
    const std::vector<std::filesystem::path> files = test::OpenMsxFiles();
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
