/*
 * Checks conversions between tick counts and bar texts (measure:beat:tick) and beat texts
 * (beat:tick) for one chain of a ChainStore, as the chain's time signatures and header division
 * shape the grid. The fixture's Sig puts time-signature events into chain 1. ExpectBars checks
 * each tick count's bar text and, when asked, reads the text back to the same count. Tests that
 * reuse chain 1 clear it first, so no signature from an earlier case is left over. With no
 * signature the grid is four beats a bar, 480 ticks a beat at the default division.
 */
#include "chains/musical_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_test_util.h"

namespace elq {
namespace {

using test::Add;

// One ExpectBars case: a tick count and the bar text it must give.
struct TickText {
    int64_t ticks;
    std::string text;
};

class MusicalTime : public ::testing::Test {
  protected:
    // Always writes to chain 1 rather than to the chain field, so a test that switches chain still
    // finds its signatures in chain 1.
    void Sig(int32_t ticks, int num, int den) { Add(s, 1, ticks, kMetaTimeSignature, num, den); }
    // With roundTrip the expected text must also read back to exactly its tick count, so pass
    // false for texts that name a tick only approximately; the streamed tick or text tells which
    // case failed.
    void ExpectBars(const std::vector<TickText>& cases, bool roundTrip) {
        for (const TickText& k : cases) {
            EXPECT_EQ(TicksToBarText(s, chain, k.ticks), k.text) << k.ticks;
            if (roundTrip) {
                EXPECT_EQ(BarTextToTicks(s, chain, k.text), k.ticks) << k.text;
            }
        }
    }
    // Each test gets a fresh fixture, so the store starts empty.
    ChainStore s;
    // The chain every conversion reads; tests change it to probe chains other than 1.
    int chain = 1;
};

TEST_F(MusicalTime, WithoutSignaturesBarsHaveFourBeats) {
    // 2401 is 1920 for bar 2, plus 480 for beat 2, plus 1 tick, giving 2:02:0001; 1920 × 9998
    // starts bar 9999.
    ExpectBars({{0, "1:01:0000"},
                {480, "1:02:0000"},
                {1920, "2:01:0000"},
                {1921, "2:01:0001"},
                {2401, "2:02:0001"},
                {1920 * 9998, "9999:01:0000"}},
               true);
    // BarPosition gives the same parts as numbers, measure and beat counting from 1.
    const BarPos pos = BarPosition(s, chain, 2401);
    EXPECT_EQ(pos.measure, 2);
    EXPECT_EQ(pos.beat, 2);
    EXPECT_EQ(pos.tick, 1);
}

TEST_F(MusicalTime, ThreeFourAndSixEightHaveBarsOfThreeBeats) {
    // Both signatures give a bar of 1440 ticks, three beats of 480, so tick 1439 is the last tick
    // of beat 3.
    for (int den : {4, 8}) {
        // Without this, the second pass would also carry the first pass's signature at tick 0.
        s.ClearChain(1);
        Sig(0, den == 4 ? 3 : 6, den);
        ExpectBars({{1440, "2:01:0000"}, {1439, "1:03:0479"}}, true);
    }
}

TEST_F(MusicalTime, SignatureChangeStartsANewGrid) {
    Sig(0, 4, 4);
    // Two 4/4 bars fill 3840 ticks, so the 3/4 grid starts at bar 3; 5280 = 3840 + 1440 starts bar
    // 4, and 4800 = 3840 + 960 is beat 3.
    Sig(3840, 3, 4);
    ExpectBars({{3840, "3:01:0000"}, {5280, "4:01:0000"}, {5281, "4:01:0001"}, {4800, "3:03:0000"}},
               true);
}

// A signature inside a bar of the grid before it starts a bar where it lies; the bar before
// it is short.
TEST_F(MusicalTime, SignatureInsideABarStartsTheNextBarThere) {
    // division sets ticks per quarter note for the case; signatures are added in order, so of two
    // at one time the later is added last.
    struct Case {
        int division;
        std::vector<std::pair<int32_t, std::pair<int, int>>> signatures;  // ticks, num/den
        std::vector<TickText> bars;
    };
    // First case traced: bar 2 starts at 192 and a 6/8 bar is 3 × 192 = 576, so bars 3 and 4 start
    // at 768 and 1344; 581 − 192 = 389 is two beats of 192 and 5 ticks, hence 2:03:0005.
    const std::vector<Case> cases = {
        // One beat of 4/4, then 6/8 (three quarter notes to the bar).
        {192,
         {{0, {4, 4}}, {192, {6, 8}}},
         {{0, "1:01:0000"},
          {191, "1:01:0191"},
          {192, "2:01:0000"},
          {581, "2:03:0005"},
          {768, "3:01:0000"},
          {1344, "4:01:0000"}}},
        // Bar 2 of 4/4 cut after one beat; no signature at the start.
        {480,
         {{2400, {3, 4}}},
         {{1920, "2:01:0000"}, {2399, "2:01:0479"}, {2400, "3:01:0000"}, {3840, "4:01:0000"}}},
        // A bar one tick long, and two signatures at one time: the later one counts.
        {480,
         {{1921, {3, 4}}, {1921, {2, 4}}},
         {{1920, "2:01:0000"}, {1921, "3:01:0000"}, {1921 + 960, "4:01:0000"}}},
        // Short bars one after another.
        {96,
         {{0, {3, 4}}, {100, {5, 8}}, {100 + 96 * 5 / 2 + 7, {2, 4}}},
         {{99, "1:02:0003"}, {100, "2:01:0000"}, {347, "3:01:0000"}, {347 + 192, "4:01:0000"}}},
    };
    // Each case clears chain 1 and sets its division before adding signatures, since the division
    // decides every tick length.
    for (const Case& k : cases) {
        s.ClearChain(1);
        s.Header(1).Division = k.division;
        for (const auto& [ticks, sig] : k.signatures)
            Sig(ticks, sig.first, sig.second);
        ExpectBars(k.bars, true);
    }
}

TEST_F(MusicalTime, BarTextsOfAShortBarRunOnIntoTheNext) {
    Sig(0, 4, 4);
    Sig(2400, 3, 4);  // bar 2 is one beat long
    // Reading counts beats and ticks from the short bar's start without stopping at its cut: beat
    // 2 is 1920 + 480 = 2400 and tick 600 is 1920 + 600 = 2520.
    EXPECT_EQ(BarTextToTicks(s, chain, "2:02:0000"), 2400);
    EXPECT_EQ(BarTextToTicks(s, chain, "2:01:0600"), 2520);
    EXPECT_EQ(BarTextToTicks(s, chain, "3:02:0000"), 2880);
    // Tick 2000 lies in the one-beat bar 2.
    const BarPos pos = BarPosition(s, chain, 2000);
    EXPECT_EQ(pos.beatsInBar, 4);  // of the time signature, not of the short bar
}

TEST_F(MusicalTime, OtherDivisions) {
    // At 96 ticks a beat a 4/4 bar is 384 ticks, so 95 is the last tick of beat 1.
    s.Header(1).Division = 96;
    ExpectBars({{96 * 4, "2:01:0000"}, {95, "1:01:0095"}}, true);
    s.Header(1).Division = 0;  // damaged header: counts as 1 and divides by nothing
    // With 1 tick a beat a bar is 4 ticks, so tick 5 is bar 2, beat 2, tick 0.
    EXPECT_EQ(TicksToBarText(s, chain, 5), "2:02:0000");
}

TEST_F(MusicalTime, ChainsWithoutAMapCountFourBeats) {
    chain = 85;
    // Even with this 3/4 signature in chain 85, tick 1920 still starts bar 2 as in a four-beat
    // grid.
    Add(s, 85, 0, kMetaTimeSignature, 3, 4);
    EXPECT_EQ(TicksToBarText(s, chain, 1920), "2:01:0000");
    EXPECT_EQ(BarTextToTicks(s, chain, "2:01:0000"), 1920);
}

TEST_F(MusicalTime, ChainsOutsideTheDataChainsCountInDefaults) {
    // Chain 0, a negative chain and large chain numbers all read the default grid, giving the same
    // text for 2401 as an empty chain 1.
    for (int outside : {0, 99, 500, -3}) {
        chain = outside;
        EXPECT_EQ(TicksToBarText(s, chain, 2401), "2:02:0001") << chain;
        EXPECT_EQ(BarTextToTicks(s, chain, "2:02:0001"), 2401) << chain;
    }
}

TEST_F(MusicalTime, BarTextToTicksReadsEachPart) {
    // Parts that do not read count as zero, so x:y:z is one bar and one beat before the start:
    // −1920 − 480 = −2400. Fractions round half to even: ticks 1.5 and 2.5 both give 2, measure
    // 2.5 gives bar 2 (1920) and 3.5 gives bar 4 (5760). Spaces around parts are skipped, and
    // 3:1:7:9 gives 3840 + 7, leaving the fourth part out.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"2:05:0000", 3840},
        {"1:01", 0},
        {"12", 0},
        {"", 0},
        {"x:y:z", -2400},
        {" 2 : 2 : 1", 2401},
        {"2:2:1.5", 2402},
        {"1:1:2.5", 2},
        {"2.5:1:0", 1920},
        {"3.5:1:0", 5760},
        {"99999:1:0", 9999 * 1920},
        {"3:1:7:9", 3847},
    };
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(BarTextToTicks(s, chain, text), ticks) << text;
}

TEST_F(MusicalTime, NormalizeBarText) {
    // Overflow carries into the next beat or bar (1:1:960 is two beats on, 1:03:0000); results
    // before the start become 1:01:0000, results past bar 9999 become its last tick 9999:04:0479,
    // and 100000000 gives the empty text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1:5:0", "2:01:0000"},        {"1:1:960", "1:03:0000"}, {"3", "3:01:0000"},
        {"0:0:-5", "1:01:0000"},       {"2:3:1", "2:03:0001"},   {"", "1:01:0000"},
        {"12000:1:0", "9999:04:0479"}, {"100000000", ""},        {"99999999", "9999:04:0479"},
        {"1:9:0", "3:01:0000"},        {"abc", "1:01:0000"},     {"1:1:479.5", "1:02:0000"},
    };
    for (const auto& [typed, text] : cases)
        EXPECT_EQ(NormalizeBarText(s, chain, typed), text) << typed;
}

