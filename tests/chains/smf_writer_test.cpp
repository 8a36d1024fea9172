/*
 * Tests the Standard MIDI File writer. BuildMidiBytes turns chain 1 of a ChainStore, together with
 * the file type and division in its header, into file bytes. The tests compare those bytes with
 * bytes built by hand, or read them back through ReadMidiBytes. SmfFault judges file structure on
 * its own, apart from the reader. The fixture and the last test cover saving to disk: overwrite
 * questions, one answer kept for a whole run, failed writes, and refusing to replace the file that
 * a partly read chain came from.
 */
#include "chains/smf_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/safe_file.h"
#include "base/scripted_prompts.h"
#include "base/temp_folder.h"
#include "chains/chain_test_util.h"
#include "chains/smf_format.h"
#include "chains/smf_reader.h"
#include "chains/smf_rows.h"
#include "chains/smf_test_files.h"
#include "lang/runtime/midi_files.h"

namespace elq {
namespace {

using test::Bytes;
using test::ChainRows;
using test::Row;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Inserts into chain 1 at the place FindPosition gives for the ticks, so the chain stays in time
// order whatever order a test adds events in. The returned pointer lets a test change the event
// afterwards.
Pointer AddEvent(ChainStore& store, int32_t ticks, int status, int d1 = 0, int d2 = 0,
                 const std::string& text = "", int track = 1) {
    return store.InsertAfter(1, store.FindPosition(ticks, 1), ticks, status, d1, d2, text, 0, track,
                             true);
}

std::string Header(int format, int tracks, int division) {
    return test::HeaderChunk(format, tracks, division);
}

// The bytes of a one-track file holding these event bytes before End of Track.
std::string OneTrack(const std::string& events, int format = 0, int division = 480) {
    // Every event string carries its own leading delta; OneTrack adds only the closing End of
    // Track.
    return Header(format, 1, division) + test::Chunk("MTrk", events + test::kEndOfTrack);
}

TEST(SmfWriter, EventBytesFollowTheMapping) {
    const struct {
        int status, data1, data2;
        std::string text;
        std::string bytes;
    } cases[] = {
        {0x91, 60, 100, "", Bytes({0x91, 60, 100})},
        {0xC2, 5, 77, "", Bytes({0xC2, 5})},
        {0xD3, 40, 0, "", Bytes({0xD3, 40})},
        {0xE4, 0, 64, "", Bytes({0xE4, 0, 64})},
        {kMetaTempo, 120, 0, "", Bytes({0xFF, 0x51, 3, 0x07, 0xA1, 0x20})},
        {kMetaTempo, 4, 0, "", Bytes({0xFF, 0x51, 3, 0xE4, 0xE1, 0xC0})},
        {kMetaTempo, 3, 0, "", Bytes({0xFF, 0x51, 4, 0x01, 0x31, 0x2D, 0x00})},
        {kMetaTempo, 915, 0, "", Bytes({0xFF, 0x51, 3, 0x01, 0x00, 0x26})},
        {kMetaTempo, 916, 0, "", Bytes({0xFF, 0x51, 2, 0xFF, 0xDE})},
        {kMetaTimeSignature, 6, 8, "", Bytes({0xFF, 0x58, 4, 6, 3, 0x18, 8})},
        {kMetaTimeSignature, 7, 12, "", Bytes({0xFF, 0x58, 4, 7, 4, 0x18, 8})},
        {kMetaTimeSignature, 3, 32, "", Bytes({0xFF, 0x58, 4, 3, 5, 0x18, 8})},
        {kMetaTimeSignature, 5, 1, "", Bytes({0xFF, 0x58, 4, 5, 0, 0x18, 8})},
        {kMetaText, 0, 0, "hi\xE9", Bytes({0xFF, 1, 3, 'h', 'i', 0xE9})},
        {kMetaLyric, 0, 0, "", Bytes({0xFF, 5, 0})},
        {kStatusSysEx, 0, 0, "43 10 ", Bytes({0xF0, 3, 0x43, 0x10, 0xF7})},
        {kStatusSysEx, 0, 0, "F0 43 10 F7 ", Bytes({0xF0, 3, 0x43, 0x10, 0xF7})},
        {kStatusSysEx, 0, 0, "F0 43 10 ", Bytes({0xF0, 2, 0x43, 0x10})},
        {kStatusSysEx, 0, 0, "F7 90 3C 64 ", Bytes({0xF7, 3, 0x90, 0x3C, 0x64})},
        // A tempo keeps the file's microseconds until its shown tempo changes.
        {kMetaTempo, 84, 0, "0A D5 FF ", Bytes({0xFF, 0x51, 3, 0x0A, 0xD5, 0xFF})},
        {kMetaTempo, 120, 0, "0A D5 FF ", Bytes({0xFF, 0x51, 3, 0x07, 0xA1, 0x20})},
        // A time signature keeps its clocks per click and 32nds, also when it changes.
        {kMetaTimeSignature, 6, 8, "06 03 24 08 ", Bytes({0xFF, 0x58, 4, 6, 3, 0x24, 8})},
        {kMetaTimeSignature, 3, 8, "06 03 24 10 ", Bytes({0xFF, 0x58, 4, 3, 3, 0x24, 0x10})},
        {0x59, 0, 0, "FE 00 ", Bytes({0xFF, 0x59, 2, 0xFE, 0})},
        {0, 0, 0, "00 07", Bytes({0xFF, 0, 2, 0, 7})},
    };
    // Each case writes one event at tick 0 into a fresh store, hence the leading delta 0. Program
    // change and channel pressure get one data byte, so 77 is dropped. A tempo's length follows
    // the size of the value written: four bytes for 3, two for 916. The time signature denominator
    // becomes an exponent: 8 gives 3, 12 gives 4. In SysEx text a leading F0 and a trailing F7 are
    // framing, and text led by F7 becomes an F7 event.
    for (const auto& c : cases) {
        ChainStore store;
        AddEvent(store, 0, c.status, c.data1, c.data2, c.text);
        EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(Bytes({0}) + c.bytes))
            << c.status << " " << c.data1 << " " << c.data2 << " " << c.text;
    }
}

TEST(SmfWriter, NoteOnAndOffWithDeltaInTwoBytes) {
    ChainStore store;
    store.AddNote(1, 0, 0, 480, 0x3C, 0x64, 1);
    // The first event's partner is its note-off. With velocity 0x40 it is written as an 80
    // note-off carrying that velocity, after a delta of 480 encoded as 83 60.
    store.Event(store.Event(store.First(1)).Partner).Data2 = 0x40;
    EXPECT_EQ(BuildMidiBytes(store, 1),
              OneTrack(Bytes({0, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40})));
}

TEST(SmfWriter, EventsWithoutAFileFormAreLeftOut) {
    ChainStore store;
    AddEvent(store, 0, 0xFE);
    AddEvent(store, 10, 0xF8, 1, 2);  // MIDI clock from a program
    AddEvent(store, 20, 0xFA);
    AddEvent(store, 30, -5);
    AddEvent(store, 40, 0xC0, 9);
    // The events at 0, 10, 20 and 30 have no file form and are dropped. The program change still
    // gets delta 40, its distance from tick 0, because dropped events do not move the track time.
    EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(Bytes({40, 0xC0, 9})));
}

