/*
 * Checks the binary program-file format through its encode, decode, write and read functions. The
 * format is a magic and version, five length-prefixed section texts, then five control records,
 * each a length-prefixed label and three signed 32-bit numbers. Every function returns an error
 * message, where an empty string means success. Decoding fills the ProgramDocument only when the
 * whole input parses, and the file functions apply the same codec to a path on disk. The tests pin
 * exact byte offsets, round trips, the refusal of foreign, truncated and negative-length input,
 * and the 32767-byte limit on each text.
 */
#include "lang/program_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lang/scratch_folder.h"

namespace elq::lang {
namespace {

using test::ScratchFolder;

// Sets sections 0, 1 and 4 to CR LF lines, a lone word and UTF-8 bytes. It gives control 2 a
// negative number and one above 65535, and empties control 5's label, so one round trip covers
// multi-byte text, signed 32-bit values and a zero-length string.
ProgramDocument SampleDocument() {
    ProgramDocument document = NewProgramDocument();
    document.SectionTexts[0] = "DECLARE N NUMERIC\r\nLET N = 1\r\n";
    document.SectionTexts[1] = "SENDEVENT";
    document.SectionTexts[4] = "DISPLAY 'caf\xC3\xA9'";
    document.ControlSettings[1] = {"Speed", -5, -100, 70000};
    document.ControlSettings[4].Label = "";
    return document;
}

// 115 bytes = 3 of magic + 2 of version + five 2-byte section lengths (10) + five controls of 20
// bytes each (a 2-byte length, the 6-byte default label, three 4-byte numbers).
TEST(ProgramFile, EmptyDefaultProgramIs115Bytes) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(NewProgramDocument(), bytes), "");
    ASSERT_EQ(bytes.size(), 115u);
    // Magic, version 1, five empty sections, then control 1: "Ctrl-1", 64, 0, 127.
    const std::string head(
        "ELQ\x01\x00"
        "\0\0\0\0\0\0\0\0\0\0"
        "\x06\x00"
        "Ctrl-1"
        "\x40\0\0\0"
        "\0\0\0\0"
        "\x7F\0\0\0",
        3 + 2 + 10 + 2 + 6 + 12);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The fifth and last control starts 20 bytes before the end, so its label length and label
    // fill the first 8 of those bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 20, 8), std::string("\x06\x00"
                                                              "Ctrl-5",
                                                              8));
}

TEST(ProgramFile, FieldsAreLittleEndianWithSignedNumbers) {
    ProgramDocument document = NewProgramDocument();
    document.SectionTexts[2] = std::string(300, 'x');
    document.ControlSettings[0] = {"", -2, 0x01020304, 0};
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(document, bytes), "");
    // Sections 0 and 1 are empty, so section 2's length starts at 3 + 2 + 2 + 2 = 9; 300 is
    // 0x012C, stored low byte first.
    EXPECT_EQ(bytes.substr(9, 2), "\x2C\x01");  // 300, the length of section 2
    // Control 1 follows the ten length bytes and the 300 text bytes. Its empty label is just a
    // zero length, then -2 appears as FE FF FF FF and 0x01020304 appears reversed.
    const size_t control1 = 3 + 2 + 10 + 300;
    EXPECT_EQ(bytes.substr(control1, 2 + 8),
              std::string("\0\0\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 10));
}

TEST(ProgramFile, RoundTripsThroughDisk) {
    ScratchFolder folder;
    const std::string path = folder / "p.elq";
    ASSERT_EQ(WriteProgramFile(path, SampleDocument()), "");
    ProgramDocument read;
    ASSERT_EQ(ReadProgramFile(path, read), "");
    EXPECT_EQ(read, SampleDocument());
}

TEST(ProgramFile, RejectsFilesThatAreNotElq) {
    ProgramDocument document = SampleDocument();
    // Input that does not start with the magic gets this exact message, whether it is a MIDI
    // header or empty, and the document keeps what it held before.
    EXPECT_EQ(DecodeProgramFile("MThd\0\0\0\6", document), "This is not an ELQ file!");
    EXPECT_EQ(DecodeProgramFile("", document), "This is not an ELQ file!");
    EXPECT_EQ(document, SampleDocument());
}

TEST(ProgramFile, EveryTruncationIsReportedAndChangesNothing) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(SampleDocument(), bytes), "");
    // Prefixes shorter than 3 bytes are the not-an-ELQ case above. From 3 bytes up, each cut must
    // fail on a missing length, text or control field, and the fresh document must come back
    // untouched.
    for (size_t size = 3; size < bytes.size(); ++size) {
        ProgramDocument document = NewProgramDocument();
        EXPECT_NE(DecodeProgramFile(std::string_view(bytes).substr(0, size), document), "")
            << "size " << size;
        EXPECT_EQ(document, NewProgramDocument());
    }
}

