/*
 * Checks that InputWakingClock ends a sleep early when the MidiInputQueue it watches holds input,
 * and leaves that input in the queue for the caller to take. With no input, the sleep runs to its
 * deadline.
 */
#include "midi/input_waking_clock.h"

#include <gtest/gtest.h>

#include "midi/midi_input_queue.h"

namespace elq {
namespace {

TEST(InputWakingClock, ASleepEndsWhenInputIsWaiting) {
    MidiInputQueue queue;
    InputWakingClock clock(queue);
    queue.Push(0, {1, 0x90});
    const int64_t start = clock.NowUs();
    clock.SleepUntilUs(start + 60'000'000);
    EXPECT_LT(clock.NowUs() - start, 30'000'000);
    MidiInputMessage message;
    EXPECT_TRUE(queue.TryPop(message));  // the message stays for the caller to take
}

TEST(InputWakingClock, WithoutInputItSleepsTheWholeTime) {
    MidiInputQueue queue;
    InputWakingClock clock(queue);
    const int64_t until = clock.NowUs() + 2'000;
    clock.SleepUntilUs(until);
    EXPECT_GE(clock.NowUs(), until);
}

}  // namespace
}  // namespace elq