TEST(SmfWriter, DataBytesStayInsideTheirRange) {
    ChainStore store;
    AddEvent(store, 0, 0xB0, 300, -4);
    AddEvent(store, 0, kMetaTimeSignature, 400, 4);
    // The controller's 300 and -4 are clamped to 127 and 0. The numerator 400 becomes 255, the
    // most one byte holds, and denominator 4 becomes exponent 2.
    EXPECT_EQ(BuildMidiBytes(store, 1),
              OneTrack(Bytes({0, 0xB0, 127, 0, 0, 0xFF, 0x58, 4, 255, 2, 0x18, 8})));
}

TEST(SmfWriter, ZeroTempoBecomes120InTheChain) {
    ChainStore store;
    const Pointer tempo = AddEvent(store, 0, kMetaTempo, 0);
    EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(Bytes({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20})));
    // The writer also replaces the zero tempo in the chain itself.
    EXPECT_EQ(store.Event(tempo).Data1, 120);
}

TEST(SmfWriter, LongTextGetsATwoByteLength) {
    ChainStore store;
    AddEvent(store, 0, kMetaTrackName, 0, 0, std::string(200, 'n'));
    // Offset 22 skips the 14-byte header chunk and the 8-byte track tag and length, landing on the
    // event's delta. The length 200 is the quantity 81 48.
    EXPECT_EQ(BuildMidiBytes(store, 1).substr(22, 5), Bytes({0, 0xFF, 3, 0x81, 0x48}));
}

