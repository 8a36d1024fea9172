/*
 * Checks RoundHalfEven and ReadLeadingNumber; the second reads the number at the start of a text
 * by the language's rules and ignores whatever follows it.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace elq {
namespace {

// Exact halves go to the even neighbour on both signs, and values too large to carry a fraction,
// such as 1e300 and 2^52 + 1 = 4503599627370497, come back unchanged.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0, 0},
        {7, 7},
        {1e300, 1e300},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
}

// Leading blanks are skipped. &H and &O take hex and octal in either case, and "&o8" reads 0.
// "0x10" stops at the x and gives 0. D marks an exponent like E, an exponent with no digits is
// dropped ("2e" gives 2), and the exponent is whole ("1.5e2.5" gives 150). Text with no digits
// gives 0.
TEST(ReadLeadingNumber, TheLanguagesNumberRule) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"12abc", 12},    {"&H90", 144}, {"&h90", 144}, {"&HFF", 255},    {"&O17", 15},
        {"&o8", 0},       {"&H", 0},     {"&Hxyz", 0},  {"0x10", 0},      {"", 0},
        {"abc", 0},       {"-", 0},      {".", 0},      {"-7", -7},       {"+7", 7},
        {"  42", 42},     {"\t3", 3},    {"2.5", 2.5},  {".5", 0.5},      {"5.", 5},
        {"-.25x", -0.25}, {"1e3", 1000}, {"1E3", 1000}, {"1D3", 1000},    {"1d-2", 0.01},
        {"2e", 2},        {"2e+", 2},    {"2ex", 2},    {"1.5e2.5", 150}, {"3:04", 3},
        {"1 2", 1},       {"1,5", 1},    {"--1", 0},    {"1e-999", 0},    {"0.0", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadLeadingNumber(text), value) << text;
    // Overflow, including 400 nines, gives HUGE_VAL with the number's sign.
    EXPECT_EQ(ReadLeadingNumber("1e999"), HUGE_VAL);
    EXPECT_EQ(ReadLeadingNumber("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ReadLeadingNumber(std::string(400, '9')), HUGE_VAL);
}

}  // namespace
}  // namespace elq
