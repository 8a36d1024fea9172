/*
 * Tests the dump command. It prints a header line with the format, division, event count and each
 * track's end tick, then one tab-separated line per event whose text is escaped. A damaged file
 * still prints the events read before the damage, with a warning. A file that does not load exits
 * with 1 and the loader's message. The last test runs through the built binary.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/chain_dump.h"
#include "app/commands.h"
#include "app/run_binary.h"
#include "base/temp_folder.h"
#include "chains/smf_test_files.h"

namespace elq::app {
namespace {

using test::Bytes;
using test::kEndOfTrack;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Dumped {
    int status;
    std::string out;
    std::string err;
};

// The bytes go to a temporary in.mid, and CmdDump runs in process with both streams captured.
Dumped Dump(const std::string& fileBytes) {
    test::TempFile file(fileBytes, "in.mid");
    std::ostringstream out, err;
    const int status = CmdDump({file.Path()}, out, err);
    return {status, out.str(), err.str()};
}

TEST(DumpCommand, PrintsHeaderLineAndOneTabbedLinePerEvent) {
    // An empty store lists no track ends, so its header stops after the event count and shows the
    // store's division of 480.
    EXPECT_EQ(DumpChain(ChainStore(), 1), "format 0 division 480 events 0\n");  // no track ends
    const std::string conductor =
        Bytes({0, 0xFF, 0x58, 4, 6, 3, 24, 8, 0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}) + kEndOfTrack;
    const std::string notes = Bytes({0,  0xFF, 3,    4,  'a', '\t', 'b',  0xE9, 0,    0x91,
                                     60, 90,   0x60, 60, 0,   0,    0xF0, 2,    0x43, 0xF7}) +
                              kEndOfTrack;
    const Dumped d = Dump(test::MidiFile(1, 96, {conductor, notes}));
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.err, "");
    // Two tracks give two end ticks, 0 and 96. Data bytes print as capital hex pairs, each
    // followed by a space, and text prints escaped.
    EXPECT_EQ(d.out,
              "format 1 division 96 events 6 ends 0 96\n"
              "0\t1\t88\t6\t8\t0\t06 03 18 08 \n"
              "0\t1\t81\t120\t0\t0\t07 A1 20 \n"
              "0\t2\t3\t0\t0\t0\ta\\tb\\xE9\n"
              "0\t2\t145\t60\t90\t5\t\n"
              "96\t2\t129\t60\t0\t4\t\n"
              "96\t2\t-1\t0\t0\t0\tF0 43 F7 \n");
}

TEST(DumpCommand, EscapesBackslashControlAndHighBytes) {
    std::string out;
    AppendEscaped(out, std::string("\\\t\r\n\x01\x1F\x7F\xFF ~a", 11));
    // Backslash, tab, CR and LF become two-character escapes. Other bytes below 0x20, plus 0x7F
    // and above, become \x with two capital hex digits. Space, tilde and letters stay.
    EXPECT_EQ(out, "\\\\\\t\\r\\n\\x01\\x1F\\x7F\\xFF ~a");
}

TEST(DumpCommand, DamagedFilePrintsWhatLoadedAndWarns) {
    const std::string file = test::MidiFile(0, 96, {Bytes({0, 0xC0, 1, 0, 0xC0}) + kEndOfTrack});
    // The cut keeps the 14-byte file header, the 8-byte track chunk header and 4 track bytes, so
    // only the first event loads and the dump still exits with 0.
    const Dumped d = Dump(file.substr(0, 14 + 8 + 4));
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.out, "format 0 division 96 events 1 ends 0\n0\t1\t192\t1\t0\t0\t\n");
    EXPECT_THAT(d.err, HasSubstr("is damaged: only the events before the damage were read."));
}

TEST(DumpCommand, FileThatDoesNotLoadExitsWithOneAndItsMessage) {
    // Each case reaches the loader and is refused, with nothing on out. The third has the top bit
    // of the division set, which in standard MIDI files selects SMPTE time instead of ticks per
    // quarter.
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"not midi", "is not a MIDI file."},
        {test::MidiFile(2, 96, {}), "Only midi file types 0 and 1 are supported.\n"},
        {test::MidiFile(0, 0x8000 | 25 << 8 | 40, {}),
         "Only midifiles with metrical time resolution 1 are supported.\n"},
    };
    for (const auto& c : cases) {
        const Dumped d = Dump(c.bytes);
        EXPECT_EQ(d.status, 1);
        EXPECT_EQ(d.out, "");
        EXPECT_THAT(d.err, HasSubstr(c.message));
    }
    std::ostringstream out, err;
    // A path that does not exist is named in the message, and a call with no path also exits with
    // 1.
    EXPECT_EQ(CmdDump({"/no/such.mid"}, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("/no/such.mid"));
    EXPECT_EQ(CmdDump({}, out, err), 1);
}

TEST(DumpCommand, RunsFromTheCommandLine) {
    test::TempFile file(test::GeneratedMidiFile(1, 2, 40), "song.mid");
    const test::BinaryResult result = test::RunElqworks({"dump", file.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    // Only the header line is checked.
    EXPECT_THAT(result.out, StartsWith("format 1 division 480 events 46 ends 0 1140 1141\n"));
}

}  // namespace
}  // namespace elq::app
