/*
 * Runs the built binary's convert command between the text and binary forms of a program.
 * Converting there and back must give the same text. A text of over 40000 bytes gets a different
 * header than a short one, and empty text gives a file of fixed size. Each failure exits with 1,
 * names its cause and writes no output file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run_binary.h"
#include "lang/scratch_folder.h"

namespace elq {
namespace {

using test::RunElqworks;
using test::ScratchFolder;

// Sections for Main, MIDI In and a control, each line ending in a newline, so that the round trip
// can be compared byte for byte.
constexpr const char* kProgramText =
    "[Main]\nSTARTSTANDBY\nDISPLAY 'end'\n[MIDI In]\nSTOPSTANDBY\n"
    "[Control 2]\nLabel=Speed\nInitial=10\nMinimum=0\nMaximum=20\n";

TEST(ConvertCommand, TextToBinaryAndBackIsLossless) {
    ScratchFolder folder;
    ScratchFolder::Write(folder / "p.txt", kProgramText);
    ASSERT_EQ(RunElqworks({"convert", folder / "p.txt", folder / "p.ELQ"}).status, 0);
    const std::string binary = ScratchFolder::Read(folder / "p.ELQ");
    // The length 28 is given because the expected prefix holds NUL bytes, at which a std::string
    // built from a plain char pointer would stop.
    EXPECT_TRUE(binary.starts_with(std::string("ELQ\x01\x00\x1B\x00STARTSTANDBY\r\nDISPLAY", 28)));

    const auto back = RunElqworks({"convert", folder / "p.ELQ", folder / "q.elqtext"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ScratchFolder::Read(folder / "q.elqtext"), kProgramText);
}

TEST(ConvertCommand, FortyThousandByteSectionConvertsBothWays) {
    ScratchFolder folder;
    std::string text = "[Main]\n";
    // Lines are appended until the text reaches 40000 bytes; each line carries the size so far, so
    // no two lines are equal.
    while (text.size() < 40000)
        text += "DISPLAY 'line " + std::to_string(text.size()) + "'\n";
    text += "[Control 1]\nLabel=Long\nInitial=1\nMinimum=0\nMaximum=2\n";
    ScratchFolder::Write(folder / "long.txt", text);
    const auto toBinary = RunElqworks({"convert", folder / "long.txt", folder / "long.elq"});
    ASSERT_EQ(toBinary.status, 0) << toBinary.err;
    // The length 7 is given for the same reason, as this header also holds a NUL byte.
    EXPECT_TRUE(ScratchFolder::Read(folder / "long.elq")
                    .starts_with(std::string("ELQ\x02\x00\xFF\xFF", 7)));

    const auto back = RunElqworks({"convert", folder / "long.elq", folder / "back.txt"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ScratchFolder::Read(folder / "back.txt"), text);
}

TEST(ConvertCommand, EmptyTextGivesTheEmptyProgramFile) {
    ScratchFolder folder;
    ScratchFolder::Write(folder / "empty.txt", "");
    ASSERT_EQ(RunElqworks({"convert", folder / "empty.txt", folder / "e.elq"}).status, 0);
    // Only the size of the empty program file is checked, not its bytes.
    EXPECT_EQ(ScratchFolder::Read(folder / "e.elq").size(), 115u);
}

TEST(ConvertCommand, FailuresExitWithOneAndWriteNothing) {
    ScratchFolder folder;
    ScratchFolder::Write(folder / "bad.txt", "[Control 1]\nInitial=x\n");
    ScratchFolder::Write(folder / "cut.elq", "ELQ\x01");
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    };
    // The cases are a missing input, a text whose second line does not parse, a binary file cut
    // after four bytes, and a call without an output path.
    const Case cases[] = {
        {{"convert", folder / "missing.txt", folder / "o.elq"}, "missing.txt"},
        {{"convert", folder / "bad.txt", folder / "o.elq"}, "bad.txt: Line 2"},
        {{"convert", folder / "cut.elq", folder / "o.txt"}, "damaged"},
        {{"convert", folder / "bad.txt"}, "Usage: elqworks convert"},
    };
    for (const Case& c : cases) {
        const auto result = RunElqworks(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.errorPart), std::string::npos) << result.err;
    }
    // Checked after every case, since all cases share these output names and none of them may
    // leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "o.elq"));
    EXPECT_FALSE(std::filesystem::exists(folder / "o.txt"));
}

}  // namespace
}  // namespace elq
