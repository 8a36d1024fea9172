/*
 * Checks the text form of an event chain: DumpChain writes a header line followed by one
 * tab-separated line per event, and UndumpChain reads such text back into chain 1 of a ChainStore.
 * Round trips go from file bytes to a chain, to a dump, through undump to a new chain, and on to
 * its dump and its saved file, over loss fixtures, crash samples and any installed openMSX files.
 * Further tests cover how edited dumps are taken in, errors reported as name:line, a store too
 * small for the events, and CmdUndump's exit codes and file handling. The last tests run the built
 * binary, piping a dump through standard input and through awk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/chain_dump.h"
#include "app/chain_undump.h"
#include "app/commands.h"
#include "app/run_binary.h"
#include "base/safe_file.h"
#include "base/temp_folder.h"
#include "chains/smf_loss_fixtures.h"
#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "chains/smf_writer.h"

namespace elq::app {
namespace {

using test::Bytes;
using test::kEndOfTrack;
using ::testing::HasSubstr;

// A failed load is reported as a test failure, but the dump of whatever chain 1 holds is still
// returned.
std::string DumpOf(const std::string& fileBytes) {
    ChainStore store;
    const SmfReadResult read = ReadMidiBytes(store, 1, fileBytes, "in.mid");
    EXPECT_TRUE(read.loaded) << read.status.message();
    return DumpChain(store, 1);
}

// When undump fails, dump and file stay empty.
struct Undumped {
    Status status;
    std::string dump;  // of the chain undump built
    std::string file;  // that chain saved
};

Undumped Undump(const std::string& text) {
    ChainStore store;
    // The status is kept first, and the dump and saved bytes are only built when it is ok.
    Undumped result{UndumpChain(text, "in.tsv", store, 1), {}, {}};
    if (result.status.ok()) {
        result.dump = DumpChain(store, 1);
        result.file = BuildMidiBytes(store, 1);
    }
    return result;
}

// The chain undump builds is the one the file loads to, and so is the file it saves.
void ExpectRoundTrip(const std::string& fileBytes, const std::string& name) {
    // Three checks: the undump succeeds, its chain dumps identically, and its saved file loads
    // back to that same dump.
    const std::string dump = DumpOf(fileBytes);
    const Undumped back = Undump(dump);
    ASSERT_TRUE(back.status.ok()) << name << ": " << back.status.message();
    EXPECT_EQ(back.dump, dump) << name;
    EXPECT_EQ(DumpOf(back.file), dump) << name;
}

// Text metas with escapes, tempo, signature, SysEx and notes over two tracks.
std::string MixedFile() {
    // Conductor track: at delta 0 a time signature meta (FF 58, four data bytes), then at delta 0
    // a tempo meta (FF 51, three data bytes), then the end of track.
    const std::string conductor =
        Bytes({0, 0xFF, 0x58, 4, 6, 3, 24, 8, 0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}) + kEndOfTrack;
    // A type 3 text meta holding a tab, a backslash, a non-ASCII byte and a newline, so the dump
    // must escape them; a type 7F meta; a note-on on channel 2, then 0x60 = 96 ticks later a
    // running-status repeat with velocity 0; a SysEx; a program change; and a pitch bend.
    const std::string notes =
        Bytes({0,    0xFF, 3,    6,    'a', '\t', '\\', 'b', 0xE9, '\n', 0,   0xFF,
               0x7F, 2,    0x00, 0x41, 0,   0x91, 60,   90,  0x60, 60,   0,   0,
               0xF0, 2,    0x43, 0xF7, 0,   0xC1, 5,    0,   0xE1, 0x00, 0x40}) +
        kEndOfTrack;
    // Format 1 with division 96 and the two tracks.
    return test::MidiFile(1, 96, {conductor, notes});
}

TEST(Undump, DumpOfEveryFixtureComesBackTheSame) {
    std::vector<test::NamedMidiFile> files = test::LossFixtures();
    files.push_back({"mixed kinds of event", MixedFile()});
    files.push_back({"format 0", test::GeneratedMidiFile(0, 1, 400)});
    files.push_back({"format 1", test::GeneratedMidiFile(1, 5, 400)});
    // Every file in the smf-crashers data folder is added by name; each is checked on its own, so
    // the iteration order does not matter.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ELQ_TEST_DATA_DIR) + "/smf-crashers")) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(entry.path().string(), bytes).ok());
        files.push_back({entry.path().filename().string(), bytes});
    }
    for (const test::NamedMidiFile& f : files)
        ExpectRoundTrip(f.file, f.name);
}

TEST(Undump, DumpOfEveryOpenMsxFileComesBackTheSame) {
    const std::vector<std::filesystem::path> files = test::OpenMsxFiles();
    // The test is skipped, not failed, when no openMSX files are found.
    if (files.empty()) GTEST_SKIP() << "openttd-openmsx is not installed";
    for (const std::filesystem::path& path : files) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path.string(), bytes).ok()) << path;
        ExpectRoundTrip(bytes, path.filename().string());
    }
}

TEST(Undump, EscapedTextReadsBackEveryByte) {
    std::string all;
    // All 256 byte values are escaped and must read back exactly.
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    std::string escaped, back;
    AppendEscaped(escaped, all);
    ASSERT_TRUE(ReadEscaped(escaped, back).ok());
    EXPECT_EQ(back, all);
    // What an editor writes without escapes stands for itself; \x takes either case.
    ASSERT_TRUE(ReadEscaped("caf\xC3\xA9 \\xe9", back).ok());
    EXPECT_EQ(back, "caf\xC3\xA9 \xE9");
}

// A dump as a script or a hand leaves it: the count and partners stale, lines out of order,
// comments, blank lines, Windows line ends, hex in lower case, a line cut before its text.
TEST(Undump, EditedDumpBecomesTheChainItDescribes) {
    // The header claims 9 events and the partners 7 and 1 are stale. The result recounts to 5
    // events and moves the note-off at 96 ticks last, keeping the input order of the tick-0 lines.
    // It sets the note-on's partner to 5 and the note-off's to 1, writes the SysEx hex in upper
    // case with a trailing space, and ends the program change line with an empty text field.
    const Undumped u = Undump(
        "# transposed\n"
        "format 0 division 96 events 9 ends 400\r\n"
        "\n"
        "96\t1\t128\t72\t0\t7\t\n"
        "0\t1\t144\t72\t90\t1\t\n"
        "0\t1\t-1\t0\t0\t0\tf0 43 f7\n"
        "  # a comment after blanks\n"
        "0\t1\t3\t0\t0\t0\tLead\\tA\n"
        "0\t1\t192\t5\t0\t0\n");
    ASSERT_TRUE(u.status.ok()) << u.status.message();
    EXPECT_EQ(u.dump,
              "format 0 division 96 events 5 ends 400\n"
              "0\t1\t144\t72\t90\t5\t\n"
              "0\t1\t-1\t0\t0\t0\tF0 43 F7 \n"
              "0\t1\t3\t0\t0\t0\tLead\\tA\n"
              "0\t1\t192\t5\t0\t0\t\n"
              "96\t1\t128\t72\t0\t1\t\n");
    // The saved file loads back to exactly the dump the undump produced.
    EXPECT_EQ(DumpOf(u.file), u.dump);
}

// With no "ends" in the header, the track end becomes the last event's 480 ticks; the events given
// on track 2 show up on track 1 once the saved file is reloaded.
TEST(Undump, HeaderWithoutEndsEndsEachTrackWithItsLastEvent) {
    const Undumped u = Undump(
        "format 1 division 480 events 2\n"
        "0\t2\t144\t60\t90\t2\t\n"
        "480\t2\t128\t60\t0\t1\t\n");
    ASSERT_TRUE(u.status.ok()) << u.status.message();
    EXPECT_EQ(DumpOf(u.file),
              "format 1 division 480 events 2 ends 480\n"
              "0\t1\t144\t60\t90\t2\t\n"
              "480\t1\t128\t60\t0\t1\t\n");
}

TEST(Undump, MalformedLineIsReportedWithItsNumber) {
    const std::string header = "format 1 division 96 events 1\n";
    const std::string note = "0\t1\t144\t60\t90\t0\t\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "in.tsv:1: expected the header line 'format F division D events N ends E1 E2 ...'"},
        {note, "in.tsv:1: expected the header line"},
        {"format 1 division 96\n", "in.tsv:1: expected the header line"},
        {"format 1 division 96 events 1 end 96\n", "in.tsv:1: expected the header line"},
        {"format 2 division 96 events 0\n", "in.tsv:1: format '2' is not a whole number from 0"},
        {"# made by hand\n\nformat 1 division 0 events 0\n",
         "in.tsv:3: division '0' is not a whole number from 1 to 32767"},
        {"format 1 division 96 events x\n", "in.tsv:1: events 'x' is not a whole number"},
        {"format 1 division 96 events 0 ends 96 -1\n", "in.tsv:1: end '-1' is not"},
        {header + note + "0\t1\t144\t60\t90\t0\n" + "0\t1\t144\t60\t90\t0\t\t\n",
         "in.tsv:4: expected ticks, track, status, data1, data2, partner and text, separated by "
         "tabs, found 8 fields"},
        {header + "0 1 144 60 90 0\n", "in.tsv:2: expected ticks, track"},
        {header + "\r\n\n" + "1.5\t1\t144\t60\t90\t0\t\n",
         "in.tsv:4: ticks '1.5' is not a whole number from 0 to 2147483647"},
        {header + "-1\t1\t144\t60\t90\t0\t\n", "in.tsv:2: ticks '-1' is not"},
        {header + "0\t0\t144\t60\t90\t0\t\n",
         "in.tsv:2: track '0' is not a whole number from 1 to 65535"},
        {header + "0\t1\t248\t0\t0\t0\t\n",
         "in.tsv:2: status '248' is not -1 (SysEx), 0 to 127 (a meta type) or 128 to 239 (a "
         "channel message)"},
        {header + "0\t1\t\t60\t90\t0\t\n", "in.tsv:2: status '' is not -1 (SysEx)"},
        {header + "0\t1\t47\t0\t0\t0\t\n", "in.tsv:2: status 47 (End of Track) is not written"},
        {header + "0\t1\t144\t128\t90\t0\t\n",
         "in.tsv:2: data1 '128' is not a whole number from 0 to 127"},
        {header + "0\t1\t176\t7\t+9\t0\t\n", "in.tsv:2: data2 '+9' is not"},
        {header + "0\t1\t81\t40000\t0\t0\t\n", "in.tsv:2: data1 '40000' is not"},
        {header + "0\t1\t144\t60\t90\tnone\t\n", "in.tsv:2: partner 'none' is not"},
        {header + "0\t1\t1\t0\t0\t0\tx\\qy\n", "in.tsv:2: unknown escape '\\q' in the text"},
        {header + "0\t1\t1\t0\t0\t0\tab\\\n", "in.tsv:2: the text ends in a lone backslash"},
        {header + "0\t1\t1\t0\t0\t0\t\\x4\n",
         "in.tsv:2: '\\x' in the text needs two hexadecimal digits"},
        {header + "0\t1\t-1\t0\t0\t0\tF0 4\n",
         "in.tsv:2: text 'F0 4' of a SysEx event: Incomplete byte."},
        {header + "0\t1\t81\t120\t0\t0\t07 A1 2G\n",
         "in.tsv:2: text '07 A1 2G' of a Tempo event: Invalid hexadecimal value"},
    };
    // Each expected text only needs to start the message, so messages are matched without their
    // full ranges.
    for (const auto& c : cases) {
        const Undumped u = Undump(c.text);
        EXPECT_THAT(u.status.message(), ::testing::StartsWith(c.message)) << c.text;
    }
}

// The store holds 2 events but the dump has 3. The error carries the file name without a line
// number, and chain 1 is left with no first event, so nothing partial is kept.
TEST(Undump, MoreEventsThanTheStoreHoldsLeaveTheChainEmpty) {
    ChainStore store;
    store.SetMaxEvents(2);
    const Status status = UndumpChain(
        "format 0 division 96 events 3\n0\t1\t192\t1\t0\t0\t\n0\t1\t192\t2\t0\t0\t\n"
        "0\t1\t192\t3\t0\t0\t\n",
        "in.tsv", store, 1);
    EXPECT_EQ(status.message(), std::string("in.tsv: ") + kOutOfEventsMessage);
    EXPECT_FALSE(ChainStore::IsEventPointer(store.First(1)));
}

struct Ran {
    int status;
    std::string err;
};

// Runs CmdUndump in-process, requires that it writes nothing to standard output, and returns the
// exit status with the error text.
Ran RunUndump(const Args& args) {
    std::ostringstream out, err;
    const int status = CmdUndump(args, out, err);
    EXPECT_EQ(out.str(), "");
    return {status, err.str()};
}

// A data2 of 900 gives kExitCompileError and a path:line message, no new output file is made, and
// an existing output keeps its bytes.
TEST(UndumpCommand, MalformedInputWritesNothingAndExitsTwo) {
    test::TempFolder folder;
    const std::string in = folder.File("in.tsv");
    ASSERT_TRUE(
        WriteFileSafely(in, "format 1 division 96 events 1\n0\t1\t144\t60\t900\t0\t\n").ok());
    const Ran fresh = RunUndump({in, folder.File("new.mid")});
    EXPECT_EQ(fresh.status, kExitCompileError);
    EXPECT_EQ(fresh.err, in + ":2: data2 '900' is not a whole number from 0 to 127\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.mid")));
    const std::string kept = folder.File("kept.mid");
    ASSERT_TRUE(WriteFileSafely(kept, "old bytes").ok());
    EXPECT_EQ(RunUndump({in, kept}).status, kExitCompileError);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(kept, bytes).ok());
    EXPECT_EQ(bytes, "old bytes");
    // The folder holds only in.tsv and kept.mid after the refused undump.
    EXPECT_EQ(folder.Entries().size(), 2u);  // no temporary left behind
}

TEST(UndumpCommand, UsageUnreadableInputAndUnwritableOutput) {
    test::TempFolder folder;
    const std::string in = folder.File("in.tsv");
    ASSERT_TRUE(WriteFileSafely(in, "format 0 division 96 events 0\n").ok());
    // A single argument or three arguments are usage errors with exit 1, as is a missing input,
    // whose message names the file.
    EXPECT_EQ(RunUndump({in}).status, 1);
    EXPECT_EQ(RunUndump({in, "a.mid", "b.mid"}).status, 1);
    const Ran missing = RunUndump({folder.File("none.tsv"), folder.File("out.mid")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("none.tsv"));
    const Ran unwritable = RunUndump({in, folder.File("no/such/folder/out.mid")});
    // An output in a folder that does not exist gives kExitFileFailed, and the error names that
    // folder.
    EXPECT_EQ(unwritable.status, kExitFileFailed);
    EXPECT_THAT(unwritable.err, HasSubstr("no/such/folder"));
    // An output named without an extension is written as "out.mid".
    EXPECT_EQ(RunUndump({in, folder.File("out")}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.File("out.mid")));
}

// "-" makes the built binary read the dump from standard input, and the copy must dump exactly as
// the original does. Bad piped text is reported at "(standard input):1".
TEST(UndumpCommand, DumpPipedThroughStandardInputGivesTheSameChain) {
    test::TempFolder folder;
    const std::string song = folder.File("song.mid");
    ASSERT_TRUE(WriteFileSafely(song, MixedFile()).ok());
    const test::BinaryResult dumped = test::RunElqworks({"dump", song});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const std::string copy = folder.File("copy.mid");
    const test::BinaryResult undumped = test::RunElqworks({"undump", "-", copy}, dumped.out);
    ASSERT_EQ(undumped.status, 0) << undumped.err;
    EXPECT_EQ(test::RunElqworks({"dump", copy}).out, dumped.out);

    const test::BinaryResult bad = test::RunElqworks({"undump", "-", copy}, "format 1\n");
    EXPECT_EQ(bad.status, kExitCompileError);
    EXPECT_THAT(bad.err, ::testing::StartsWith("(standard input):1: expected the header line"));
}

// The way a user of text tools edits a file: notes an octave up with awk.
TEST(UndumpCommand, AwkBetweenDumpAndUndumpEditsTheFile) {
    test::TempFolder folder;
    const std::string song = folder.File("song.mid");
    ASSERT_TRUE(WriteFileSafely(song, MixedFile()).ok());
    const std::string up = folder.File("up.mid");
    // awk skips the header (NR > 1) and adds 12 to data1 on every line whose status is 128 to 159,
    // that is note-offs and note-ons, keeping tabs as separators.
    const std::string pipeline =
        test::ShellQuote(ELQWORKS_BINARY) + " dump " + test::ShellQuote(song) +
        " | awk -F'\\t' -v OFS='\\t' 'NR > 1 && $3 >= 128 && $3 < 160 { $4 += 12 } { print }' | " +
        test::ShellQuote(ELQWORKS_BINARY) + " undump - " + test::ShellQuote(up);
    const test::BinaryResult ran = test::RunCommand({"/bin/sh", "-c", pipeline}, "");
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::string dump = DumpOf(MixedFile());
    // The expected dump changes data1 60 to 72 on the 145 and 129 lines. find locates
    // "\t145\t60\t", and a replace of status.size() + 2 characters turns "\t145\t60" into
    // "\t145\t72". The 129 line is the note-off the reader makes of the velocity-0 note-on.
    for (const std::string status : {"\t145\t", "\t129\t"})
        dump.replace(dump.find(status + "60\t"), status.size() + 2, status + "72");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(up, bytes).ok());
    EXPECT_EQ(DumpOf(bytes), dump);
}

}  // namespace
}  // namespace elq::app
