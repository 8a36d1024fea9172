// The front end's view of program text: lines of a section, the words of a line, and the
// small text helpers that the compiler uses everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace elq::lang {

// One line of a section text: byte offset of its first character and its length without the
// CR LF that ends it.
struct LineSpan {
    size_t offset = 0;
    size_t length = 0;
};

// Lines run up to the next CR; the next line starts two characters later (the LF is skipped).
// A CR LF at the very end opens no further line; an empty text has no lines.
std::vector<LineSpan> SplitLines(std::string_view text);

// The words of a line from index 1 (index 0 is unused): at least 13 entries, empty strings
// where the line has fewer words. A classic line holds at most kMaxWords words; a line of
// expressions (see compiler.cpp) at most kMaxExpressionWords.
constexpr int kMaxWords = 13;
constexpr int kMaxExpressionWords = 255;

// Words of the language that no opcode table holds: the keyword that declares a variable (it
// compiles to no instruction) and the two type words it takes.
inline constexpr std::string_view kDeclareKeyword = "DECLARE";
inline constexpr std::string_view kStringTypeWord = "STRING";
inline constexpr std::string_view kNumericTypeWord = "NUMERIC";
using Words = std::vector<std::string>;

// The message of a word past a line's limit.
std::string ExtraWordMessage(std::string_view word, int limit);

// Splits a line into words. Fails on a word past kMaxExpressionWords or an unclosed quote. Quotes
// stay part of their word; ";" outside quotes ends the line; a tab outside quotes separates words
// as a space does.
Status SplitWords(std::string_view line, Words& words);

// Removes leading spaces and tabs: the indentation of a line.
std::string_view TrimLeftBlanks(std::string_view text);
// Removes leading and trailing spaces. Words never hold tabs outside quotes: SplitWords treats
// a tab as a space.
std::string Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
// ASCII upper case.
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace elq::lang
