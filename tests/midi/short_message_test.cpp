/*
 * Checks that PackInputMessage takes only a message of one to three bytes whose first byte is a
 * status outside system exclusive, and that it packs the message as PackShort would, with absent
 * data bytes as zero. An empty, data-first, system exclusive, lone 0xF7 or four-byte input is
 * refused.
 */
#include "midi/short_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace elq {
namespace {

TEST(PackInputMessage, TakesShortMessagesOnly) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool taken;
        uint32_t packed;
    };
    // Each row is the input, whether it is taken, and the packed value expected when it is.
    const Case cases[] = {
        {{0x90, 0x3C, 0x64}, true, PackShort(0x90, 0x3C, 0x64)},
        {{0xC5, 0x07}, true, PackShort(0xC5, 7, 0)},
        {{0xF8}, true, PackShort(0xF8, 0, 0)},
        {{}, false, 0},
        {{0x3C, 0x64}, false, 0},        // a data byte first
        {{0xF0, 0x7E, 0xF7}, false, 0},  // system exclusive
        {{0xF7}, false, 0},
        {{0x90, 0x3C, 0x64, 0x00}, false, 0},  // too long
    };
    for (const Case& c : cases) {
        uint32_t packed = 0;
        // The streamed size tells which row failed. The packed value is compared only for rows
        // that are taken.
        EXPECT_EQ(PackInputMessage(c.bytes, packed), c.taken) << c.bytes.size();
        if (c.taken) {
            EXPECT_EQ(packed, c.packed);
        }
    }
}

}  // namespace
}  // namespace elq
