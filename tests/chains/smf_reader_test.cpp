/*
 * Tests how ReadMidiBytes, LoadMidiFile and lang::ReadMidiFile load Standard MIDI File bytes into
 * a chain of a ChainStore. They cover how tracks merge by time, how each kind of event becomes a
 * row, and how damaged, refused, missing and oversized input is reported through SmfReadResult.
 * Files are built in memory with the MidiFile, Chunk and Bytes helpers. Results are compared as
 * ChainRows rows giving time, track, status, two data values, text and, for notes, the partner's
 * row index. Refusals leave the chain empty, while damaged files keep the events read before the
 * damage and record the file in PartialSource. Many tests finish with ExpectConsistent, so even
 * partial loads must leave the store well formed.
 */
#include "chains/smf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "base/safe_file.h"
#include "base/scripted_prompts.h"
#include "base/temp_folder.h"
#include "chains/chain_test_util.h"
#include "chains/smf_rows.h"
#include "chains/smf_test_files.h"
#include "lang/runtime/midi_files.h"

namespace elq {
namespace {

using test::Bytes;
using test::ChainRows;
using test::kEndOfTrack;
using test::MidiFile;
using test::Row;
using test::Unpaired;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The name every read is given; headers, messages and PartialSource are checked against it.
constexpr const char* kPath = "/music/song.mid";

// The rows of chain 1 after reading a format-0 file of one track with these events.
std::vector<Row> ReadTrack(const std::string& events) {
    ChainStore store;
    const SmfReadResult result =
        ReadMidiBytes(store, 1, MidiFile(0, 96, {events + kEndOfTrack}), kPath);
    // The streamed status message explains a failed read in the test output.
    EXPECT_EQ(result.Code(), SmfReadStatus::kRead) << result.status.message();
    return Unpaired(ChainRows(store, 1));
}

TEST(SmfReader, ConductorAndTwoNoteTracksMergeByTime) {
    ChainStore store;
    // The conductor holds a tempo of 500000 microseconds and a time signature whose fields are 3,
    // 2, 0x18 and 8.
    const std::string conductor =
        Bytes({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x58, 4, 3, 2, 0x18, 8}) + kEndOfTrack;
    const std::string one = Bytes({0, 0x90, 60, 100, 0x60, 0x80, 60, 64}) + kEndOfTrack;
    const std::string two = Bytes({0x30, 0x91, 64, 90, 0x60, 0x81, 64, 0}) + kEndOfTrack;
    const SmfReadResult result =
        ReadMidiBytes(store, 1, MidiFile(1, 96, {conductor, one, two}), kPath);
    EXPECT_EQ(result.Code(), SmfReadStatus::kRead);
    EXPECT_TRUE(result.loaded);
    // Metas appear with their type as status (81 tempo, 88 time signature): the tempo as 120
    // quarter notes per minute and the signature as 3 and 4, with the file's bytes kept as hex
    // text. The notes of both tracks merge by time (0, 0x30, 0x60, 0x90), and each pair points at
    // the other: rows 2 and 4, rows 3 and 5.
    EXPECT_THAT(ChainRows(store, 1),
                ElementsAre(Row{0, 1, 81, 120, 0, "07 A1 20 "}, Row{0, 1, 88, 3, 4, "03 02 18 08 "},
                            Row{0, 2, 0x90, 60, 100, "", 4}, Row{0x30, 3, 0x91, 64, 90, "", 5},
                            Row{0x60, 2, 0x80, 60, 64, "", 2}, Row{0x90, 3, 0x81, 64, 0, "", 3}));
    // A fresh load records the file's type, division and path, and leaves the chain marked
    // unchanged.
    const ChainHeader& header = store.Header(1);
    EXPECT_EQ(header.FileType, 1);
    EXPECT_EQ(header.Division, 96);
    EXPECT_EQ(header.FileName, kPath);
    EXPECT_FALSE(header.Changed);
    test::ExpectConsistent(store);
}

// Many tracks with events at shared times: by time, then by track, then in the file's order.
TEST(SmfReader, ManyTracksMergeByTimeThenTrackThenFileOrder) {
    constexpr int kTracks = 300;
    std::mt19937 rng(1313);
    std::vector<std::string> chunks;
    std::vector<Row> expected;
    for (int t = 0; t < kTracks; ++t) {
        std::string events;
        int32_t ticks = 0;
        const int count = t % 50 == 7 ? 0 : 6;  // some tracks hold nothing
        for (int i = 0; i < count; ++i) {
            // Deltas of 0 to 2 make many events of different tracks share a time.
            const int delta = static_cast<int>(rng() % 3);
            ticks += delta;
            // The third event of each track is a marker naming the track, so metas and channel
            // events interleave.
            if (i == 2) {
                const std::string name = "t" + std::to_string(t);
                events += Bytes({delta, 0xFF, kMetaMarker, static_cast<int>(name.size())}) + name;
                expected.push_back({ticks, t + 1, kMetaMarker, 0, 0, name});
            } else {
                events += Bytes({delta, 0xB0 | (t % 16), i, t % 128});
                expected.push_back({ticks, t + 1, 0xB0 | (t % 16), i, t % 128});
            }
        }
        chunks.push_back(events + kEndOfTrack);
    }
    // A stable sort on time alone keeps, within each time, the track order and then the file order
    // the rows were pushed in, which is the order the reader must give.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Row& a, const Row& b) { return a.ticks < b.ticks; });
    ChainStore store;
    EXPECT_EQ(ReadMidiBytes(store, 1, MidiFile(1, 96, chunks), kPath).Code(), SmfReadStatus::kRead);
    EXPECT_EQ(ChainRows(store, 1), expected);
    test::ExpectConsistent(store);
}

// Damage in a middle track: the tracks before it and its events before the damage are read,
// merged as usual; the tracks after it are not.
TEST(SmfReader, DamageInAMiddleTrackKeepsWhatCameBefore) {
    const std::string one = Bytes({0, 0xC0, 1, 10, 0xC0, 2}) + kEndOfTrack;
    // The time signature's denominator field of 15 is unreadable, so track two stops after its
    // program change and track three is never read; track one's event at 10 still merges after
    // track two's at 5.
    const std::string two = Bytes({5, 0xC1, 3, 0, 0xFF, 0x58, 4, 4, 15, 24, 8}) + kEndOfTrack;
    const std::string three = Bytes({0, 0xC2, 4}) + kEndOfTrack;
    ChainStore store;
    const SmfReadResult result = ReadMidiBytes(store, 1, MidiFile(1, 96, {one, two, three}), kPath);
    EXPECT_EQ(result.Code(), SmfReadStatus::kDamaged);
    EXPECT_TRUE(result.loaded);
    EXPECT_THAT(ChainRows(store, 1),
                ElementsAre(Row{0, 1, 0xC0, 1, 0}, Row{5, 2, 0xC1, 3, 0}, Row{10, 1, 0xC0, 2, 0}));
}

// A batch run loads file after file into one chain: the store must not grow with each load.
TEST(SmfReader, LoadingAgainTakesNoNewRecords) {
    const std::string file = test::GeneratedMidiFile(1, 4, 400);
    ChainStore store;
    ReadMidiBytes(store, 1, file, kPath);
    const std::vector<Row> first = ChainRows(store, 1);
    // The pool top after one load is the limit that later loads of the same file must not pass, so
    // reloads must reuse the records the previous load left.
    const Pointer top = store.PoolTop();
    for (int load = 0; load < 3; ++load) {
        ReadMidiBytes(store, 1, file, kPath);
        EXPECT_EQ(store.PoolTop(), top);
        EXPECT_EQ(ChainRows(store, 1), first);
    }
    test::ExpectConsistent(store);
}

TEST(SmfReader, RunningStatusAndZeroVelocityNoteOnGiveAPairedNoteOff) {
    ChainStore store;
    // The bare 0x3C after delta 0x60 reuses status 0x90 (running status), and velocity 0 turns it
    // into a note-off at tick 96, paired with the note-on in row 0; the track also has no End of
    // Track.
    ReadMidiBytes(store, 1, MidiFile(0, 96, {Bytes({0, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0})}), kPath);
    EXPECT_THAT(ChainRows(store, 1),
                ElementsAre(Row{0, 1, 0x90, 0x3C, 0x40, "", 1}, Row{96, 1, 0x80, 0x3C, 0, "", 0}));
}

TEST(SmfReader, RunningStatusCarriesAcrossMetaSysExAndTracks) {
    ChainStore store;
    // 0xC5 takes one data byte. After a text meta and a SysEx the bare 9 still reads as a program
    // change on channel 5, and so does the bare 10 that opens track two; SysEx rows show status −1
    // with their bytes as hex.
    const std::string one = Bytes({0, 0xC5, 7, 0, 0xFF, 1, 1, 'x', 0, 0xF0, 1, 0xF7, 0, 9});
    const std::string two = Bytes({0, 10});
    ReadMidiBytes(store, 1, MidiFile(1, 96, {one + kEndOfTrack, two + kEndOfTrack}), kPath);
    EXPECT_THAT(ChainRows(store, 1), ElementsAre(Row{0, 1, 0xC5, 7, 0}, Row{0, 1, 1, 0, 0, "x"},
                                                 Row{0, 1, -1, 0, 0, "F0 F7 "},
                                                 Row{0, 1, 0xC5, 9, 0}, Row{0, 2, 0xC5, 10, 0}));
}

TEST(SmfReader, MapsEveryKindOfEvent) {
    // Channel messages keep their status and data bytes; program change (C3) and channel pressure
    // (D4) take one data byte and leave the second value 0; the 6/8 signature shows as 6 and 8
    // beside its hex bytes.
    EXPECT_THAT(ReadTrack(Bytes({0,  0xA1, 60,   5, 0,    0xB2, 7,    100,  0, 0xC3, 9, 0,  0xD4,
                                 33, 0,    0xE5, 0, 0x40, 0,    0xFF, 0x58, 4, 6,    3, 24, 8})),
                ElementsAre(Row{0, 1, 0xA1, 60, 5}, Row{0, 1, 0xB2, 7, 100}, Row{0, 1, 0xC3, 9, 0},
                            Row{0, 1, 0xD4, 33, 0}, Row{0, 1, 0xE5, 0, 0x40},
                            Row{0, 1, 88, 6, 8, "06 03 18 08 "}));
}

TEST(SmfReader, TempoIsQuarterNotesPerMinuteRoundedHalfToEven) {
    // Tempo is 60000000 divided by the microseconds: 461538 gives 130.0001, so 130; 90000000 gives
    // 0.67, so 1; 200000000 gives 0.3, so 0. Results above 32767, such as 60000 from 1000
    // microseconds, stop at 32767.
    const struct {
        std::string data;
        int tempo;
    } cases[] = {
        {Bytes({0x07, 0xA1, 0x20}), 120},        // 500000
        {Bytes({0x07, 0x0A, 0xE2}), 130},        // 461538
        {Bytes({0x01, 0xC9, 0xC3, 0x80}), 2},    // 30000000, four bytes
        {Bytes({0x00, 0x02, 0x71, 0x00}), 375},  // 160000 gives exactly 375
        {Bytes({0x0F, 0x42, 0x40}), 60},         // 1000000
        {Bytes({0x03, 0x93, 0x87, 0x00}), 1},    // 60000000
        {Bytes({0x05, 0x5D, 0x4A, 0x80}), 1},    // 90000000: 0.67
        {Bytes({0x0B, 0xEB, 0xC2, 0x00}), 0},    // 200000000: 0.3
        {Bytes({0x03, 0xE8}), 32767},            // 1000 microseconds would be 60000
    };
    for (const auto& c : cases) {
        // The meta's length byte is taken from the data, so both 3-byte and 4-byte tempo fields
        // are tried.
        std::string event = Bytes({0, 0xFF, 0x51, static_cast<int>(c.data.size())}) + c.data;
        const std::vector<Row> rows = ReadTrack(event);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].data1, c.tempo) << rows[0];
        EXPECT_EQ(HexTextToBytes(rows[0].text), c.data) << "the file's microseconds are kept";
    }
}

