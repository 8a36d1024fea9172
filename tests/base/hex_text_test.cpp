#include "base/hex_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace elq {
namespace {

TEST(HexText, BytesToText) {
    EXPECT_EQ(ToHexText(std::string("\x43\x10\x4C", 3)), "43 10 4C ");
    EXPECT_EQ(ToHexText(std::string("\x00\xFF\x0A", 3)), "00 FF 0A ");
    EXPECT_EQ(ToHexText(""), "");
}

TEST(HexText, TextToBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"43 10 4C ", "\x43\x10\x4C"},
        {"43 10 4C", "\x43\x10\x4C"},  // no final separator
        {"F0,7E;7F", "\xF0\x7E\x7F"},  // any separator character
        {"f0 7e ", "\xF0\x7E"},
        {"43 1", "\x43"},           // a lone digit at the end gives nothing
        {"43 G1 10 ", "\x43\x10"},  // a pair that is not hex gives nothing
        {"4310", "\x43"},           // the pair at 4 is "0": lone digit
        {"", ""},
        {"00 ", std::string(1, '\0')},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(HexTextToBytes(text), bytes) << text;
}

TEST(HexText, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(HexTextToBytes(ToHexText(all)), all);
}

}  // namespace
}  // namespace elq
