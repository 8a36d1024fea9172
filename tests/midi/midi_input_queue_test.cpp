#include "midi/midi_input_queue.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Allocations made by this thread while counting is on: the backend's side of the queue must
// make none.
thread_local bool counting = false;
thread_local int allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace elq {
namespace {

std::vector<uint32_t> PopAll(MidiInputQueue& queue) {
    std::vector<uint32_t> packed;
    MidiInputMessage message;
    while (queue.TryPop(message))
        packed.push_back(message.packed);
    return packed;
}

TEST(MidiInputQueue, AFullLaneDropsTheNewestAndCountsThem) {
    MidiInputQueue queue;
    for (uint32_t i = 0; i < MidiInputQueue::kLaneSlots + 3; ++i)
        queue.Push(0, {1, i});
    queue.Push(MidiInputQueue::kLaneCount, {1, 0});  // no such lane
    queue.Push(1, {1, 77});                          // other lanes still have room
    const std::vector<uint32_t> popped = PopAll(queue);
    ASSERT_EQ(popped.size(), size_t{MidiInputQueue::kLaneSlots} + 1);
    for (uint32_t i = 0; i < MidiInputQueue::kLaneSlots; ++i)
        ASSERT_EQ(popped[i], i);
    EXPECT_EQ(popped.back(), 77u);
    EXPECT_EQ(queue.TakeDroppedCount(), 4u);
    EXPECT_EQ(queue.TakeDroppedCount(), 0u);  // reported once
    queue.Push(0, {1, 5});                    // room again once taken
    EXPECT_EQ(PopAll(queue), std::vector<uint32_t>{5});
}

TEST(MidiInputQueue, MessagesOfAllLanesComeOutInArrivalOrder) {
    MidiInputQueue queue;
    const int lanes[] = {2, 0, 2, 20, 1, 0};
    for (uint32_t i = 0; i < std::size(lanes); ++i)
        queue.Push(lanes[i], {1, i});
    EXPECT_EQ(PopAll(queue), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(MidiInputQueue, PushingAllocatesNothing) {
    MidiInputQueue queue;
    counting = true;
    for (uint32_t i = 0; i < 100; ++i)
        queue.Push(static_cast<int>(i % 3), {1, i});
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(PopAll(queue).size(), 100u);
}

// SysEx bytes wait in a byte ring beside the slots: they come out whole, in the lane's order
// among short messages, also across the ring's end; what does not fit is dropped and counted.
TEST(MidiInputQueue, SysExComesOutWholeInOrderAndTooMuchIsDropped) {
    MidiInputQueue queue;
    std::vector<uint8_t> big(MidiInputQueue::kLaneSysExBytes / 2 + 10, 0x11);
    big.front() = 0xF0;
    big.back() = 0xF7;
    MidiInputMessage message;
    for (int round = 0; round < 3; ++round) {  // the third round wraps the byte ring
        counting = true;
        ASSERT_TRUE(queue.PushSysExQuietly(3, 1, big, 0));
        queue.Push(3, {1, 0x90});
        EXPECT_FALSE(queue.PushSysExQuietly(3, 1, big, 0));  // no room for a second one
        counting = false;
        EXPECT_EQ(allocations, 0);
        ASSERT_TRUE(queue.TryPop(message));
        EXPECT_EQ(message.sysex_size, big.size());
        EXPECT_EQ(queue.LastSysEx(), std::string(big.begin(), big.end()));
        ASSERT_TRUE(queue.TryPop(message));
        EXPECT_EQ(message.packed, 0x90u);
        EXPECT_EQ(message.sysex_size, 0u);
    }
    EXPECT_EQ(queue.TakeDroppedCount(), 3u);
    EXPECT_FALSE(queue.TryPop(message));
}

// A producer thread that keeps both rings busy: every message comes out whole and in order.
TEST(MidiInputQueue, SysExAndShortMessagesFromAnotherThreadComeOutInOrder) {
    MidiInputQueue queue;
    constexpr uint32_t kCount = 200000;
    auto sysex = [](uint32_t i) {
        std::string bytes(3 + i % 61, static_cast<char>(i % 128));
        bytes.front() = static_cast<char>(0xF0);
        bytes.back() = static_cast<char>(0xF7);
        return bytes;
    };
    std::thread producer([&] {
        for (uint32_t i = 0; i < kCount; ++i) {
            for (;;) {
                bool pushed = false;
                if (i % 3 == 0) {
                    const std::string bytes = sysex(i);
                    pushed = queue.PushSysExQuietly(
                        4, 1, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, i);
                } else {
                    pushed = queue.PushQuietly(4, {1, 0x90, i});
                }
                if (pushed) break;
                std::this_thread::yield();
            }
        }
    });
    MidiInputMessage message;
    for (uint32_t i = 0; i < kCount;) {
        if (!queue.TryPop(message)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(message.time_us, i);
        if (i % 3 == 0) {
            ASSERT_EQ(queue.LastSysEx(), sysex(i)) << i;
        } else {
            ASSERT_EQ(message.sysex_size, 0u) << i;
        }
        ++i;
    }
    producer.join();
}

TEST(MidiInputQueue, AnArrivalIsTakenOnce) {
    MidiInputQueue queue;
    EXPECT_FALSE(queue.TakeArrival());
    queue.Push(0, {1, 1});
    queue.Push(0, {1, 2});
    EXPECT_TRUE(queue.TakeArrival());
    EXPECT_FALSE(queue.TakeArrival());
    EXPECT_EQ(PopAll(queue).size(), 2u);
    EXPECT_FALSE(queue.WaitForMessage(0));
}

// A real-time cycle queues its batch first and wakes the consumer once at its end.
TEST(MidiInputQueue, QuietPushesWakeOnlyWhenTheBatchIsDone) {
    MidiInputQueue queue;
    EXPECT_TRUE(queue.PushQuietly(0, {1, 1}));
    EXPECT_TRUE(queue.PushQuietly(2, {1, 2}));
    EXPECT_FALSE(queue.TakeArrival());
    pollfd wake{queue.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wake, 1, 0), 0);
    queue.WakeAfterPushes();
    EXPECT_EQ(poll(&wake, 1, 0), 1);
    EXPECT_TRUE(queue.TakeArrival());
    EXPECT_EQ(PopAll(queue), (std::vector<uint32_t>{1, 2}));
    EXPECT_FALSE(queue.PushQuietly(MidiInputQueue::kLaneCount, {1, 3}));  // no such lane
}

// A consumer that waits on several things at once polls the wake descriptor.
TEST(MidiInputQueue, AConsumerBlockedOnTheWakeDescriptorWakes) {
    MidiInputQueue queue;
    ASSERT_GE(queue.WakeFd(), 0);
    bool woken = false;
    std::thread consumer([&] {
        pollfd wake{queue.WakeFd(), POLLIN, 0};
        woken = poll(&wake, 1, 60'000) == 1;  // the timeout only guards against a hang
        queue.ClearWakeFd();
    });
    queue.Push(3, {1, 9});
    consumer.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(queue.TakeArrival());
    EXPECT_EQ(PopAll(queue), std::vector<uint32_t>{9});
    pollfd wake{queue.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wake, 1, 0), 0);  // cleared
}

TEST(MidiInputQueue, WaitingEndsWhenAnotherThreadPushes) {
    MidiInputQueue queue;
    std::thread producer([&] { queue.Push(0, {1, 1}); });
    EXPECT_TRUE(queue.WaitForMessage(60'000'000));
    producer.join();
    // A stale wake left in the descriptor does not end the next wait early.
    ASSERT_TRUE(queue.TakeArrival());
    EXPECT_FALSE(queue.WaitForMessage(1'000));
}

}  // namespace
}  // namespace elq