TEST(SmfReader, TextMetasKeepTheirBytesOtherMetasBecomeHexText) {
    // Meta types 1, 2, 3, 5 and 6 keep their raw bytes, even a tab and a byte above 127, while
    // types 0x59, 0x7F and 4 come back as hex text.
    EXPECT_THAT(
        ReadTrack(Bytes({0,    0xFF, 0x01, 3,    'a',  '\t', 0xE9, 0,    0xFF, 0x02, 1,    'c',
                         0,    0xFF, 0x03, 2,    'T',  'n',  0,    0xFF, 0x05, 2,    'l',  'a',
                         0,    0xFF, 0x06, 1,    'M',  0,    0xFF, 0x59, 2,    0xFE, 0x00, 0,
                         0xFF, 0x7F, 3,    0x43, 0x7B, 0x01, 0,    0xFF, 0x04, 2,    'P',  'i'})),
        ElementsAre(Row{0, 1, 1, 0, 0, "a\t\xE9"}, Row{0, 1, 2, 0, 0, "c"},
                    Row{0, 1, 3, 0, 0, "Tn"}, Row{0, 1, 5, 0, 0, "la"}, Row{0, 1, 6, 0, 0, "M"},
                    Row{0, 1, 0x59, 0, 0, "FE 00 "}, Row{0, 1, 0x7F, 0, 0, "43 7B 01 "},
                    Row{0, 1, 4, 0, 0, "50 69 "}));
}

