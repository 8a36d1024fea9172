// Checking and tidying the hex text typed into the value of a SysEx or other meta event.
#pragma once

#include <string>
#include <string_view>

namespace elq {

inline constexpr const char* kInvalidHexMessage =
    "Invalid hexadecimal value (should be 0 thru 9 or A thru F).";
inline constexpr const char* kIncompleteByteMessage = "Incomplete byte.";

struct HexTextCheck {
    enum class Outcome { Accepted, InvalidDigit, IncompleteByte };
    Outcome outcome = Outcome::Accepted;
    // What the editor shows now: the tidied text, or the typed text for a lone digit.
    std::string text;
    // The characters to select in it (counted in characters, not bytes); none when length is 0.
    int selectionStart = 0;
    int selectionLength = 0;
    // The message to show; empty when accepted.
    std::string Message() const;
};

// Blanks, carriage returns and line feeds are dropped, the rest upper-cased and written again
// as pairs each followed by a blank ("f04310" gives "F0 43 10 "); a lone last digit has no
// blank after it, so "43107" gives "43 10 7" with the 7 selected.
HexTextCheck HexTextOK(std::string_view typed);

}  // namespace elq