TEST_F(MusicalTime, BeatTexts) {
    // Beat texts count whole beats from zero: 1960 is 4 × 480 + 40.
    EXPECT_EQ(TicksToBeatText(s, chain, 1960), "4:0040");
    EXPECT_EQ(TicksToBeatText(s, chain, 0), "0:0000");
    EXPECT_EQ(TicksToBeatText(s, chain, 479), "0:0479");
    // A fractional beat becomes ticks (0.5 beat is 240), fractional ticks round half to even (0.5
    // gives 0, 1.5 gives 2), and a missing beat part counts as 0.
    const std::vector<std::pair<std::string, int32_t>> toTicks = {
        {"4:40", 1960}, {"4", 0}, {"0.5:0", 240}, {":7", 7}, {"1:0.5", 480}, {"1:1.5", 482},
    };
    for (const auto& [text, ticks] : toTicks)
        EXPECT_EQ(BeatTextToTicks(s, chain, text), ticks) << text;
    // Surplus ticks carry into beats (1000 is 2 × 480 + 40, so 2:1000 is 4:40), leading zeros go,
    // negatives clamp to 0:0, large beat counts to 9999:0, and 100000000 beats give the empty
    // text.
    const std::vector<std::pair<std::string, std::string>> tidy = {
        {"2:1000", "4:40"},    {"004:0040", "4:40"}, {"3", "3:0"}, {"-2:-5", "0:0"},
        {"20000:5", "9999:0"}, {"100000000:0", ""},  {"x", "0:0"},
    };
    for (const auto& [typed, text] : tidy)
        EXPECT_EQ(NormalizeBeatText(s, chain, typed), text) << typed;
}

}  // namespace
}  // namespace elq