// Empty metas are kept (an empty track name is a track name) but for empty Text events; End of
// Track gives the track's end, and tempos of 0 microseconds, time signatures without a
// denominator and meta types above 127 leave no trace.
TEST(SmfReader, EmptyMetasAreKeptEndOfTrackAndInvalidMetasLeaveNoTrace) {
    // Only the empty track name yields a row. The empty text, tempos with no bytes or of zero,
    // signatures of zero or one byte, the meta of type 0x90 and the End of Track give none.
    EXPECT_THAT(ReadTrack(Bytes({0,    0xFF, 0x03, 0,    0,    0xFF, 0x01, 0, 0, 0xFF, 0x51, 0, 0,
                                 0xFF, 0x58, 0,    0,    0xFF, 0x58, 1,    3, 0, 0xFF, 0x90, 2, 60,
                                 1,    0,    0xFF, 0x51, 3,    0,    0,    0, 0, 0xFF, 0x2F, 0})),
                ElementsAre(Row{0, 1, 3, 0, 0, ""}));
}

// Every packet as the file has it: F0 with or without its closing F7, F7 and its bytes.
TEST(SmfReader, SysExKeepsEveryPacketWhole) {
    // Four packets: F0 closed by F7, F0 without F7, an F7 packet, and an F0 of length 0. Each
    // row's hex is the packet's status byte followed by its bytes, without the length byte.
    EXPECT_THAT(
        ReadTrack(Bytes({0,    0xF0, 5,    0x7E, 0x7F, 9, 1,    0xF7, 0, 0xF0, 3,
                         0x43, 0x10, 0x00, 0,    0xF7, 2, 0x01, 0xF7, 0, 0xF0, 0})),
        ElementsAre(Row{0, 1, -1, 0, 0, "F0 7E 7F 09 01 F7 "}, Row{0, 1, -1, 0, 0, "F0 43 10 00 "},
                    Row{0, 1, -1, 0, 0, "F7 01 F7 "}, Row{0, 1, -1, 0, 0, "F0 "}));
}

