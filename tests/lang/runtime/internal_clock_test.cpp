#include "lang/runtime/internal_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace elq::lang {
namespace {

// Polls the clock the way the standby loop does: check, then sleep until the next tick but
// never more than 1 ms, each pass costing overheadUs. Returns the times of the ticks taken.
std::vector<int64_t> Poll(InternalClock& clock, int32_t tempo, int64_t untilUs, int64_t overheadUs,
                          int64_t startUs = 0) {
    std::vector<int64_t> ticks;
    for (int64_t now = startUs; now < untilUs;) {
        if (clock.TakeTick(now, tempo)) ticks.push_back(now);
        now += overheadUs;
        now = std::max(now, std::min(now + 1000, clock.NextDueUs(now, tempo)));
    }
    return ticks;
}

TEST(InternalClock, KeepsTheTempoOverAMinute) {
    struct Case {
        int32_t tempo;
        int64_t overheadUs;
    };
    for (const Case c : {Case{120, 0}, Case{120, 900}, Case{240, 700}, Case{33, 50}}) {
        InternalClock clock;
        const std::vector<int64_t> ticks = Poll(clock, c.tempo, 60'000'000, c.overheadUs);
        const int64_t expected = c.tempo * 24;  // ticks in one minute
        EXPECT_NEAR(static_cast<double>(ticks.size()), expected, 1) << c.tempo;
        // Every tick runs within one pass of its due time.
        for (size_t i = 0; i < ticks.size(); ++i) {
            const double due = static_cast<double>(i) * InternalClock::IntervalUs(c.tempo);
            EXPECT_LT(ticks[i] - due, static_cast<double>(c.overheadUs) + 1001) << i;
            EXPECT_GE(static_cast<double>(ticks[i]) + 1, due) << i;
        }
    }
}

TEST(InternalClock, FirstCheckTicksAndTheNextWaitsOneInterval) {
    InternalClock clock;
    EXPECT_TRUE(clock.TakeTick(5'000'000, 120));
    EXPECT_FALSE(clock.TakeTick(5'000'000, 120));
    EXPECT_EQ(clock.NextDueUs(5'000'000, 120), 5'020'834);
    EXPECT_FALSE(clock.TakeTick(5'020'833, 120));
    EXPECT_TRUE(clock.TakeTick(5'020'834, 120));
    clock.Reset();
    EXPECT_TRUE(clock.TakeTick(5'020'835, 120));
}

TEST(InternalClock, ALateTickDoesNotDelayTheNext) {
    InternalClock clock;
    ASSERT_TRUE(clock.TakeTick(0, 60));              // interval 41666.7 us
    ASSERT_TRUE(clock.TakeTick(70'000, 60));         // due at 41667, ran late
    EXPECT_EQ(clock.NextDueUs(70'000, 60), 83'334);  // still on the grid
    EXPECT_TRUE(clock.TakeTick(83'334, 60));
}

TEST(InternalClock, AStallRestartsTheGridInsteadOfABurst) {
    InternalClock clock;
    ASSERT_TRUE(clock.TakeTick(0, 120));
    ASSERT_TRUE(clock.TakeTick(10'000'000, 120));  // ten seconds without a check
    EXPECT_FALSE(clock.TakeTick(10'000'001, 120));
    EXPECT_EQ(clock.NextDueUs(10'000'001, 120), 10'020'834);
}

TEST(InternalClock, TempoIsReadAtEveryCheck) {
    InternalClock clock;
    ASSERT_TRUE(clock.TakeTick(0, 120));
    EXPECT_FALSE(clock.TakeTick(15'000, 120));
    EXPECT_TRUE(clock.TakeTick(15'000, 240));  // interval 10417: overdue at the new tempo
    EXPECT_EQ(clock.NextDueUs(15'000, 240), 20'834);
}

TEST(InternalClock, NegativeTempoTicksAtEveryCheck) {
    InternalClock clock;
    for (int64_t now = 0; now < 5; ++now)
        EXPECT_TRUE(clock.TakeTick(now, -1));
    EXPECT_EQ(clock.NextDueUs(7, -1), 7);
    EXPECT_FALSE(clock.TakeTick(10, 120));  // back on a grid from the last tick
    EXPECT_EQ(clock.NextDueUs(10, 120), 20'838);
}

}  // namespace
}  // namespace elq::lang
