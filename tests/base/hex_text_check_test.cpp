/*
 * Checks HexTextOK, which tidies typed hex into upper-case byte pairs, each followed by a space,
 * and reports the first fault as an outcome, a message and a selection (start and length, counted
 * in characters) to highlight.
 */
#include "base/hex_text_check.h"

#include <gtest/gtest.h>

namespace elq {
namespace {

using Outcome = HexTextCheck::Outcome;

struct HexCase {
    const char* typed;
    Outcome outcome;
    const char* text;
    int selectionStart, selectionLength;
};

class HexTextOKTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTextOKTest, TidiesAndFindsTheFault) {
    const HexCase& c = GetParam();
    const HexTextCheck check = HexTextOK(c.typed);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.text, c.text);
    EXPECT_EQ(check.selectionStart, c.selectionStart);
    EXPECT_EQ(check.selectionLength, c.selectionLength);
}

// Accepted input loses blanks and line ends and is regrouped into pairs, so "43 1 0 4c" becomes
// "43 10 4C ". For "43107" the lone digit sits at character 6 of "43 10 7" and is selected with
// length 1. A text that is only a single digit, even with spaces around it, is returned as typed
// with selection 0, 0. For "43G1" the G lands at character 3 of "43 G1 ".
INSTANTIATE_TEST_SUITE_P(
    Cases, HexTextOKTest,
    ::testing::Values(HexCase{"f04310", Outcome::Accepted, "F0 43 10 ", 0, 0},
                      HexCase{"43 1 0 4c", Outcome::Accepted, "43 10 4C ", 0, 0},
                      HexCase{" 4\r\n3 ", Outcome::Accepted, "43 ", 0, 0},
                      HexCase{"", Outcome::Accepted, "", 0, 0},
                      HexCase{"43107", Outcome::IncompleteByte, "43 10 7", 6, 1},
                      HexCase{"7", Outcome::IncompleteByte, "7", 0, 0},
                      HexCase{" 7 ", Outcome::IncompleteByte, " 7 ", 0, 0},
                      HexCase{"43G1", Outcome::InvalidDigit, "43 G1 ", 3, 1},
                      HexCase{"43g", Outcome::InvalidDigit, "43 G", 3, 1},
                      // A character of several bytes counts as one.
                      HexCase{"\xc3\xa9"
                              "1",
                              Outcome::InvalidDigit,
                              "\xc3\xa9"
                              "1 ",
                              0, 1}));

// The message is empty when the text is accepted.
TEST(HexTextOK, Messages) {
    EXPECT_EQ(HexTextOK("4G").Message(),
              "Invalid hexadecimal value (should be 0 thru 9 or A thru F).");
    EXPECT_EQ(HexTextOK("431").Message(), "Incomplete byte.");
    EXPECT_EQ(HexTextOK("43").Message(), "");
}

}  // namespace
}  // namespace elq