TEST(SmfReader, TimeSignatureGetsItsTwinInTheMapChain) {
    ChainStore store;
    ReadMidiBytes(store, 3,
                  MidiFile(0, 480, {Bytes({0, 0xFF, 0x58, 4, 6, 3, 24, 8}) + kEndOfTrack}), kPath);
    // The loaded chain holds just the signature; its twin goes only to chain 23.
    ASSERT_EQ(ChainRows(store, 3).size(), 1u);
    EXPECT_THAT(Unpaired(ChainRows(store, 3)), ElementsAre(Row{0, 1, 88, 6, 8, "06 03 18 08 "}));
    // The twin counts 6/8 as 3 and 4, three quarter-note beats a bar, but keeps the same file
    // bytes.
    EXPECT_THAT(Unpaired(ChainRows(store, 23)), ElementsAre(Row{0, 1, 88, 3, 4, "06 03 18 08 "}));
    // Source and twin point at each other through Partner.
    const Pointer source = store.First(3);
    EXPECT_EQ(store.Event(store.Event(source).Partner).Partner, source);
}

TEST(SmfReader, SkipsUnknownChunksEmptyOnesTooAndLongHeaders) {
    ChainStore store;
    // The header chunk is 9 bytes long, 3 more than the format, track count and division need, so
    // the extra bytes must be skipped.
    const std::string header = test::Chunk("MThd", Bytes({0, 1, 0, 2, 0, 96, 0xAA, 0xBB, 0xCC}));
    const std::string file = header + test::Chunk("XFIH", "junk") +
                             test::Chunk("MTrk", Bytes({0, 0xC0, 5}) + kEndOfTrack) +
                             test::Chunk("EMPT", "") +
                             test::Chunk("MTrk", Bytes({1, 0xC1, 6}) + kEndOfTrack);
    const SmfReadResult result = ReadMidiBytes(store, 1, file, kPath);
    EXPECT_EQ(result.Code(), SmfReadStatus::kRead);
    // Track numbers count MTrk chunks only, so the skipped XFIH and empty EMPT chunks do not shift
    // them.
    EXPECT_THAT(ChainRows(store, 1), ElementsAre(Row{0, 1, 0xC0, 5, 0}, Row{1, 2, 0xC1, 6, 0}));
}

