#include "midi/output_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace elq {
namespace {

using Bytes = std::vector<uint8_t>;

// A port buffer of the real-time side: takes messages while it has room.
struct FakePort {
    size_t room = SIZE_MAX;
    std::vector<Bytes> messages;

    int DrainFrom(OutputRing& ring, size_t maxSize = 1024) {
        return ring.Drain(maxSize, [this](size_t size) -> uint8_t* {
            if (size > room) return nullptr;
            room -= size;
            messages.emplace_back(size);
            return messages.back().data();
        });
    }
};

TEST(OutputRing, MessagesComeOutWholeInOrderAcrossTheWrap) {
    OutputRing ring(64);
    FakePort port;
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    std::vector<Bytes> sent;
    // Many rounds, so that lengths and bytes straddle the end of the ring.
    for (uint8_t i = 0; i < 50; ++i) {
        const Bytes note{0x90, i, static_cast<uint8_t>(127 - i)};
        ASSERT_TRUE(ring.Write(note));
        ASSERT_TRUE(ring.Write(sysex));
        sent.push_back(note);
        sent.push_back(sysex);
        EXPECT_EQ(port.DrainFrom(ring), 2);
    }
    EXPECT_EQ(port.messages, sent);
    EXPECT_TRUE(ring.Empty());
}

TEST(OutputRing, AFullRingRefusesWithoutWritingPartOfAMessage) {
    OutputRing ring(16);  // 16 bytes: two short messages with their lengths, not three
    ASSERT_TRUE(ring.Write(Bytes{0x90, 1, 1}));
    ASSERT_TRUE(ring.Write(Bytes{0x90, 2, 2}));
    EXPECT_FALSE(ring.Write(Bytes{0x90, 3, 3}));
    EXPECT_FALSE(ring.Write(Bytes{}));
    FakePort port;
    EXPECT_EQ(port.DrainFrom(ring), 2);
    EXPECT_EQ(port.messages, (std::vector<Bytes>{{0x90, 1, 1}, {0x90, 2, 2}}));
}

TEST(OutputRing, WhatFindsNoRoomWaitsAndWhatNeverFitsIsDropped) {
    OutputRing ring(256);
    ASSERT_TRUE(ring.Write(Bytes{0xC0, 5}));
    ASSERT_TRUE(ring.Write(Bytes(40, 0x11)));  // longer than any port buffer here
    ASSERT_TRUE(ring.Write(Bytes{0x90, 1, 1}));
    ASSERT_TRUE(ring.Write(Bytes{0x80, 1, 0}));
    FakePort port;
    port.room = 5;
    EXPECT_EQ(port.DrainFrom(ring, 32), 2);  // the long one is dropped; no room for the last
    EXPECT_FALSE(ring.Empty());
    port.room = 3;
    EXPECT_EQ(port.DrainFrom(ring, 32), 1);  // the next cycle takes it
    EXPECT_EQ(port.messages, (std::vector<Bytes>{{0xC0, 5}, {0x90, 1, 1}, {0x80, 1, 0}}));
}

}  // namespace
}  // namespace elq
