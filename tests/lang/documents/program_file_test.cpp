/*
 * Tests the binary program file. It starts with the 3-byte magic ELQ and a little-endian int16
 * version, then holds each of the five sections as a length followed by its text. Then come the
 * five controls, each a label length and label followed by three int32 values: initial, minimum
 * and maximum. Version 1 uses int16 lengths; once any text passes 32767 bytes, the whole file is
 * written as version 2, with an FF FF marker and int32 lengths. Cut or foreign input is refused
 * and leaves the target document as it was, while bytes after the last control are ignored.
 */
#include "lang/documents/program_file.h"

#include <gtest/gtest.h>

#include <string_view>

#include "lang/scratch_folder.h"

namespace elq::lang {
namespace {

using test::ScratchFolder;

// CR LF line ends, a UTF-8 section, a maximum of 70000 that needs the int32 field, and an empty
// label.
ProgramDocument SampleDocument() {
    ProgramDocument document = NewProgramDocument();
    document.SectionTexts[0] = "DECLARE N NUMERIC\r\nLET N = 1\r\n";
    document.SectionTexts[1] = "SENDEVENT";
    document.SectionTexts[4] = "DISPLAY 'caf\xC3\xA9'";
    document.ControlSettings[1] = {"Speed", -5, -100, 70000};
    document.ControlSettings[4].Label = "";
    return document;
}

TEST(ProgramFile, EmptyDefaultProgramIs115Bytes) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(NewProgramDocument(), bytes).message(), "");
    // 5 header bytes, plus five 2-byte empty sections, plus five controls of 2 + 6 + 12 bytes with
    // Ctrl-N labels: 5 + 10 + 100 = 115.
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
    // The last 20 bytes are control 5.
    EXPECT_EQ(bytes.substr(bytes.size() - 20, 8), std::string("\x06\x00"
                                                              "Ctrl-5",
                                                              8));
}

TEST(ProgramFile, FieldsAreLittleEndianWithSignedNumbers) {
    ProgramDocument document = NewProgramDocument();
    document.SectionTexts[2] = std::string(300, 'x');
    document.ControlSettings[0] = {"", -2, 0x01020304, 0};
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(document, bytes).message(), "");
    // Section 2's length sits at 5 + 2 + 2 = 9, since sections 0 and 1 are empty; 300 is 0x012C,
    // low byte first.
    EXPECT_EQ(bytes.substr(9, 2), "\x2C\x01");  // 300, the length of section 2
    // Control 1 follows the 300 text bytes. Its empty label gives length 0, initial -2 is FE FF FF
    // FF, and 0x01020304 is stored as 04 03 02 01.
    const size_t control1 = 3 + 2 + 10 + 300;
    EXPECT_EQ(bytes.substr(control1, 2 + 8),
              std::string("\0\0\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 10));
}

TEST(ProgramFile, RoundTripsThroughDisk) {
    ScratchFolder folder;
    const std::string path = folder / "p.elq";
    ASSERT_EQ(WriteProgramFile(path, SampleDocument()).message(), "");
    ProgramDocument read;
    ASSERT_EQ(ReadProgramFile(path, read).message(), "");
    EXPECT_EQ(read, SampleDocument());
}

// A MIDI file header and empty input both fail the magic check, and the document keeps its sample
// contents.
TEST(ProgramFile, RejectsFilesThatAreNotElq) {
    ProgramDocument document = SampleDocument();
    EXPECT_EQ(DecodeProgramFile("MThd\0\0\0\6", document).message(), "This is not an ELQ file!");
    EXPECT_EQ(DecodeProgramFile("", document).message(), "This is not an ELQ file!");
    EXPECT_EQ(document, SampleDocument());
}

TEST(ProgramFile, EveryTruncationIsReportedAndChangesNothing) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(SampleDocument(), bytes).message(), "");
    // Every prefix from the bare magic to one byte short of the file is refused.
    for (size_t size = 3; size < bytes.size(); ++size) {
        ProgramDocument document = NewProgramDocument();
        EXPECT_NE(DecodeProgramFile(std::string_view(bytes).substr(0, size), document).message(),
                  "")
            << "size " << size;
        EXPECT_EQ(document, NewProgramDocument());
    }
}

TEST(ProgramFile, NegativeLengthIsDamage) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(NewProgramDocument(), bytes).message(), "");
    // Bytes 5 and 6 hold section 0's int16 length.
    bytes[5] = '\xFF';
    bytes[6] = '\xFF';  // section 0 length -1
    ProgramDocument document;
    EXPECT_NE(DecodeProgramFile(bytes, document).message(), "");
}

TEST(ProgramFile, BytesAfterTheLastControlAreIgnored) {
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(SampleDocument(), bytes).message(), "");
    ProgramDocument document;
    EXPECT_EQ(DecodeProgramFile(bytes + "junk", document).message(), "");
    EXPECT_EQ(document, SampleDocument());
}