// A track of program changes: program n + 1 on channel n at tick 10 n, for each n of programs.
std::string ProgramTrack(std::initializer_list<int> programs, bool endOfTrack = true) {
    std::string events;
    int ticks = 0;
    for (const int n : programs) {
        // Programs must come in rising order, or the delta goes negative.
        events += Bytes({n * 10 - ticks, 0xC0 | n, n + 1});
        ticks = n * 10;
    }
    return endOfTrack ? events + kEndOfTrack : events;
}

// A track chunk whose length field says claimed rather than the body's size.
std::string ClaimedChunk(const std::string& body, uint32_t claimed) {
    return "MTrk" + test::BigEndian(claimed, 4) + body;
}

// The header's track count and each track's length are claims: every track chunk there is, is
// read, and where a claim and the chunks disagree the file counts as damaged, so that it is not
// saved back over itself as if it were whole.
TEST(SmfReader, ClaimsThatDisagreeWithTheChunksAreDamageButEveryTrackIsRead) {
    const std::string one = ProgramTrack({1});
    const std::string two = ProgramTrack({2, 3});
    const std::string three = ProgramTrack({4});
    const auto size = [](const std::string& body) { return static_cast<uint32_t>(body.size()); };
    // Every case below gives these four rows: program n + 1 on channel n at 10 n, for n from 1 to
    // 4, across tracks 1, 2 and 3.
    const std::vector<Row> all = {
        {10, 1, 0xC1, 2, 0}, {20, 2, 0xC2, 3, 0}, {30, 2, 0xC3, 4, 0}, {40, 3, 0xC4, 5, 0}};
    // Trailing zero bytes and padding after the last track still read as whole, as does a missing
    // End of Track when the lengths hold; a chunk header cut short after the last track counts as
    // damage.
    const struct {
        const char* what;
        std::string file;
        SmfReadStatus status;
        std::vector<Row> rows;
        std::string message;  // a part of it
    } cases[] = {
        {"every claim true", MidiFile(1, 96, {one, two, three}), SmfReadStatus::kRead, all, ""},
        {"header declares 1 track, 3 follow",
         test::HeaderChunk(1, 1, 96) + test::Chunk("MTrk", one) + test::Chunk("MTrk", two) +
             test::Chunk("MTrk", three),
         SmfReadStatus::kDamaged, all, "its header declares 1 track but 3 follow"},
        {"header declares 5 tracks, 3 follow",
         test::HeaderChunk(1, 5, 96) + test::Chunk("MTrk", one) + test::Chunk("MTrk", two) +
             test::Chunk("MTrk", three),
         SmfReadStatus::kDamaged, all, "declares 5 tracks but 3 follow"},
        {"a length too short in the middle",
         test::HeaderChunk(1, 3, 96) + test::Chunk("MTrk", one) + ClaimedChunk(two, 3) +
             test::Chunk("MTrk", three),
         SmfReadStatus::kDamaged, all, "a track's length does not match its events"},
        {"the last length too short",
         test::HeaderChunk(1, 3, 96) + test::Chunk("MTrk", one) + test::Chunk("MTrk", two) +
             ClaimedChunk(three, 1),
         SmfReadStatus::kDamaged, all, "length does not match"},
        {"a length reaching over the next track",
         test::HeaderChunk(1, 3, 96) + test::Chunk("MTrk", one) +
             ClaimedChunk(two, size(two) + 8 + size(three)) + test::Chunk("MTrk", three),
         SmfReadStatus::kDamaged, all, "length does not match"},
        {"the last length past the file's end",
         test::HeaderChunk(1, 3, 96) + test::Chunk("MTrk", one) + test::Chunk("MTrk", two) +
             ClaimedChunk(three, 1000),
         SmfReadStatus::kDamaged, all, "length does not match"},
        {"an event running past its length",
         test::HeaderChunk(1, 3, 96) + test::Chunk("MTrk", one) + test::Chunk("MTrk", two) +
             ClaimedChunk(three, size(three) - 1),
         SmfReadStatus::kDamaged, all, "length does not match"},
        {"zero bytes after the last track",
         MidiFile(1, 96, {one, two, three}) + std::string(7, '\0'), SmfReadStatus::kRead, all, ""},
        {"no End of Track, lengths true",
         MidiFile(1, 96, {ProgramTrack({1}, false), two, ProgramTrack({4}, false)}),
         SmfReadStatus::kRead, all, ""},
        {"padding after the last track", MidiFile(1, 96, {one, two, three}) + "\x1a\x1a\x1a",
         SmfReadStatus::kRead, all, ""},
        {"a track chunk cut in its header after the last track",
         MidiFile(1, 96, {one, two, three}) + std::string("MTrk\0\0", 6), SmfReadStatus::kDamaged,
         all, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChainStore store;
        const SmfReadResult result = ReadMidiBytes(store, 1, c.file, kPath);
        EXPECT_EQ(result.Code(), c.status) << result.status.message();
        // Even damaged files count as loaded here, with every track read.
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(ChainRows(store, 1), c.rows);
        // An empty expected part matches any message; the cases that name a part must also name
        // the file.
        EXPECT_THAT(result.status.message(), HasSubstr(c.message));
        if (!c.message.empty()) {
            EXPECT_THAT(result.status.message(), HasSubstr(kPath));
        }
        // A chain that holds only part of its file knows which file that is.
        EXPECT_EQ(store.Header(1).PartialSource,
                  c.status == SmfReadStatus::kRead ? "" : std::string(kPath));
        test::ExpectConsistent(store);
    }
}

TEST(SmfReader, RefusalsLeaveTheChainEmpty) {
    const struct {
        std::string file;
        SmfReadStatus status;
        std::string message;
    } cases[] = {
        {"RIFF....", SmfReadStatus::kNotMidiFile, ""},
        {"MTh", SmfReadStatus::kNotMidiFile, ""},
        {MidiFile(2, 96, {}), SmfReadStatus::kUnsupportedFormat,
         "Only midi file types 0 and 1 are supported."},
        {MidiFile(1, 0xE728, {}), SmfReadStatus::kSmpteDivision,
         "Only midifiles with metrical time resolution 1 are supported."},
    };
    for (const auto& c : cases) {
        ChainStore store;
        // The chain holds a note and a signature beforehand, so the checks below show that a
        // refusal empties it; chain 21 is checked as well.
        test::Add(store, 1, 5, 0x90, 60, 1);
        test::Add(store, 1, 9, kMetaTimeSignature, 3, 4);
        test::TempFile file(c.file);
        test::ScriptedPrompts prompts;
        // Each case is refused twice on one store: through lang::ReadMidiFile, which reports to
        // prompts, then through LoadMidiFile for the status code.
        EXPECT_FALSE(lang::ReadMidiFile(store, 1, file.Path(), prompts));
        EXPECT_EQ(LoadMidiFile(store, 1, file.Path()).Code(), c.status);
        // Only the format and division refusals show a message; bytes that are not a MIDI file are
        // refused silently.
        if (c.message.empty()) {
            EXPECT_THAT(prompts.messages, IsEmpty());
        } else {
            EXPECT_THAT(prompts.messages, ElementsAre(c.message));
        }
        EXPECT_THAT(ChainRows(store, 1), IsEmpty());
        EXPECT_THAT(ChainRows(store, 21), IsEmpty());
        // Refusal leaves the chain marked unchanged.
        EXPECT_FALSE(store.Header(1).Changed);
    }
}

TEST(SmfReader, SmpteRefusalKeepsNameTypeAndDivisionOthersClearThem) {
    ChainStore store;
    // After an SMPTE refusal the header keeps the path, type 1 and division 0xE728; the type-2
    // refusal that follows resets them to no name, type 0 and division 480.
    ReadMidiBytes(store, 1, MidiFile(1, 0xE728, {}), kPath);
    EXPECT_EQ(store.Header(1).FileName, kPath);
    EXPECT_EQ(store.Header(1).FileType, 1);
    EXPECT_EQ(store.Header(1).Division, 0xE728);
    ReadMidiBytes(store, 1, MidiFile(2, 96, {}), kPath);
    EXPECT_EQ(store.Header(1).FileName, "");
    EXPECT_EQ(store.Header(1).FileType, 0);
    EXPECT_EQ(store.Header(1).Division, 480);
}

TEST(SmfReader, MissingFileIsRefusedQuietlyWithAReasonForTheCaller) {
    ChainStore store;
    test::Add(store, 1, 0, 0xC0, 1);
    test::ScriptedPrompts prompts;
    // A missing file shows no prompt, though the chain is still emptied; the reason, naming the
    // path, is only in LoadMidiFile's status.
    EXPECT_FALSE(lang::ReadMidiFile(store, 1, "/no/such/file.mid", prompts));
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_THAT(ChainRows(store, 1), IsEmpty());
    const SmfReadResult result = LoadMidiFile(store, 1, "/no/such/file.mid");
    EXPECT_EQ(result.Code(), SmfReadStatus::kCannotOpen);
    EXPECT_THAT(result.status.message(), HasSubstr("/no/such/file.mid"));
}

// The whole message expected when damage is found in the file at kPath.
const std::string kDamageMessage =
    "The MIDI file /music/song.mid is damaged: only the events before the damage were read.";

TEST(SmfReader, FileCutInsideAChunkKeepsTheEventsBeforeAndSaysSo) {
    ChainStore store;
    // A note-on, a controller, then the file ends inside the next event.
    const std::string file =
        MidiFile(0, 96, {Bytes({0, 0x90, 60, 100, 10, 0xB0, 7, 99, 10, 0x80, 60}) + kEndOfTrack});
    // The cut keeps 14 header bytes, 8 track-chunk header bytes and 10 event bytes: the note-on
    // (4), the controller (4), then the note-off's delta and status without its data.
    const SmfReadResult result = ReadMidiBytes(store, 1, file.substr(0, 14 + 8 + 10), kPath);
    EXPECT_EQ(result.Code(), SmfReadStatus::kDamaged);
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.ShowsMessage());
    EXPECT_EQ(result.status.message(), kDamageMessage);
    // The note-on gets a note-off where the track ends: with the last event read whole.
    EXPECT_THAT(ChainRows(store, 1),
                ElementsAre(Row{0, 1, 0x90, 60, 100, "", 2}, Row{10, 1, 0xB0, 7, 99},
                            Row{10, 1, 0x80, 60, 0, "", 0}));
}

