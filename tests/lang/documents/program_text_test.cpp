/*
 * Tests the text form of a program. Main and each non-empty section go under a [Name] header. Each
 * control that differs from its default goes under [Control N] with Label=, Initial=, Minimum= and
 * Maximum= lines. CR LF inside section text becomes LF when written and CR LF again when read, and
 * a read that finds an error reports the line and leaves the document unchanged. ProgramLoad tells
 * the binary form by its content and by a .elq extension.
 */
#include "lang/documents/program_text.h"

#include <gtest/gtest.h>

#include "lang/documents/program_file.h"
#include "lang/documents/program_load.h"
#include "lang/runtime/standby.h"

namespace elq::lang {
namespace {

// Parses the text and records any error as a test failure.
ProgramDocument Read(std::string_view text) {
    ProgramDocument document;
    const std::string error = ProgramFromText(text, document).message();
    EXPECT_EQ(error, "");
    return document;
}

std::string Write(const ProgramDocument& document) {
    std::string text;
    EXPECT_EQ(ProgramToText(document, text).message(), "");
    return text;
}

TEST(ProgramText, WritesSectionsAndChangedControls) {
    ProgramDocument document = NewProgramDocument();
    document.SectionTexts[kMainSection] = "STARTSTANDBY\r\nDISPLAY 'end'";
    document.SectionTexts[kMidiInSection] = "STOPSTANDBY\r\n";
    document.ControlSettings[2] = {"Speed", 10, -20, 200};
    // Each section line ends in LF, so the trailing CR LF in MIDI In becomes an empty line. Only
    // control 3 differs from its default, so only it gets a block.
    EXPECT_EQ(Write(document),
              "[Main]\nSTARTSTANDBY\nDISPLAY 'end'\n"
              "[MIDI In]\nSTOPSTANDBY\n\n"
              "[Control 3]\nLabel=Speed\nInitial=10\nMinimum=-20\nMaximum=200\n");
    // Even an empty program writes its Main header.
    EXPECT_EQ(Write(NewProgramDocument()), "[Main]\n");
}

TEST(ProgramText, RoundTripsEveryShapeOfSectionText) {
    const std::string texts[] = {
        "", "\r\n", "X", "A\r\nB", "A\r\n\r\n", "\r\n  ; c\r\nLOOP\r\n", "caf\xC3\xA9 \xFF"};
    for (const std::string& text : texts) {
        for (int s = 0; s < kSectionCount; ++s) {
            ProgramDocument document = NewProgramDocument();
            document.SectionTexts[static_cast<size_t>(s)] = text;
            // Written as -2147483647 - 1 because 2147483648 alone is not an int literal; the
            // label's own blanks must survive the round trip.
            document.ControlSettings[4] = {" spaced label ", -1, -2147483647 - 1, 2147483647};
            EXPECT_EQ(Read(Write(document)), document) << "section " << s << " text " << text;
        }
    }
}

// A leading byte order mark is dropped, and text before any header goes to Main. Headers match
// regardless of case and of blanks or a tab around them, and a second [Main] appends to the first
// with CR LF. Control lines ignore case and blanks around =, blank lines are skipped, and fields
// not given keep their defaults.
TEST(ProgramText, ReadsHandWrittenText) {
    const ProgramDocument document = Read(
        "\xEF\xBB\xBFLET A = 1\r\n"
        "  [midi clocks]\t\r\n"
        "DISPLAY Clock\n"
        "[PC KEY]\n"
        "[Control 5]\n"
        "\n"
        "  maximum = 1\n"
        "LABEL=On/off\n"
        "[Main]\n"
        "DISPLAY A");
    EXPECT_EQ(document.SectionTexts[kMainSection], "LET A = 1\r\nDISPLAY A");
    EXPECT_EQ(document.SectionTexts[kMidiClocksSection], "DISPLAY Clock");
    EXPECT_EQ(document.SectionTexts[kPcKeySection], "");
    EXPECT_EQ(document.ControlSettings[4], (ControlSetting{"On/off", 64, 0, 1}));
    EXPECT_EQ(document.ControlSettings[0], DefaultControlSetting(1));
}

TEST(ProgramText, BracketedLinesThatAreNotHeadersStayInTheSection) {
    // A header must be a known name alone in brackets, with only blanks around it; any other
    // bracketed line stays as section text.
    const ProgramDocument document = Read("[Main] x\n[Controls 1]\n[Control]\n[MIDI  In]");
    EXPECT_EQ(document.SectionTexts[kMainSection],
              "[Main] x\r\n[Controls 1]\r\n[Control]\r\n[MIDI  In]");
    for (const char* line : {"[Main] x", "[Controls 1]", "[Control]", "[MIDI  In]"})
        EXPECT_FALSE(IsHeaderLine(line)) << line;
    for (const char* line : {" [midi clocks] ", "[PC Key]", "[Control 3]"})
        EXPECT_TRUE(IsHeaderLine(line)) << line;
}

TEST(ProgramText, BadControlLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Controls outside 1 to 5, values that are not whole int32 numbers, empty values and unknown
    // keys are errors, each reported with its 1-based line.
    const Case cases[] = {
        {"[Control 6]\n", "Line 1: there is no [Control 6]; controls are numbered 1 to 5"},
        {"A\n[Control 0]\n", "Line 2: there is no [Control 0]; controls are numbered 1 to 5"},
        {"[Control 1]\nInitial=12x\n", "Line 2: \"12x\" is not a whole number"},
        {"[Control 1]\nMinimum=\n", "Line 2: \"\" is not a whole number"},
        {"[Control 1]\nMaximum=99999999999\n", "Line 2: \"99999999999\" is not a whole number"},
        {"[Control 1]\nColour=red\n", "Line 2: unknown control setting \"Colour\""},
        {"[Control 2]\nDISPLAY A\n",
         "Line 2: expected Label=, Initial=, Minimum= or Maximum=, found \"DISPLAY A\""},
    };
    for (const Case& c : cases) {
        ProgramDocument document = NewProgramDocument();
        EXPECT_EQ(ProgramFromText(c.text, document).message(), c.error) << c.text;
        EXPECT_EQ(document, NewProgramDocument());
    }
}

TEST(ProgramText, RefusesSectionLinesThatWouldReadAsHeaders) {
    ProgramDocument document = NewProgramDocument();
    // A line that reads as a header, blanks around it included, would split the section on
    // reading. Writing therefore refuses it and leaves the output string as it was.
    document.SectionTexts[kMouseSection] = "DISPLAY 1\r\n [mouse] ";
    std::string text = "unchanged";
    EXPECT_EQ(ProgramToText(document, text).message(),
              "The Mouse section holds the line \" [mouse] \", which the text form would read as "
              "a header.");
    EXPECT_EQ(text, "unchanged");
    // [Control 9] is refused too: the reader takes it as a header and reports that control as
    // missing.
    document.SectionTexts[kMouseSection] = "[Control 9]";
    EXPECT_NE(ProgramToText(document, text).message(), "");
}

TEST(ProgramLoad, TellsTheFormByContentAndExtension) {
    std::string binary;
    ASSERT_EQ(EncodeProgramFile(NewProgramDocument(), binary).message(), "");
    // Text starting with ELQ counts as binary even when cut right after it, so it is reported as a
    // damaged program; ELQ followed by a line end does not count.
    EXPECT_TRUE(IsBinaryProgram(binary));
    EXPECT_TRUE(IsBinaryProgram("ELQ"));  // cut off: read as a damaged program file
    EXPECT_FALSE(IsBinaryProgram("ELQ\nLET A = 1"));
    EXPECT_FALSE(IsBinaryProgram("[Main]\n"));
    // The extension test ignores case and needs .elq as the last extension; a bare elq with no dot
    // does not count.
    EXPECT_TRUE(HasBinaryProgramExtension("a/b.ELQ"));
    EXPECT_FALSE(HasBinaryProgramExtension("a.elq.txt"));
    EXPECT_FALSE(HasBinaryProgramExtension("elq"));
}

}  // namespace
}  // namespace elq::lang