// Texts up to the int16 limit keep the short form; one byte more switches the whole file to the
// long form, whose first int16 "length" (FF FF) makes a short-form reader refuse it.
TEST(ProgramFile, LongTextsSwitchToTheLongFormAndRoundTrip) {
    struct Case {
        const char* name;
        size_t section;
        size_t label;
        std::string_view head;
    };
    const Case cases[] = {
        // The sample's Main section is 30 (1E) bytes long.
        {"both at the limit", 32767, 32767, std::string_view("ELQ\x01\x00\x1E\x00", 7)},
        {"section one over", 32768, 0, std::string_view("ELQ\x02\x00\xFF\xFF\x1E\x00\x00\x00", 11)},
        {"label one over", 0, 32768, std::string_view("ELQ\x02\x00\xFF\xFF\x1E\x00\x00\x00", 11)},
    };
    // Section 3 and control 3's label take the case's sizes. The head shows which form was
    // written: the sample's 30-byte Main length as int16 1E 00, or as int32 1E 00 00 00 after FF
    // FF.
    for (const Case& c : cases) {
        ProgramDocument document = SampleDocument();
        document.SectionTexts[3] = std::string(c.section, 'a');
        document.ControlSettings[2].Label = std::string(c.label, 'b');
        std::string bytes;
        ASSERT_EQ(EncodeProgramFile(document, bytes).message(), "") << c.name;
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head) << c.name;
        ProgramDocument read;
        ASSERT_EQ(DecodeProgramFile(bytes, read).message(), "") << c.name;
        EXPECT_EQ(read, document) << c.name;
    }
}

// 40000 bytes is past the int16 limit, so this goes through the long form on disk. Writing what
// was read gives the same bytes again.
TEST(ProgramFile, FortyThousandByteSectionRoundTripsThroughDisk) {
    ScratchFolder folder;
    ProgramDocument document = SampleDocument();
    std::string main;
    while (main.size() < 40000)
        main += "DISPLAY 'line " + std::to_string(main.size()) + "'\r\n";
    document.SectionTexts[0] = main;
    const std::string path = folder / "long.elq";
    ASSERT_EQ(WriteProgramFile(path, document).message(), "");
    ProgramDocument read;
    ASSERT_EQ(ReadProgramFile(path, read).message(), "");
    EXPECT_EQ(read, document);
    // Written again, the file is the same bytes.
    const std::string first = ScratchFolder::Read(path);
    ASSERT_EQ(WriteProgramFile(path, read).message(), "");
    EXPECT_EQ(ScratchFolder::Read(path), first);
}

TEST(ProgramFile, CutLongFormIsDamageAndChangesNothing) {
    ProgramDocument document = SampleDocument();
    document.SectionTexts[1] = std::string(40000, 'x');
    std::string bytes;
    ASSERT_EQ(EncodeProgramFile(document, bytes).message(), "");
    // Offset of section 1's int32 length: magic, version, FF FF marker, Main's int32 length, then
    // Main's text.
    const size_t sectionOne = 3 + 2 + 2 + 4 + document.SectionTexts[0].size();
    // Cuts after the version, inside the marker, inside Main's length, inside section 1's length,
    // one byte short of section 1's text, and one byte short of the end.
    for (size_t size : {size_t{5}, size_t{6}, size_t{8}, sectionOne + 2, sectionOne + 4 + 39999,
                        bytes.size() - 1}) {
        ProgramDocument read = NewProgramDocument();
        EXPECT_NE(DecodeProgramFile(std::string_view(bytes).substr(0, size), read).message(), "")
            << "size " << size;
        EXPECT_EQ(read, NewProgramDocument());
    }
    // Read as the short form (as a reader that knows only that one reads it), the marker is a
    // negative length: the file is refused, not half loaded.
    std::string asShort = bytes;
    // With the version byte set to 1, the FF FF marker reads as an int16 length of -1.
    asShort[3] = '\x01';
    ProgramDocument shortRead = NewProgramDocument();
    EXPECT_NE(DecodeProgramFile(asShort, shortRead).message(), "");
    EXPECT_EQ(shortRead, NewProgramDocument());
    // A negative int32 length cannot come from a writer.
    bytes[sectionOne + 3] = '\x80';
    ProgramDocument read;
    EXPECT_NE(DecodeProgramFile(bytes, read).message(), "");
}

// Reading a path that does not exist returns an error.
TEST(ProgramFile, MissingFileIsAnError) {
    ScratchFolder folder;
    ProgramDocument document;
    EXPECT_NE(ReadProgramFile(folder / "absent.elq", document).message(), "");
}

}  // namespace
}  // namespace elq::lang
