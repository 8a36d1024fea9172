#include <gtest/gtest.h>

#include <array>
#include <random>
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

TEST(TimeSignatureTwins, MapCountsQuarterNoteBeats) {
    struct Case {
        int num, den, mappedNum, mappedDen;
    };
    const std::vector<Case> cases = {
        {6, 8, 3, 4},   {12, 16, 3, 4},   {2, 2, 4, 4},   {7, 8, 7, 8}, {3, 2, 6, 4},
        {16, 32, 2, 4}, {12, 32, 12, 32}, {6, 16, 6, 16}, {3, 4, 3, 4}, {5, 4, 5, 4},
    };
    for (const Case& k : cases) {
        ChainStore s;
        const Pointer sig = Add(s, 3, 0, kMetaTimeSignature, k.num, k.den);
        const std::vector<Pointer> map = Events(s, 23);
        ASSERT_EQ(map.size(), 1u);
        const ChainEvent& twin = s.Event(map[0]);
        EXPECT_EQ(twin.Data1, k.mappedNum) << k.num << "/" << k.den;
        EXPECT_EQ(twin.Data2, k.mappedDen) << k.num << "/" << k.den;
        EXPECT_EQ(twin.Ticks, 0);
        EXPECT_EQ(twin.Partner, sig);
        EXPECT_EQ(s.Event(sig).Partner, map[0]);
        EXPECT_EQ(s.Event(sig).Data1, k.num);
    }
}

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
    twin = s.Event(sig).Partner;
    s.RemoveEvent(twin, false, true);
    EXPECT_TRUE(Events(s, 1).empty());
    EXPECT_TRUE(Events(s, 21).empty());
    ExpectConsistent(s);
}

// Division 480, 4/4 before the signature.
class Align : public ::testing::Test {
  protected:
    Pointer Sig(int32_t ticks, int num = 3, int den = 4) {
        return Add(s, 1, ticks, kMetaTimeSignature, num, den);
    }
    int32_t TwinTicks(Pointer sig) { return s.Event(s.Event(sig).Partner).Ticks; }
    ChainStore s;
};

TEST_F(Align, ShortlyAfterABarLineMovesBack) {
    for (int32_t t : {0, 1000, 3000, 5000})
        Add(s, 1, t, 176, 7, 1);
    const Pointer sig = Sig(2020);
    EXPECT_EQ(s.Event(sig).Ticks, 1920);
    EXPECT_EQ(TwinTicks(sig), 1920);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{0, 1000, 1920, 2900, 4900}));
    EXPECT_EQ(s.Event(s.Event(sig).Partner).Partner, sig);
    ExpectConsistent(s);
}

TEST_F(Align, LateInABarMovesForward) {
    for (int32_t t : {0, 3000, 3500, 4000})
        Add(s, 1, t, 176, 7, 1);
    const Pointer sig = Sig(3420);  // 1500 ticks into bar 2
    EXPECT_EQ(s.Event(sig).Ticks, 3840);
    EXPECT_EQ(TwinTicks(sig), 3840);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{0, 3000, 3500, 3840, 4420}));
    EXPECT_EQ(s.Event(s.Event(sig).Partner).Partner, sig);
    ExpectConsistent(s);
}

TEST_F(Align, SomethingBetweenTheBarLineAndItMovesItForward) {
    for (int32_t t : {1950, 2500})
        Add(s, 1, t, 176, 7, 1);
    const Pointer sig = Sig(2020);
    EXPECT_EQ(s.Event(sig).Ticks, 3840);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{1950, 2500, 3840}));
}

TEST_F(Align, OnABarLineStaysPut) {
    Add(s, 1, 100, 176, 7, 1);
    const Pointer sig = Sig(3840);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{100, 3840}));
    EXPECT_EQ(s.Event(sig).Ticks, 3840);
}

TEST_F(Align, LaterSignaturesFollowTheGridOfEarlierOnes) {
    Sig(0, 3, 4);                          // bars of 1440
    const Pointer late = Sig(1540, 4, 4);  // 100 into bar 2: back to 1440
    EXPECT_EQ(s.Event(late).Ticks, 1440);
    const Pointer next = Sig(1440 + 1920 + 1500, 3, 4);  // 1500 into a 4/4 bar: forward
    EXPECT_EQ(s.Event(next).Ticks, 1440 + 3840);
    ExpectConsistent(s);
}

// A 2/2 bar is four quarter notes long on the grid; a signature late in it must go to the next
// bar line, not to the middle of the bar.
TEST_F(Align, CutTimeBarsUseTheMapLength) {
    Sig(0, 2, 2);
    const Pointer next = Sig(1920 + 1500, 3, 4);
    EXPECT_EQ(s.Event(next).Ticks, 3840);
}

