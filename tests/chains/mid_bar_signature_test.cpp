// Files whose time signatures fall inside a bar of the one before: each signature keeps its
// tick through reading, saving and reading again, and starts a bar there. Files with every
// signature on a bar line count bars as they always did.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/chain_test_util.h"
#include "chains/musical_time.h"
#include "chains/smf_reader.h"
#include "chains/smf_rows.h"
#include "chains/smf_test_files.h"
#include "chains/smf_writer.h"

namespace elq {
namespace {

using test::Bytes;
using test::ChainRows;
using test::kEndOfTrack;
using test::MidiFile;

struct BarAt {
    int32_t ticks;
    std::string text;
};

struct FileCase {
    const char* name;
    std::string file;
    std::vector<int32_t> signatures;  // where the file puts them
    std::vector<BarAt> bars;
};

std::vector<int32_t> SignatureTicks(const ChainStore& store, int chain) {
    std::vector<int32_t> ticks;
    for (Pointer p : test::Events(store, chain)) {
        if (store.Event(p).Status == kMetaTimeSignature) ticks.push_back(store.Event(p).Ticks);
    }
    return ticks;
}

std::vector<FileCase> Cases() {
    // 4/4 at 0, then 6/8 one beat in: an accompaniment generator counting in one beat.
    const std::string oneBeatIn =
        Bytes({0, 0xFF, 0x58, 4, 4, 2, 24, 8, 0x81, 0x40, 0xFF, 0x58, 4, 6, 3, 24, 8}) +
        Bytes({0x83, 0x00, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0}) + kEndOfTrack;
    // Format 1: 3/4 on beat 3 of bar 2 in the conductor track, notes in the next track.
    const std::string conductor = Bytes({0x84, 0x40, 0xFF, 0x58, 4, 3, 2, 24, 8}) + kEndOfTrack;
    const std::string notes =
        Bytes({0x84, 0x58, 0x90, 62, 90, 0x64, 0x80, 62, 0, 0x81, 0x04, 0x90, 64, 90}) +
        Bytes({0x60, 0x80, 64, 0}) + kEndOfTrack;
    // On bar lines: 3/4 at 0, 4/4 at bar 3.
    const std::string onBars =
        Bytes({0, 0xFF, 0x58, 4, 3, 2, 24, 8, 0x96, 0x40, 0xFF, 0x58, 4, 4, 2, 24, 8}) +
        Bytes({0x92, 0x60, 0x90, 67, 80, 0x83, 0x60, 0x80, 67, 0}) + kEndOfTrack;
    return {
        {"one beat in",
         MidiFile(0, 192, {oneBeatIn}),
         {0, 192},
         {{0, "1:01:0000"},
          {191, "1:01:0191"},
          {192, "2:01:0000"},
          {576, "2:03:0000"},
          {768, "3:01:0000"}}},
        {"format 1, third beat",
         MidiFile(1, 96, {conductor, notes}),
         {576},
         {{575, "2:02:0095"}, {576, "3:01:0000"}, {600, "3:01:0024"}, {864, "4:01:0000"}}},
        {"on bar lines",
         MidiFile(0, 480, {onBars}),
         {0, 2880},
         {{1440, "2:01:0000"}, {2880, "3:01:0000"}, {5280, "4:02:0000"}, {6720, "5:01:0000"}}},
    };
}

TEST(MidBarSignature, KeepsItsTickThroughSavingAndReadingAgain) {
    for (const FileCase& k : Cases()) {
        SCOPED_TRACE(k.name);
        ChainStore store;
        ASSERT_EQ(ReadMidiBytes(store, 1, k.file, "in.mid").Code(), SmfReadStatus::kRead);
        EXPECT_EQ(SignatureTicks(store, 1), k.signatures);
        EXPECT_EQ(test::TicksOf(store, 21), k.signatures);
        for (const BarAt& b : k.bars) {
            EXPECT_EQ(TicksToBarText(store, 1, b.ticks), b.text) << b.ticks;
            EXPECT_EQ(BarTextToTicks(store, 1, b.text), b.ticks) << b.text;
        }
        ChainStore again;
        ASSERT_EQ(ReadMidiBytes(again, 1, BuildMidiBytes(store, 1), "out.mid").Code(),
                  SmfReadStatus::kRead);
        EXPECT_EQ(ChainRows(again, 1), ChainRows(store, 1));
        EXPECT_EQ(SignatureTicks(again, 1), k.signatures);
        for (const BarAt& b : k.bars)
            EXPECT_EQ(TicksToBarText(again, 1, b.ticks), b.text) << b.ticks;
        test::ExpectConsistent(again);
    }
}

}  // namespace
}  // namespace elq
