/*
 * Tests the twin events that time signatures get. A signature added to chain 1 or 3 brings a
 * paired event at the same tick in chain 21 or 23, and the two are linked through Partner in both
 * directions. The twin's numerator and denominator are rewritten to quarter-note beats where those
 * come out whole. Removing either side removes both. Inserting a signature moves no event and
 * makes the signature start a bar, and removing one moves nothing either. A seeded random test
 * checks these rules over many chains, including that twins keep the same order as their
 * signatures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "chain_test_util.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq {
namespace {

using test::Add;
using test::Events;
using test::ExpectConsistent;
using test::TicksOf;

// The twin shows a whole number of quarter beats over 4 where the signature allows it: 6/8 is six
// eighths, or three quarters, so it becomes 3/4, and 16/32 becomes 2/4. A signature like 7/8 or
// 6/16 that makes no whole count of quarters is copied unchanged.
TEST(TimeSignatureTwins, MapCountsQuarterNoteBeats) {
    struct Case {
        int num, den, mappedNum, mappedDen;
    };
    const std::vector<Case> cases = {
        {6, 8, 3, 4},   {12, 16, 3, 4},   {2, 2, 4, 4},   {7, 8, 7, 8}, {3, 2, 6, 4},
        {16, 32, 2, 4}, {12, 32, 12, 32}, {6, 16, 6, 16}, {3, 4, 3, 4}, {5, 4, 5, 4},
    };
    // Each case starts from an empty store, so chain 23 can only hold the twin of this case's
    // signature.
    for (const Case& k : cases) {
        ChainStore s;
        const Pointer sig = Add(s, 3, 0, kMetaTimeSignature, k.num, k.den);
        const std::vector<Pointer> map = Events(s, 23);
        ASSERT_EQ(map.size(), 1u);
        const ChainEvent& twin = s.Event(map[0]);
        EXPECT_EQ(twin.Data1, k.mappedNum) << k.num << "/" << k.den;
        EXPECT_EQ(twin.Data2, k.mappedDen) << k.num << "/" << k.den;
        // The twin sits at the signature's own tick, here 0.
        EXPECT_EQ(twin.Ticks, 0);
        EXPECT_EQ(twin.Partner, sig);
        EXPECT_EQ(s.Event(sig).Partner, map[0]);
        // Only the twin is rewritten; the source signature keeps its own numerator.
        EXPECT_EQ(s.Event(sig).Data1, k.num);
    }
}

// Chain 41 gets no twin in 61. The signature added to 21 is the only event in 21. Chain 2, added
// with a last argument of false, gets no twin in 22.
TEST(TimeSignatureTwins, OnlyUserChainsAskingForOneGetATwin) {
    ChainStore s;
    Add(s, 41, 0, kMetaTimeSignature, 3, 4);
    Add(s, 21, 0, kMetaTimeSignature, 3, 4);
    Add(s, 2, 0, kMetaTimeSignature, 3, 4, false);
    EXPECT_TRUE(Events(s, 61).empty());
    EXPECT_EQ(Events(s, 21).size(), 1u);
    EXPECT_TRUE(Events(s, 22).empty());
}

TEST(TimeSignatureTwins, RemovingEitherSideTakesTheOtherAlong) {
    ChainStore s;
    Pointer sig = Add(s, 1, 0, kMetaTimeSignature, 3, 4);
    Pointer twin = s.Event(sig).Partner;
    s.RemoveEvent(sig, false, true);
    EXPECT_TRUE(Events(s, 1).empty());
    EXPECT_TRUE(Events(s, 21).empty());

    sig = Add(s, 1, 0, kMetaTimeSignature, 3, 4);
    // The earlier pair is gone, so the twin is read again from the new signature's Partner.
    twin = s.Event(sig).Partner;
    s.RemoveEvent(twin, false, true);
    EXPECT_TRUE(Events(s, 1).empty());
    EXPECT_TRUE(Events(s, 21).empty());
    ExpectConsistent(s);
}

// Division 480, 4/4 until the first signature.
class Placed : public ::testing::Test {
  protected:
    // Adds a signature to chain 1, 3/4 unless told otherwise, so its twin goes to chain 21.
    Pointer Sig(int32_t ticks, int num = 3, int den = 4) {
        return Add(s, 1, ticks, kMetaTimeSignature, num, den);
    }
    // Follows the signature's Partner link to read the twin's tick.
    int32_t TwinTicks(Pointer sig) { return s.Event(s.Event(sig).Partner).Ticks; }
    ChainStore s;
};

// Wherever a signature goes in, it and every other event keep their ticks, and it starts a bar.
TEST_F(Placed, SignaturesKeepTheirTicksAndStartABar) {
    // In 4/4 at division 480 a bar is 1920 ticks, so bar 2 starts at 1920. A signature at 2020
    // therefore ends bar 2 after only 100 ticks and opens bar 3.
    struct Case {
        int32_t sig;
        const char* bar;  // where the signature's bar starts
    } const cases[] = {
        {2020, "3:01:0000"},  // 100 ticks into bar 2: bar 2 is short
        {3420, "3:01:0000"},  // late in bar 2
        {3840, "3:01:0000"},  // on a bar line
        {1, "2:01:0000"},     // bar 1 is one tick long
        {0, "1:01:0000"},
    };
    for (const Case& k : cases) {
        // The fixture's store is shared by all the cases, so chain 1 is emptied before each one.
        s.ClearChain(1);
        for (int32_t t : {0, 1950, 3000, 5000})
            Add(s, 1, t, 176, 7, 1);
        const Pointer sig = Sig(k.sig);
        EXPECT_EQ(s.Event(sig).Ticks, k.sig);
        EXPECT_EQ(TwinTicks(sig), k.sig);
        // The signature itself counts among chain 1's events, so its tick joins the sorted
        // expectation.
        std::vector<int32_t> expected = {0, 1950, 3000, 5000, k.sig};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TicksOf(s, 1), expected) << k.sig;
        EXPECT_EQ(TicksToBarText(s, 1, k.sig), k.bar) << k.sig;
        ExpectConsistent(s);
    }
}

TEST_F(Placed, RemovingASignatureMovesNothing) {
    Pointer first = Sig(0, 3, 4);
    // A 3/4 bar is 1440 ticks, so 1440 is where bar 2 starts while the first signature is in
    // place.
    const Pointer second = Sig(1440, 4, 4);  // bar 2 of the 3/4 grid
    Add(s, 1, 2000, 176, 7, 1);
    s.RemoveEvent(first, false, true);
    // In 4/4 the second signature lies 1440 into bar 1, which now ends there.
    EXPECT_EQ(s.Event(second).Ticks, 1440);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{1440, 2000}));
    EXPECT_EQ(TicksOf(s, 21), (std::vector<int32_t>{1440}));
    // Bar 2 now starts at 1440, so 2000 is 560 ticks in. At 480 per beat that is beat 2, tick 80.
    EXPECT_EQ(TicksToBarText(s, 1, 2000), "2:02:0080");
    ExpectConsistent(s);
}

// Random chains built by inserting events and signatures in any order: every event keeps the
// time it was inserted at, the chain and its map stay in step, and every signature starts a bar.
TEST(PlacedRandom, EventsKeepTheirTimesAndSignaturesStartBars) {
    // A fixed seed makes every round repeat exactly, so a failing round number can be replayed.
    std::mt19937 rng(20261212);
    for (int round = 0; round < 1000; ++round) {
        ChainStore s;
        // Divisions as small as 7 and 1 put several bar lines between neighbouring ticks, or none
        // at all.
        s.Header(1).Division = std::array<int, 4>{96, 480, 7, 1}[rng() % 4];
        const int events = static_cast<int>(rng() % 25);
        std::vector<int32_t> inserted;
        for (int i = 0; i < events; ++i) {
            const auto ticks = static_cast<int32_t>(rng() % 30000);
            inserted.push_back(ticks);
            if (rng() % 3 == 0) {
                // The numerator may be 0, and the denominator is 2, 4, 8 or 16.
                const int num = static_cast<int>(rng() % 9);
                Add(s, 1, ticks, kMetaTimeSignature, num, 1 << (1 + rng() % 4));
            } else {
                Add(s, 1, ticks, 176, 7, 1);
            }
        }
        ExpectConsistent(s);
        std::sort(inserted.begin(), inserted.end());
        // Every inserted tick, duplicates included, must still be in chain 1.
        ASSERT_EQ(TicksOf(s, 1), inserted) << "round " << round;
        std::vector<Pointer> sources;
        // Sources are gathered in the map chain's order and then compared with the signatures in
        // chain 1's order, so the twins must match their signatures one to one and in the same
        // sequence.
        for (Pointer twin : Events(s, 21))
            sources.push_back(s.Event(twin).Partner);
        std::vector<Pointer> signatures;
        for (Pointer p : Events(s, 1)) {
            if (s.Event(p).Status != kMetaTimeSignature) continue;
            signatures.push_back(p);
            const int32_t ticks = s.Event(p).Ticks;
            const BarPos pos = BarPosition(s, 1, ticks);
            // Beat 1 at tick 0 is the start of a bar.
            ASSERT_TRUE(pos.beat == 1 && pos.tick == 0) << "round " << round;
            const std::string bar = TicksToBarText(s, 1, ticks);
            if (pos.measure <= 9999) {  // bar texts name no later bars
                // The bar text must read back to the signature's exact tick.
                ASSERT_EQ(BarTextToTicks(s, 1, bar), ticks) << "round " << round << " " << bar;
            }
        }
        ASSERT_EQ(sources, signatures) << "round " << round;
    }
}

}  // namespace
}  // namespace elq
