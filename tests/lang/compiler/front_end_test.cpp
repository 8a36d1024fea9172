// Lines, words and re-indentation of program text.
#include <gtest/gtest.h>

#include "lang/compiler/format_section.h"
#include "lang/compiler/words.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using lang::FormatSection;
using lang::SplitLines;
using lang::SplitWords;
using lang::Words;

// Cuts the text at each span's offset and length so that the tests compare strings instead of
// spans.
std::vector<std::string> LineTexts(const std::string& text) {
    std::vector<std::string> lines;
    for (const lang::LineSpan& span : SplitLines(text)) {
        lines.push_back(text.substr(span.offset, span.length));
    }
    return lines;
}

// A final CRLF ends the last line without starting an empty one, but a CRLF followed by another
// CRLF leaves an empty line between them.
TEST(SplitLinesTest, CrLfSeparatesAndAFinalCrLfOpensNoLine) {
    EXPECT_TRUE(LineTexts("").empty());
    EXPECT_EQ(LineTexts("A"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(LineTexts("A\r\n"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(LineTexts("A\r\n\r\nB"), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(LineTexts("A\r\n\r\n"), (std::vector<std::string>{"A", ""}));
    // Offsets count the separator: "ab" plus CR LF is 4 bytes, so "cd" starts at 4.
    EXPECT_EQ(SplitLines("ab\r\ncd")[1].offset, 4u);
}

struct WordsCase {
    std::string line;
    // The error field is the expected status message, and it is "" when the split succeeds.
    std::vector<std::string> words;  // words 1.. up to the first empty one
    std::string error;
};

class SplitWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitWordsTest, Splits) {
    const WordsCase& c = GetParam();
    Words words;
    EXPECT_EQ(SplitWords(c.line, words).message(), c.error);
    if (!c.error.empty()) return;
    std::vector<std::string> got;
    // Words are read from index 1; slot 0 is skipped, and the first empty slot ends the list, so
    // unused slots stay empty.
    for (size_t i = 1; i < words.size() && !words[i].empty(); ++i) {
        got.push_back(words[i]);
    }
    EXPECT_EQ(got, c.words);
}

// A ';' starts a comment with or without a space before it, but not inside quotes. A quote inside
// a word joins "ab'c d'e" into one word, and a lone quote is a word. A tab separates words. The
// missing-quote message repeats the line from the quote to its end, trailing blanks included.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWordsTest,
    ::testing::Values(
        WordsCase{"LET A = 1;note", {"LET", "A", "=", "1"}, ""},
        WordsCase{"LET A = 1 ; note", {"LET", "A", "=", "1"}, ""},
        WordsCase{"DISPLAY 'a; b'", {"DISPLAY", "'a; b'"}, ""},
        WordsCase{"DISPLAY   x   y  ", {"DISPLAY", "x", "y"}, ""},
        WordsCase{"DISPLAY ab'c d'e f", {"DISPLAY", "ab'c d'e", "f"}, ""},
        WordsCase{"DISPLAY 'abc", {}, "End quote (') is missing: 'abc"},
        WordsCase{"DISPLAY 'abc def  ", {}, "End quote (') is missing: 'abc def  "},
        WordsCase{"DISPLAY '", {"DISPLAY", "'"}, ""}, WordsCase{"LET\tA", {"LET", "A"}, ""},
        WordsCase{"1 2 3 4 5 6 7 8 9 10 11 12 13",
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
                  ""},
        // The limit of 13 words is the compiler's, for the lines it applies to.
        WordsCase{
            "1 2 3 4 5 6 7 8 9 10 11 12 13 fourteen 15",
            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "fourteen", "15"},
            ""},
        WordsCase{";comment", {}, ""}));

// Each open block indents the lines inside it by two spaces, and leading blanks of the source are
// dropped first. Keywords match in any case. A closing line returns to its opener's level, and the
// level never drops below zero: ENDIF after the closed loop stays at column 0. A blank line inside
// two blocks becomes four spaces.
TEST(FormatSectionTest, IndentsBlocksAndStripsLeadingSpaces) {
    EXPECT_EQ(FormatSection(Lines({"IF A = B", "DISPLAY A", "ENDIF"})),
              Lines({"IF A = B", "  DISPLAY A", "ENDIF"}));
    EXPECT_EQ(FormatSection(Lines({"   dowhile x < 1", "foreachfile", "", "  ; note", "nextfile",
                                   "loop", "ENDIF", "x"})),
              Lines({"dowhile x < 1", "  foreachfile", "    ", "    ; note", "  nextfile", "loop",
                     "ENDIF", "x"}));
    EXPECT_EQ(FormatSection(Lines({"ForEachEvent", "foreachevent", "x", "NextEvent", "nextevent"})),
              Lines({"ForEachEvent", "  foreachevent", "    x", "  NextEvent", "nextevent"}));
    // Any line starting with the letters I F opens a level.
    EXPECT_EQ(FormatSection(Lines({"IFFY", "a"})), Lines({"IFFY", "  a"}));
    // A trailing CRLF is dropped, and a blank-only section formats to "".
    EXPECT_EQ(FormatSection("A\r\n"), "A");
    EXPECT_EQ(FormatSection("   "), "");
}

class FrontEndRunTest : public LangTest {};

TEST_F(FrontEndRunTest, KeywordsAreCaseInsensitiveAndCommentsYieldNothing) {
    Run({"declare a numeric", "  ; a comment", ";", "let a = 1;note", "display A"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"1 "}));
    // Only the LET and the DISPLAY become instructions; the DECLARE and the comment lines add
    // none, and the 5 are the section ends.
    EXPECT_EQ(interpreter.Program().code.Count(), 2 + 5);
}

}  // namespace
}  // namespace elq::test