TEST(SmfWriter, AnEventOutOfOrderIsWrittenAtTheTrackTimeAndTheRestKeepTheirs) {
    ChainStore store;
    AddEvent(store, 100, 0xC0, 1);
    const Pointer later = AddEvent(store, 200, 0xC0, 2);
    AddEvent(store, 300, 0xC0, 3);
    // Set to 50 after insertion, the event still sits between 100 and 300 in the chain. It is
    // written with delta 0 at track time 100, and the last event keeps tick 300 with a delta of
    // 200, which is 81 48.
    store.Event(later).Ticks = 50;
    EXPECT_EQ(BuildMidiBytes(store, 1),
              OneTrack(Bytes({100, 0xC0, 1, 0, 0xC0, 2, 0x81, 0x48, 0xC0, 3})));
}

// Why bytes are not a Standard MIDI File that any reader takes, or "" when they are one: a
// header of format 0 or 1 with a division in ticks, the chunks it announces, quantities of at
// most four bytes, a status byte on every event, data bytes below 80h, and one End of Track
// that closes each track.
std::string SmfFault(std::string_view bytes) {
    size_t pos = 0;
    // Reads size bytes big-endian and stops quietly at the end of input, so a cut-off header
    // yields a short value instead of a failure.
    auto number = [&](int size) {
        uint32_t value = 0;
        for (int i = 0; i < size && pos < bytes.size(); ++i)
            value = value << 8 | static_cast<uint8_t>(bytes[pos++]);
        return value;
    };
    // Takes at most four bytes. A fourth byte with its high bit still set, or the end of input,
    // returns false, which enforces the four-byte limit.
    auto varLen = [&](uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4 && pos < bytes.size(); ++i) {
            const auto b = static_cast<uint8_t>(bytes[pos++]);
            value = value << 7 | (b & 0x7Fu);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    };
    // The comma sets pos to 4 before the header length is read, and that length must be 6.
    if (bytes.substr(0, 4) != "MThd" || (pos = 4, number(4)) != 6) return "header";
    const uint32_t format = number(2), tracks = number(2), division = number(2);
    if (format > 1 || (format == 0 && tracks != 1)) return "format";
    // A division of 0 is rejected, and so is one with the top bit set, which is an SMPTE division.
    if (division == 0 || division > 0x7FFF) return "division";
    for (uint32_t t = 0; t < tracks; ++t) {
        if (bytes.substr(pos, 4) != "MTrk") return "track tag";
        pos += 4;
        const size_t end = pos + number(4);
        if (end > bytes.size()) return "track length";
        bool ended = false;
        while (pos < end) {
            uint32_t delta = 0, length = 0;
            // Checked before each further event, so any byte after End of Track inside the chunk
            // is reported.
            if (ended) return "event after End of Track";
            if (!varLen(delta) || pos >= end) return "delta";
            // A status below 80h, as running status would give, falls to the last branch and is
            // reported, so every event needs its own status byte.
            const auto status = static_cast<uint8_t>(bytes[pos++]);
            if (status == 0xFF || status == 0xF0) {
                const int type = status == 0xFF ? static_cast<uint8_t>(bytes[pos++]) : -1;
                if (!varLen(length) || pos + length > end) return "length";
                if (type == 0x2F) ended = length == 0;
                if (type == 0x2F && !ended) return "End of Track with data";
                // SysEx must be non-empty and end in F7 within its length. An F7 escape event has
                // no branch here and is reported as a status fault.
                if (type == -1 && (length == 0 || bytes[pos + length - 1] != '\xF7')) return "F7";
                pos += length;
            } else if (status >= 0x80 && status < 0xF0) {
                // C0 through DF carry one data byte and the other channel statuses carry two, each
                // below 80h.
                const int data = status >= 0xC0 && status < 0xE0 ? 1 : 2;
                for (int i = 0; i < data; ++i) {
                    if (pos >= end || static_cast<uint8_t>(bytes[pos++]) > 0x7F) return "data";
                }
            } else {
                return "status";
            }
        }
        // The track must close with End of Track exactly at the chunk's announced end.
        if (!ended || pos != end) return "track end";
    }
    // Any chunk after the announced tracks, an unknown one included, counts as trailing bytes.
    return pos == bytes.size() ? "" : "trailing bytes";
}

