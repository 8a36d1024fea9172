#include "chains/tempo_map.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chain_test_util.h"
#include "chains/meta_values.h"

namespace elq::test {
namespace {

// Division 480: 120 per minute until tick 960, 60 from there, 240 from 1920.
class TempoMapTest : public ::testing::Test {
  protected:
    TempoMapTest() {
        store.Header(1).Division = 480;
        Add(store, 1, 0, 144, 60, 100);
        Add(store, 1, 960, kMetaTempo, 60);
        Add(store, 1, 1920, kMetaTempo, 240);
    }
    ChainStore store;
};

TEST_F(TempoMapTest, MillisecondsFollowEveryTempoChange) {
    const TempoMap map(store, 1);
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {0, 0}, {480, 500}, {960, 1000}, {1440, 2000}, {1920, 3000}, {2400, 3250}, {-5, 0},
    };
    for (const auto& [ticks, ms] : cases) {
        EXPECT_EQ(map.TicksToMilliseconds(ticks), ms) << ticks;
        if (ticks >= 0) {
            EXPECT_EQ(map.MillisecondsToTicks(ms), ticks) << ms;
        }
    }
    // Where a tick lasts a millisecond or more, every tick survives the round trip.
    for (int64_t ticks = 0; ticks <= 1920; ++ticks)
        ASSERT_EQ(map.MillisecondsToTicks(map.TicksToMilliseconds(ticks)), ticks) << ticks;
}

TEST(TempoMap, KeptMicrosecondsCountExactly) {
    // 500001 microseconds show as 120 per minute: over 100000 quarter notes they add 100 ms.
    ChainStore store;
    store.Header(2).Division = 480;
    const Pointer tempo = Add(store, 2, 0, kMetaTempo, 120);
    store.Event(tempo).Text = TempoHexText(500001);
    const TempoMap map(store, 2);
    EXPECT_EQ(map.TicksToMilliseconds(48'000'000), 50'000'100);
    EXPECT_EQ(map.MillisecondsToTicks(50'000'100), 48'000'000);
}

TEST(TempoValues, MicrosecondsAndTempoAgree) {
    EXPECT_EQ(MicrosecondsOfTempo(120), 500000);
    EXPECT_EQ(MicrosecondsOfTempo(7), 8571429);
    EXPECT_EQ(MicrosecondsOfTempo(0), 0);
    EXPECT_EQ(TempoOfMicroseconds(250000), 240);
    EXPECT_EQ(TempoOfMicroseconds(0), 0);
    EXPECT_EQ(TempoOfMicroseconds(1), INT16_MAX);
    EXPECT_EQ(TempoHexText(500000), "07 A1 20 ");
    ChainEvent tempo;
    tempo.Status = kMetaTempo;
    tempo.Data1 = 0;
    EXPECT_EQ(TempoMicroseconds(tempo), 500000);  // as a save writes it
    tempo.Data1 = 100;
    tempo.Text = TempoHexText(500000);  // no longer gives the tempo shown
    EXPECT_EQ(TempoMicroseconds(tempo), 600000);
}

}  // namespace
}  // namespace elq::test