TEST_F(Align, NumeratorZeroNeitherCrashesNorHangs) {
    Sig(0, 0, 4);
    const Pointer next = Sig(2020, 3, 4);
    EXPECT_EQ(s.Event(next).Ticks, 1920);  // bars keep four beats
}

// A signature that jumps forward over another one changes the grid under it; the map keeps
// the chain's order and both end on bar lines.
TEST_F(Align, SignaturesJumpedOverAreAlignedAgain) {
    const Pointer a = Sig(6485, 3, 8);   // back to 5760
    const Pointer b = Sig(7165, 6, 16);  // forward to 7200
    Add(s, 1, 8000, 176, 7, 1);
    Sig(1994, 6, 2);  // back to 1920: a bar is 12 beats from there on
    for (Pointer p : Events(s, 1)) {
        if (s.Event(p).Status != kMetaTimeSignature) continue;
        const BarPos pos = BarPosition(s, 1, s.Event(p).Ticks);
        EXPECT_EQ(pos.beat, 1) << s.Event(p).Ticks;
        EXPECT_EQ(pos.tick, 0) << s.Event(p).Ticks;
    }
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{1920, 7680, 7680, 10474}));
    std::vector<Pointer> sources;
    for (Pointer twin : Events(s, 21))
        sources.push_back(s.Event(twin).Partner);
    EXPECT_EQ(sources, (std::vector<Pointer>{s.First(1), a, b}));
    ExpectConsistent(s);
}

// Random chains built by inserting events and signatures in any order: the chain and its map
// stay in time order, in step with each other, and every signature sits on a bar line.
TEST(AlignRandom, ChainsStaySoundAndSignaturesOnBarLines) {
    std::mt19937 rng(20261212);
    for (int round = 0; round < 1000; ++round) {
        ChainStore s;
        s.Header(1).Division = std::array<int, 4>{96, 480, 7, 1}[rng() % 4];
        const int events = static_cast<int>(rng() % 25);
        for (int i = 0; i < events; ++i) {
            const auto ticks = static_cast<int32_t>(rng() % 30000);
            if (rng() % 3 == 0) {
                const int num = static_cast<int>(rng() % 9);
                Add(s, 1, ticks, kMetaTimeSignature, num, 1 << (1 + rng() % 4));
            } else {
                Add(s, 1, ticks, 176, 7, 1);
            }
        }
        ExpectConsistent(s);
        std::vector<Pointer> sources;
        for (Pointer twin : Events(s, 21))
            sources.push_back(s.Event(twin).Partner);
        std::vector<Pointer> signatures;
        for (Pointer p : Events(s, 1)) {
            if (s.Event(p).Status != kMetaTimeSignature) continue;
            signatures.push_back(p);
            const BarPos pos = BarPosition(s, 1, s.Event(p).Ticks);
            ASSERT_TRUE(pos.beat == 1 && pos.tick == 0) << "round " << round;
        }
        ASSERT_EQ(sources, signatures) << "round " << round;
    }
}

TEST_F(Align, RemovingASignatureRealignsTheRest) {
    Pointer first = Sig(0, 3, 4);
    const Pointer second = Sig(1440, 4, 4);  // bar 2 of the 3/4 grid
    Add(s, 1, 2000, 176, 7, 1);
    s.RemoveEvent(first, false, true);
    // In 4/4 the second signature sits 1440 into bar 1: on to the next bar line.
    EXPECT_EQ(s.Event(second).Ticks, 1920);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{1920, 2480}));
    EXPECT_EQ(TicksOf(s, 21), (std::vector<int32_t>{1920}));
    ExpectConsistent(s);
}

TEST_F(Align, TheChainThatChangesIsAlignedWhicheverChainIsCurrent) {
    Add(s, 2, 0, 176, 7, 1);
    for (int current : {1, 2, kPendingChain, 0}) {
        s.ClearChain(1);
        s.SetCurrentChain(current);
        Sig(2020);
        EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{1920})) << current;
    }
    // Removing a signature from the map's side realigns the chain it belongs to.
    Pointer first = Sig(0, 3, 4);
    const Pointer second = Sig(1440, 4, 4);
    s.SetCurrentChain(2);
    Pointer twin = s.Event(first).Partner;
    s.RemoveEvent(twin, false, true);
    EXPECT_EQ(s.Event(second).Ticks, 1920);
    for (int chain : {kPendingChain, 60, 2})
        s.AlignTimeSignatures(chain);  // nothing to align there
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{0}));
    ExpectConsistent(s);
}

}  // namespace
}  // namespace elq
