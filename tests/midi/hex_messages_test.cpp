#include "midi/hex_messages.h"

#include <gtest/gtest.h>

#include "midi/short_message.h"

namespace elq {
namespace {

// Each message as bytes: short ones as the three packed bytes, SysEx as it stands.
std::vector<std::vector<int>> Spelled(const std::string& text) {
    std::vector<std::vector<int>> out;
    for (const HexMessage& message : ParseHexMessages(text)) {
        if (message.sysEx.empty()) {
            out.push_back({ShortStatus(message.packed), ShortData1(message.packed),
                           ShortData2(message.packed)});
        } else {
            out.emplace_back(message.sysEx.begin(), message.sysEx.end());
        }
    }
    return out;
}

TEST(HexMessages, SpellsShortAndSystemExclusiveMessages) {
    struct Case {
        const char* text;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"F0 43 10 4C 00 F7 ", {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}}},
        {"43 10 4C ", {}},                                    // data without a status
        {"B0 07 64 C0 05 ", {{0xB0, 7, 100}, {0xC0, 5, 0}}},  // missing data byte is 0
        {"90 3C 64 3E 64 ", {{0x90, 0x3C, 0x64}}},            // no running status
        {"F0 43 10 ", {}},                                    // SysEx without its F7
        {"90 3C F0 01 F7 80 3C 00", {{0x90, 0x3C, 0}, {0xF0, 1, 0xF7}, {0x80, 0x3C, 0}}},
        {"c0 0a", {{0xC0, 10, 0}}},  // lower case, no trailing blank
        {"C0 0", {{0xC0, 0, 0}}},    // a lone digit at the end is not read
        // A pair that is not two hexadecimal digits gives no byte, as everywhere hex text is read.
        {"90 3G 64 ", {{0x90, 0x64, 0}}},
        {"9O 3C 64 ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spelled(c.text), c.expected) << c.text;
}

TEST(HexMessages, SystemExclusiveOfAnyLength) {
    std::string text = "F0 ";
    for (int i = 0; i < 5000; ++i)
        text += "11 ";
    text += "F7 ";
    const auto messages = ParseHexMessages(text);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].sysEx.size(), 5002u);
}

}  // namespace
}  // namespace elq