TEST(SmfReader, UnreadableEventsCountAsDamage) {
    const std::string cases[] = {
        Bytes({0, 0x3C, 0x40}),                                // data byte before any status
        Bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 1}),        // time beyond 32 bits
        Bytes({0, 0xFF, 0x58, 4, 4, 15, 24, 8}),               // denominator 2 to the 15th
        Bytes({0, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}),  // meta longer than the file
    };
    for (const std::string& events : cases) {
        ChainStore store;
        // A text event first: it sets no running status.
        const std::string file =
            MidiFile(0, 96, {Bytes({0, 0xFF, 1, 1, 'a'}) + events + kEndOfTrack});
        const SmfReadResult result = ReadMidiBytes(store, 1, file, kPath);
        EXPECT_EQ(result.Code(), SmfReadStatus::kDamaged);
        // In every case only the text event before the unreadable one is kept.
        EXPECT_THAT(ChainRows(store, 1), ElementsAre(Row{0, 1, 1, 0, 0, "a"}));
    }
}

TEST(SmfReader, EveryCutOfAGeneratedFileLoadsSafely) {
    const std::string file = test::GeneratedMidiFile(1, 3, 60);
    // Every prefix, from empty to one byte short, must leave the store consistent; from 22 bytes
    // on (14 for the header chunk plus 8 for a track chunk header) the load must also take effect.
    for (size_t size = 0; size < file.size(); ++size) {
        ChainStore store;
        const SmfReadResult result = ReadMidiBytes(store, 1, file.substr(0, size), kPath);
        if (size >= 22) {
            EXPECT_TRUE(result.loaded) << size;
        }
        test::ExpectConsistent(store);
    }
}

