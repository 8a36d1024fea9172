// A time signature that moves forward after earlier ones have already shifted the chain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chains/chain_store.h"
#include "chains/chain_test_util.h"

namespace elq {
namespace {

using ::testing::ElementsAre;

TEST(AlignTimeSignatures, EventsPassedByAForwardMoveKeepTheShiftBeforeIt) {
    ChainStore store;
    store.Header(1).Division = 96;  // a 4/4 bar is 384 ticks
    test::Add(store, 1, 760, 0xC0, 1);
    test::Add(store, 1, 768, kMetaTimeSignature, 3, 4);  // on the bar line: stays
    test::Add(store, 1, 800, 0xC0, 2);
    test::Add(store, 1, 50, 0xC0, 3);
    // 100 ticks into the first bar with an event before it: moves 284 forward to 384, and
    // everything after it with it: the 3/4 from 768 to 1052, which is 284 into its bar and so
    // moves on by 100 to 1152; the event at 800 (now 1084) stays in front of it.
    test::Add(store, 1, 100, kMetaTimeSignature, 4, 4);
    EXPECT_THAT(test::TicksOf(store, 1), ElementsAre(50, 384, 1044, 1084, 1152));
    EXPECT_THAT(test::TicksOf(store, 21), ElementsAre(384, 1152));
    test::ExpectConsistent(store);
}

}  // namespace
}  // namespace elq