TEST(ProgramFile, NegativeLengthIsDamage) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(NewProgramDocument(), bytes), "");
    // Bytes 5 and 6 hold section 0's 16-bit length; FF FF reads as -1 as a signed field, and
    // decoding must reject it.
    bytes[5] = '\xFF';
    bytes[6] = '\xFF';  // section 0 length -1
    ProgramDocument document;
    EXPECT_NE(DecodeProgramFile(bytes, document), "");
}

TEST(ProgramFile, BytesAfterTheLastControlAreIgnored) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(SampleDocument(), bytes), "");
    ProgramDocument document;
    // Decoding stops after the fifth control, so trailing bytes neither cause an error nor change
    // the result.
    EXPECT_EQ(DecodeProgramFile(bytes + "junk", document), "");
    EXPECT_EQ(document, SampleDocument());
}

TEST(ProgramFile, LongestTextsFitAndOneByteMoreIsRefused) {
    ProgramDocument document = NewProgramDocument();
    // 32767 is the largest signed 16-bit length, so a section text and a control label of that
    // size must both survive encode and decode unchanged.
    document.SectionTexts[3] = std::string(32767, 'a');
    document.ControlSettings[2].Label = std::string(32767, 'b');
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(document, bytes), "");
    ProgramDocument read;
    ASSERT_EQ(DecodeProgramFile(bytes, read), "");
    EXPECT_EQ(read, document);

    // One byte over the limit must fail, and it must leave the caller's output string exactly as
    // it was rather than partly written.
    document.SectionTexts[3] += 'a';
    std::string refused = "unchanged";
    const std::string error = EncodeProgramFile(document, refused);
    EXPECT_NE(error.find("PC Key"), std::string::npos) << error;
    EXPECT_EQ(refused, "unchanged");

    // Restores the section to the limit so that only the label overflows; the message names the
    // control counted from 1, so index 2 is control 3.
    document.SectionTexts[3].pop_back();
    document.ControlSettings[2].Label += 'b';
    EXPECT_NE(EncodeProgramFile(document, refused).find("control 3"), std::string::npos);
}

TEST(ProgramFile, TooLongSaveLeavesTheOldFileAlone) {
    ScratchFolder folder;
    const std::string path = folder / "keep.elq";
    ScratchFolder::Write(path, "old contents");
    ProgramDocument document = NewProgramDocument();
    // 40000 bytes exceed the limit. The failed write must leave the folder as it was: the old file
    // keeps its contents, no extra file appears, and a new path is not created.
    document.SectionTexts[0] = std::string(40000, 'x');
    EXPECT_NE(WriteProgramFile(path, document), "");
    EXPECT_EQ(ScratchFolder::Read(path), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    EXPECT_NE(WriteProgramFile(folder / "new.elq", document), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.elq"));
}

TEST(ProgramFile, MissingFileIsAnError) {
    ScratchFolder folder;
    ProgramDocument document;
    // A path that does not exist must yield a message, not a silently empty document.
    EXPECT_NE(ReadProgramFile(folder / "absent.elq", document), "");
}

}  // namespace
}  // namespace elq::lang