// Whatever a chain holds, the file is valid and reads back, with every time that a file can
// hold kept and times before 0 written at 0.
TEST(SmfWriter, EveryChainGivesAValidFileThatReadsBack) {
    struct Case {
        const char* what;
        std::vector<int32_t> ticks;
        std::vector<int32_t> readBack;
        int fileType = 0;
        int32_t division = 480;
    };
    constexpr int32_t kMax = INT32_MAX;
    // kMax lies past 0x0FFFFFFF, the most four bytes hold, so the writer must bridge that gap
    // without a longer quantity and still read back kMax. INT32_MIN is written at 0, which leaves
    // a gap of kMax. Format 2 and the zero, SMPTE and negative divisions must still yield a file
    // that SmfFault accepts: format 0 or 1, with a division in ticks.
    const Case cases[] = {
        {"negative ticks", {-100, 50}, {0, 50}},
        {"delta beyond four bytes", {0, kMax}, {0, kMax}},
        {"first event far away", {0x10000000}, {0x10000000}},
        {"delta that overflows", {INT32_MIN, kMax}, {0, kMax}},
        {"far apart in format 1", {5, 0x7FFFFFF0}, {5, 0x7FFFFFF0}, 1},
        {"a format no reader takes", {1}, {1}, 2},
        {"no division", {1}, {1}, 0, 0},
        {"an SMPTE division", {1}, {1}, 0, 0xE250},
        {"a negative division", {1}, {1}, 0, -480},
    };
    for (const Case& c : cases) {
        ChainStore store;
        store.Header(1).FileType = static_cast<int16_t>(c.fileType);
        store.Header(1).Division = c.division;
        for (const int32_t ticks : c.ticks)
            AddEvent(store, ticks, 0xC0, 1);
        const std::string bytes = BuildMidiBytes(store, 1);
        EXPECT_EQ(SmfFault(bytes), "") << c.what;
        ChainStore back;
        EXPECT_EQ(ReadMidiBytes(back, 1, bytes, "x.mid").Code(), SmfReadStatus::kRead) << c.what;
        EXPECT_EQ(test::TicksOf(back, 1), c.readBack) << c.what;
    }
}

TEST(SmfWriter, AnEndOfTrackInTheChainIsLeftToTheWriter) {
    ChainStore store;
    AddEvent(store, 10, smf::kMetaEndOfTrack, 0, 0, "01 ");
    AddEvent(store, 20, 0xC0, 1);
    // The chain's End of Track, at 10 and carrying data, is not written. The program change keeps
    // delta 20 from tick 0, and the writer closes the track with its own End of Track.
    EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(Bytes({20, 0xC0, 1})));
}