TEST(SmfReader, FullPoolKeepsWhatFittedPairedAndSaysSo) {
    ChainStore store;
    store.SetPoolLimit(kFirstEventPointer + 9);  // room for ten events
    // The file holds more events than the ten records allow, so the read stops at kPoolFull with a
    // message, and what it kept must still be consistent.
    const SmfReadResult result = ReadMidiBytes(store, 1, test::GeneratedMidiFile(0, 1, 40), kPath);
    EXPECT_EQ(result.Code(), SmfReadStatus::kPoolFull);
    EXPECT_TRUE(result.ShowsMessage());
    EXPECT_THAT(result.status.message(), HasSubstr("too large"));
    test::ExpectConsistent(store);
}

TEST(SmfReader, LoadingReplacesWhatTheChainHeld) {
    ChainStore store;
    test::Add(store, 1, 0, 0xC0, 1);
    // Changed is set first, so the test shows that a successful load clears it.
    store.Header(1).Changed = true;
    test::TempFile file(MidiFile(0, 120, {Bytes({5, 0xC0, 2}) + kEndOfTrack}));
    test::ScriptedPrompts prompts;
    EXPECT_TRUE(lang::ReadMidiFile(store, 1, file.Path(), prompts));
    // The earlier program change is gone; only the file's event at tick 5 remains.
    EXPECT_THAT(ChainRows(store, 1), ElementsAre(Row{5, 1, 0xC0, 2, 0}));
    // The header takes the file's path and its division of 120.
    EXPECT_EQ(store.Header(1).FileName, file.Path());
    EXPECT_EQ(store.Header(1).Division, 120);
    EXPECT_FALSE(store.Header(1).Changed);
}

}  // namespace
}  // namespace elq
