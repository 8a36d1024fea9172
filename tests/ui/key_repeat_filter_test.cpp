// Holding a key gives one press and one release, whether or not the window system marks its
// repeats.
#include "ui/main/key_repeat_filter.h"

#include <gtest/gtest.h>

namespace elq::ui {
namespace {

using D = KeyRepeatFilter::Delivery;

TEST(KeyRepeatFilterTest, ReleasePressPairsWithOneStampAreRepeats) {
    KeyRepeatFilter filter;
    EXPECT_EQ(filter.Press(65, 100, false), (std::vector<D>{D{65, true}}));
    for (uint64_t stamp = 600; stamp < 900; stamp += 33) {
        EXPECT_TRUE(filter.Release(65, stamp, false).empty());
        EXPECT_TRUE(filter.Press(65, stamp, false).empty());
    }
    // Repeats that are marked as such go as well.
    EXPECT_TRUE(filter.Release(65, 950, true).empty());
    EXPECT_TRUE(filter.Press(65, 950, true).empty());
    EXPECT_TRUE(filter.Release(65, 1000, false).empty());
    EXPECT_EQ(filter.Flush(), 65);
    EXPECT_EQ(filter.Flush(), std::nullopt);
}

TEST(KeyRepeatFilterTest, ARealReleaseIsPassedOnBeforeTheNextKey) {
    KeyRepeatFilter filter;
    filter.Press(65, 100, false);
    EXPECT_TRUE(filter.Release(65, 200, false).empty());
    // Pressed again later: a new press, after the release.
    EXPECT_EQ(filter.Press(65, 260, false), (std::vector<D>{D{65, false}, D{65, true}}));
    filter.Release(65, 300, false);
    EXPECT_EQ(filter.Press(66, 300, false), (std::vector<D>{D{65, false}, D{66, true}}));
    EXPECT_TRUE(filter.Release(66, 400, false).empty());
    EXPECT_EQ(filter.Release(67, 400, false), (std::vector<D>{D{66, false}}));
    EXPECT_EQ(filter.Flush(), 67);
}

}  // namespace
}  // namespace elq::ui