TEST(SmfWriter, FormatOneWritesOneChunkPerTrackNumberInAscendingOrder) {
    ChainStore store;
    store.Header(1).FileType = 1;
    store.Header(1).Division = 96;
    AddEvent(store, 0, 0xC0, 1, 0, "", 5);
    AddEvent(store, 10, 0xC1, 2, 0, "", 2);
    AddEvent(store, 20, 0xC0, 3, 0, "", 5);
    const std::string bytes = BuildMidiBytes(store, 1);
    // Track numbers 2 and 5 become two chunks in ascending order, and the header counts two
    // tracks. Each chunk measures deltas from its own start, so the second event of track 5 gets
    // delta 20.
    EXPECT_EQ(bytes, Header(1, 2, 96) +
                         test::Chunk("MTrk", Bytes({10, 0xC1, 2}) + test::kEndOfTrack) +
                         test::Chunk("MTrk", Bytes({0, 0xC0, 1, 20, 0xC0, 3}) + test::kEndOfTrack));
    EXPECT_EQ(store.Header(1).Cursor, 1);
    ChainStore back;
    ReadMidiBytes(back, 1, bytes, "x.mid");
    // Read back, the chunks become tracks 1 and 2 in chunk order, not the numbers they were
    // written from.
    EXPECT_THAT(ChainRows(back, 1),
                ElementsAre(Row{0, 2, 0xC0, 1, 0}, Row{10, 1, 0xC1, 2, 0}, Row{20, 2, 0xC0, 3, 0}));
}

TEST(SmfWriter, FormatZeroAndSingleTrackWriteEverythingInOneChunk) {
    for (const int format : {0, 1}) {
        ChainStore store;
        store.Header(1).FileType = static_cast<int16_t>(format);
        AddEvent(store, 0, 0xC0, 1, 0, "", 7);
        // Format 0 merges track numbers 7 and 3 into one chunk. Format 1 with a single track
        // number also writes one chunk, and its header still says format 1.
        AddEvent(store, 5, 0xC0, 2, 0, "", format == 0 ? 3 : 7);
        EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(Bytes({0, 0xC0, 1, 5, 0xC0, 2}), format));
    }
}

TEST(SmfWriter, EmptyChainsGiveNoChunkInFormatOneAndAnEmptyTrackInFormatZero) {
    ChainStore store;
    // A fresh store writes format 0 with division 480, and format 0 still gets its one track,
    // holding only End of Track. Format 1 writes a header announcing zero tracks and no chunk.
    EXPECT_EQ(BuildMidiBytes(store, 1), OneTrack(""));
    store.Header(1).FileType = 1;
    EXPECT_EQ(BuildMidiBytes(store, 1), Header(1, 0, 480));
}

TEST(SmfWriter, ListTracksKeepsEveryTrackNumberSorted) {
    ChainStore store;
    store.Header(1).FileType = 1;
    for (int track = 200; track >= 0; --track)
        AddEvent(store, 200 - track, 0xC0, 0, 0, "", track);
    const std::vector<int> tracks = ListTracks(store, 1);
    ASSERT_EQ(tracks.size(), 201u);
    EXPECT_EQ(tracks.front(), 0);
    EXPECT_EQ(tracks.back(), 200);
    EXPECT_TRUE(std::is_sorted(tracks.begin(), tracks.end()));
    EXPECT_EQ(TrackListLength(store, 1), 200);
    ChainStore back;
    ReadMidiBytes(back, 1, BuildMidiBytes(store, 1), "x.mid");
    EXPECT_EQ(ChainRows(back, 1).size(), 201u);
}

TEST(SmfWriter, PathGetsMidWhenItsFileNameHasNoDot) {
    EXPECT_EQ(MidiFilePath("song"), "song.mid");
    // Surrounding spaces are trimmed, and only the file name part decides. The dot in the a.b
    // folder does not count, .kar is kept, and a blank path gives the empty string.
    EXPECT_EQ(MidiFilePath("  /a.b/song  "), "/a.b/song.mid");
    EXPECT_EQ(MidiFilePath("/a/song.kar"), "/a/song.kar");
    EXPECT_EQ(MidiFilePath("   "), "");
}

class WriteFileTest : public ::testing::Test {
  protected:
    WriteFileTest() { AddEvent(store, 0, 0xC0, 5); }

    SmfWriteResult Write(const std::string& name, lang::OverwriteMemory* memory = nullptr) {
        // A null memory stands for a save outside a run, where prompts is asked about each
        // overwrite.
        return lang::SaveMidiFile(store, 1, folder.Path() + name, prompts, memory);
    }
    std::string Contents(const std::string& name) {
        std::string bytes;
        const Status read = ReadFileBytes(folder.File(name), bytes);
        EXPECT_TRUE(read.ok()) << read.message();
        return bytes;
    }

    ChainStore store;
    test::TempFolder folder;
    test::ScriptedPrompts prompts;
};

TEST_F(WriteFileTest, WritesNewFileAndRecordsItsName) {
    const SmfWriteResult result = Write("song");
    EXPECT_EQ(result.Code(), SmfWriteStatus::kWritten);
    EXPECT_EQ(result.path, folder.File("song.mid"));
    EXPECT_EQ(Contents("song.mid"), BuildMidiBytes(store, 1));
    // A successful save records the full path, with .mid added, as the chain's file name.
    EXPECT_EQ(store.Header(1).FileName, folder.File("song.mid"));
    EXPECT_THAT(prompts.questions, IsEmpty());
}

TEST_F(WriteFileTest, BlankPathDoesNothing) {
    EXPECT_EQ(lang::SaveMidiFile(store, 1, "  ", prompts, nullptr).Code(), SmfWriteStatus::kNoPath);
    EXPECT_EQ(store.Header(1).FileName, "");
}

TEST_F(WriteFileTest, OutsideARunEveryOverwriteIsAsked) {
    ASSERT_TRUE(WriteFileSafely(folder.File("a.mid"), "old").ok());
    // Answers are used in order: the first save is declined and leaves old in place, the second is
    // accepted. Both saves ask the same question.
    prompts.answers = {false, true};
    EXPECT_EQ(Write("a.mid").Code(), SmfWriteStatus::kDeclined);
    EXPECT_EQ(Contents("a.mid"), "old");
    EXPECT_EQ(Write("a.mid").Code(), SmfWriteStatus::kWritten);
    EXPECT_EQ(Contents("a.mid"), BuildMidiBytes(store, 1));
    const std::string question = "File " + folder.File("a.mid") + " already exists, overwrite?";
    EXPECT_THAT(prompts.questions, ElementsAre(question, question));
}

TEST_F(WriteFileTest, InARunTheFirstAnswerHoldsForEveryLaterSave) {
    for (const bool answer : {false, true}) {
        ASSERT_TRUE(WriteFileSafely(folder.File("a.mid"), "old").ok());
        ASSERT_TRUE(WriteFileSafely(folder.File("b.mid"), "old").ok());
        prompts.questions.clear();
        prompts.answers = {answer};
        // One memory is shared by three saves. The first existing file asks, with the suffixed
        // question, and b.mid gets the same answer without asking. A file that does not exist yet
        // is written without a question whatever the answer was.
        lang::OverwriteMemory memory;
        const SmfWriteStatus expected =
            answer ? SmfWriteStatus::kWritten : SmfWriteStatus::kDeclined;
        EXPECT_EQ(Write("a.mid", &memory).Code(), expected);
        EXPECT_EQ(Write("b.mid", &memory).Code(), expected);
        EXPECT_EQ(Write("new.mid", &memory).Code(), SmfWriteStatus::kWritten);
        EXPECT_THAT(prompts.questions,
                    ElementsAre("File " + folder.File("a.mid") +
                                " already exists, overwrite? (same answer for all files)"));
        EXPECT_EQ(Contents("b.mid") == "old", !answer);
    }
}

TEST_F(WriteFileTest, FailedWriteLeavesTheTargetAndTheChainsNameAlone) {
    // A folder at the target name makes the write fail even though the overwrite is accepted. The
    // folder survives, the chain keeps no name, and no other entry is left in the folder.
    std::filesystem::create_directory(folder.File("taken.mid"));
    prompts.answers = {true};
    const SmfWriteResult result = Write("taken.mid");
    EXPECT_EQ(result.Code(), SmfWriteStatus::kFailed);
    EXPECT_FALSE(result.status.message().empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.mid")));
    EXPECT_EQ(store.Header(1).FileName, "");
    EXPECT_EQ(folder.Entries().size(), 1u);
}

// A chain read only partly (a damaged file, or one past the event ceiling) is never written
// over the file it came from, under any name that reaches it; other files take it.
TEST(SmfWriter, ChainHoldingPartOfAFileIsNotSavedOverIt) {
    // Program changes: a ceiling cuts no note in two, which would leave no room to end it.
    std::string programs;
    // Forty program changes, one tick apart. The damaged case cuts the file to 60 bytes, inside
    // the track, and the ceiling case lets only 10 events in.
    for (int i = 0; i < 40; ++i)
        programs += Bytes({1, 0xC0, i});
    const struct {
        const char* what;
        std::string bytes;
        int64_t maxEvents;
    } cases[] = {
        {"damaged", test::MidiFile(0, 96, {programs + test::kEndOfTrack}).substr(0, 60), 0},
        {"past the ceiling", test::MidiFile(0, 96, {programs + test::kEndOfTrack}), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string source = folder.File("song.mid");
        ASSERT_TRUE(WriteFileSafely(source, c.bytes).ok());
        std::filesystem::create_symlink(source, folder.File("link.mid"));
        ChainStore store;
        if (c.maxEvents > 0) store.SetMaxEvents(c.maxEvents);
        const SmfReadResult read = LoadMidiFile(store, 1, source);
        // Loaded but not kRead is what marks the chain as holding only part of the file.
        ASSERT_TRUE(read.loaded);
        ASSERT_NE(read.Code(), SmfReadStatus::kRead);
        int asked = 0;
        // Counts its calls and allows every replacement, so each refusal comes from the partial
        // chain, and asked staying 0 shows it comes before the question.
        const auto mayReplace = [&](const std::string&) { return ++asked > 0; };
        // Three names that reach the source: its own path, a symlink to it, and song, which
        // becomes song.mid.
        for (const std::string& target : {source, folder.File("link.mid"), folder.File("song")}) {
            const SmfWriteResult refused = WriteMidiFile(store, 1, target, mayReplace);
            EXPECT_EQ(refused.Code(), SmfWriteStatus::kFailed) << target;
            EXPECT_THAT(refused.status.message(), HasSubstr("holds only part of")) << target;
        }
        EXPECT_EQ(asked, 0) << "refused before the overwrite question";
        std::string after;
        ASSERT_TRUE(ReadFileBytes(source, after).ok());
        EXPECT_EQ(after, c.bytes);
        // A different file takes the partial chain without complaint.
        EXPECT_TRUE(WriteMidiFile(store, 1, folder.File("copy.mid"), mayReplace).status.ok());
        EXPECT_EQ(WriteMidiFile(store, 1, source, mayReplace).Code(), SmfWriteStatus::kFailed)
            << "saving elsewhere does not make the chain whole";
    }
}

}  // namespace
}  // namespace elq
