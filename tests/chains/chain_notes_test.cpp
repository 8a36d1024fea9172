#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "chain_test_util.h"
#include "chains/chain_store.h"

namespace elq {
namespace {

using test::Add;
using test::Events;
using test::ExpectConsistent;
using test::TicksOf;

TEST(PairNotes, LastOnFirstOff) {
    ChainStore s;
    const Pointer on0 = Add(s, 1, 0, 144, 60, 100);
    const Pointer on100 = Add(s, 1, 100, 144, 60, 100);
    const Pointer off200 = Add(s, 1, 200, 128, 60, 0);
    const Pointer off300 = Add(s, 1, 300, 144, 60, 0);  // velocity 0 counts as a note-off
    s.PairNotes(1);
    EXPECT_EQ(s.Event(on100).Partner, off200);
    EXPECT_EQ(s.Event(off200).Partner, on100);
    EXPECT_EQ(s.Event(on0).Partner, off300);
    EXPECT_EQ(s.Event(off300).Partner, on0);
    EXPECT_EQ(Events(s, 1).size(), 4u);
}

TEST(PairNotes, KeysAndChannelsPairSeparately) {
    ChainStore s;
    const Pointer a = Add(s, 1, 0, 144, 60, 100);
    const Pointer b = Add(s, 1, 0, 145, 60, 100);
    const Pointer c = Add(s, 1, 0, 144, 61, 100);
    const Pointer offC = Add(s, 1, 10, 128, 61, 0);
    const Pointer offB = Add(s, 1, 20, 129, 60, 0);
    const Pointer offA = Add(s, 1, 30, 128, 60, 0);
    s.PairNotes(1);
    EXPECT_EQ(s.Event(a).Partner, offA);
    EXPECT_EQ(s.Event(b).Partner, offB);
    EXPECT_EQ(s.Event(c).Partner, offC);
}

TEST(PairNotes, OrphanNoteOffsAreRemoved) {
    ChainStore s;
    Add(s, 1, 0, 128, 60, 0);  // before any note-on
    const Pointer on = Add(s, 1, 10, 144, 60, 100);
    const Pointer off = Add(s, 1, 20, 128, 60, 0);
    Add(s, 1, 30, 128, 60, 0);  // a second off for the same note
    const Pointer ctl = Add(s, 1, 40, 176, 7, 100);
    s.PairNotes(1);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{on, off, ctl}));
    EXPECT_EQ(s.Event(on).Partner, off);
    ExpectConsistent(s);
}

// Every note-on left open gets a note-off of its own at the chain's end, the latest note-on of
// a key first, so that the saved file pairs them the same way when it is read back.
TEST(PairNotes, UnpairedNoteOnsGetNoteOffsOfTheirOwnAtTheEnd) {
    ChainStore s;
    const Pointer low1 = Add(s, 1, 0, 144, 60, 100);
    const Pointer low2 = Add(s, 1, 10, 144, 60, 90);
    const Pointer high = Add(s, 1, 20, 146, 72, 80);
    s.Event(high).Track = 4;
    Add(s, 1, 500, 176, 7, 100);
    s.Header(1).EndTicks = 600;
    s.PairNotes(1);
    const std::vector<Pointer> events = Events(s, 1);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{0, 10, 20, 500, 600, 600, 600}));
    const struct {
        Pointer on;
        Pointer off;
        int status;
    } expected[] = {{low2, events[4], 128}, {low1, events[5], 128}, {high, events[6], 130}};
    for (const auto& e : expected) {
        EXPECT_EQ(s.Event(e.on).Partner, e.off);
        EXPECT_EQ(s.Event(e.off).Partner, e.on);
        EXPECT_EQ(s.Event(e.off).Status, e.status);
        EXPECT_EQ(s.Event(e.off).Data1, s.Event(e.on).Data1);
        EXPECT_EQ(s.Event(e.off).Data2, 0);
        EXPECT_EQ(s.Event(e.off).Track, s.Event(e.on).Track);
    }
    ExpectConsistent(s);
}

// Random notes in tracks of every kind (a file's, a program's beyond 65535 and below 0), one
// of them holding more open notes than a short list keeps, against stacks per track, channel and
// key: the same pairs, the same orphans, and the notes left open closed in the same order.
TEST(PairNotes, ManyTracksAndManyOpenNotesPairAsStacksWould) {
    ChainStore s;
    const int32_t tracks[] = {1, 2, 300, 65535, 70000, -3};
    std::mt19937 random(7);
    for (int32_t ticks = 0; ticks < 3000; ++ticks) {
        const int32_t track = tracks[random() % std::size(tracks)];
        // Track 2 mostly opens notes, and comes to hold far more than 32 open at once; the
        // others mostly close them and keep a few open.
        const bool on = track == 2 ? random() % 8 != 0 : random() % 3 == 0;
        const Pointer p = Add(s, 1, ticks, (on ? 144 : 128) + static_cast<int>(random() % 2),
                              60 + static_cast<int>(random() % 6), on ? 100 : 0);
        s.Event(p).Track = track;
    }
    s.Header(1).EndTicks = 5000;  // the added note-offs go after everything
    std::map<std::tuple<uint32_t, int, int>, std::vector<Pointer>> stacks;
    std::map<Pointer, Pointer> pairs;
    std::vector<Pointer> kept;  // all but the orphans
    int mostOpenInTrack2 = 0, mostOpenInOthers = 0;
    std::map<int32_t, int> open;
    for (const Pointer p : Events(s, 1)) {
        const ChainEvent& e = s.Event(p);
        std::vector<Pointer>& stack =
            stacks[{static_cast<uint32_t>(e.Track), e.Status % 16, e.Data1}];
        const int opened = e.Status >= 144 ? 1 : stack.empty() ? 0 : -1;
        if (opened == 1) stack.push_back(p);
        if (opened == -1) {
            pairs[stack.back()] = p;
            stack.pop_back();
        }
        if (opened != 0) kept.push_back(p);
        open[e.Track] += opened;
        int& most = e.Track == 2 ? mostOpenInTrack2 : mostOpenInOthers;
        most = std::max(most, open[e.Track]);
    }
    std::vector<Pointer> leftOpen;  // in closing order
    for (const auto& [key, stack] : stacks)
        leftOpen.insert(leftOpen.end(), stack.rbegin(), stack.rend());
    ASSERT_GT(mostOpenInTrack2, 32);
    ASSERT_LT(mostOpenInOthers, 32);

    s.PairNotes(1);
    const std::vector<Pointer> events = Events(s, 1);
    const auto added = events.end() - static_cast<std::ptrdiff_t>(leftOpen.size());
    EXPECT_EQ(std::vector<Pointer>(events.begin(), added), kept);
    for (const auto& [on, off] : pairs) {
        EXPECT_EQ(s.Event(on).Partner, off);
        EXPECT_EQ(s.Event(off).Partner, on);
    }
    // In closing order within each track.
    std::map<int32_t, std::vector<Pointer>> closedPerTrack, expectedPerTrack;
    for (auto p = added; p != events.end(); ++p)
        closedPerTrack[s.Event(*p).Track].push_back(s.Event(*p).Partner);
    for (const Pointer on : leftOpen)
        expectedPerTrack[s.Event(on).Track].push_back(on);
    EXPECT_EQ(closedPerTrack, expectedPerTrack);
    ExpectConsistent(s);
}

TEST(PairNotes, KeysOutsideTheMidiRangeAreLeftAlone) {
    ChainStore s;
    const Pointer on = Add(s, 1, 0, 144, 200, 100);
    const Pointer off = Add(s, 1, 10, 128, -5, 0);
    s.PairNotes(1);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{on, off}));
    EXPECT_EQ(s.Event(on).Partner, 0);
}

TEST(PairNotes, EmptyChain) {
    ChainStore s;
    s.PairNotes(7);
    EXPECT_TRUE(Events(s, 7).empty());
}

TEST(RemoveNotes, NoteOnTakesItsNoteOffButNotTheOtherWay) {
    ChainStore s;
    const Pointer on = s.AddNote(1, 0, 0, 100, 60, 100, 1);
    const Pointer off = s.Event(on).Partner;
    Pointer p = off;
    s.RemoveEvent(p, true, true);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{on}));
    const Pointer on2 = s.AddNote(1, 0, 200, 300, 62, 100, 1);
    p = on2;
    s.RemoveEvent(p, true, true);
    EXPECT_EQ(p, on);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{on}));
    ExpectConsistent(s);
}

class NoteEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        Add(s, 2, 0, 176, 7, 100);
        Add(s, 2, 240, 176, 10, 64);
        Add(s, 2, 960, 176, 11, 64);
        on = s.AddNote(2, 3, 100, 500, 60, 90, 2);
        off = s.Event(on).Partner;
    }
    ChainStore s;
    Pointer on = 0, off = 0;
};

TEST_F(NoteEdit, AddNoteLinksBothWays) {
    EXPECT_EQ(s.Event(on).Status, 147);
    EXPECT_EQ(s.Event(off).Status, 131);
    EXPECT_EQ(s.Event(off).Data2, 90);
    EXPECT_EQ(s.Event(off).Partner, on);
    EXPECT_EQ(s.Event(on).Track, 2);
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{0, 100, 240, 500, 960}));
}

TEST_F(NoteEdit, KeyVelocityAndChannelChangeInPlace) {
    EXPECT_EQ(s.UpdateNote(on, 100, 500, 64, 70, 5, 2), on);
    EXPECT_EQ(s.Event(on).Data1, 64);
    EXPECT_EQ(s.Event(off).Data1, 64);
    EXPECT_EQ(s.Event(on).Data2, 70);
    EXPECT_EQ(s.Event(off).Data2, 90);  // the release velocity stays
    EXPECT_EQ(s.Event(on).Status, 149);
    EXPECT_EQ(s.Event(off).Status, 133);
    EXPECT_EQ(s.Event(off).Partner, on);
}

TEST_F(NoteEdit, MovingStartAndEndReinsertsInTimeOrder) {
    const Pointer moved = s.UpdateNote(on, 300, 1000, 60, 90, 3, 4);
    const Pointer newOff = s.Event(moved).Partner;
    EXPECT_EQ(s.Event(moved).Ticks, 300);
    EXPECT_EQ(s.Event(newOff).Ticks, 1000);
    EXPECT_EQ(s.Event(newOff).Partner, moved);
    EXPECT_EQ(s.Event(newOff).Data2, 90);  // the note keeps its release velocity
    EXPECT_EQ(s.Event(newOff).Status, 131);
    EXPECT_EQ(s.Event(moved).Track, 4);
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{0, 240, 300, 960, 1000}));
    ExpectConsistent(s);
}

// Notes played legato: the moved note's note-on lands where another note of its key ends, or
// its note-off where another starts. At one tick the note-off comes first either way.
// A moved note is the same note: both ends keep their records and what they carry beyond the
// values given (a program's Text, the release velocity).
TEST_F(NoteEdit, MovedEndsKeepTheirRecordsAndText) {
    s.Event(on).Text = "kept";
    s.Event(off).Data2 = 33;
    EXPECT_EQ(s.UpdateNote(on, 700, 1200, 62, 90, 3, 2), on);
    EXPECT_EQ(s.Event(on).Partner, off);
    EXPECT_EQ(s.Event(off).Partner, on);
    EXPECT_EQ(s.Event(on).Text, "kept");
    EXPECT_EQ(s.Event(off).Data2, 33);
    EXPECT_EQ(s.Event(off).Data1, 62);
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{0, 240, 700, 960, 1200}));
    ExpectConsistent(s);
}

TEST_F(NoteEdit, MovingOntoAnotherNotesEndKeepsBothNotesWhole) {
    const Pointer other = s.AddNote(2, 3, 600, 900, 60, 80, 2);
    const Pointer ending = s.UpdateNote(on, 100, 600, 60, 90, 3, 2);
    const std::vector<Pointer> events = Events(s, 2);
    const Pointer endingOff = s.Event(ending).Partner;
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{0, 100, 240, 600, 600, 900, 960}));
    EXPECT_EQ(events[3], endingOff);
    EXPECT_EQ(events[4], other);
    const Pointer starting = s.UpdateNote(other, 100, 400, 60, 80, 3, 2);
    EXPECT_EQ(s.Event(s.Event(starting).Partner).Ticks, 400);
    s.UpdateNote(starting, 600, 900, 60, 80, 3, 2);
    s.PairNotes(2);
    EXPECT_EQ(s.Event(s.Event(ending).Partner).Ticks, 600);
    ExpectConsistent(s);
}

TEST(NoteEdits, NothingHappensWithoutADataChain) {
    ChainStore s;
    for (int chain : {0, 99, 100, -1})
        EXPECT_EQ(s.AddNote(chain, 0, 0, 10, 60, 100, 1), 0) << chain;
    EXPECT_EQ(s.PoolTop(), 99);
    ExpectConsistent(s);
}

TEST(PlaceTrackName, GoesAfterMetaAndLowerTracksBeforeChannelEvents) {
    ChainStore s;
    auto add = [&](int status, int track) {
        return s.InsertAfter(1, s.FindPosition(0, 1), 0, status, 0, 0, "", 0, track, false);
    };
    const Pointer before = s.InsertAfter(1, 1, 0, 176, 1, 1, "", 0, 1, false);
    const Pointer tempo = add(kMetaTempo, 1);
    const Pointer name1 = add(kMetaTrackName, 1);
    const Pointer name3 = add(kMetaTrackName, 3);
    const Pointer note = add(144, 1);
    const Pointer sysex = add(kStatusSysEx, 2);
    Pointer name2 = s.InsertAfter(1, s.Last(1), 0, kMetaTrackName, 0, 0, "Bass", 0, 2, false);
    s.PlaceTrackName(name2);
    // The channel event at the very start stops the walk at once.
    EXPECT_EQ(Events(s, 1),
              (std::vector<Pointer>{name2, before, tempo, name1, name3, note, sysex}));
    EXPECT_EQ(s.Event(name2).Text, "Bass");
    EXPECT_EQ(s.Event(name2).Track, 2);

    Pointer p = before;
    s.RemoveEvent(p, false, false);
    s.PlaceTrackName(name2);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{tempo, name1, name2, name3, note, sysex}));

    const Pointer placed = name2;
    s.PlaceTrackName(name2);
    EXPECT_EQ(name2, placed);  // already in place: unchanged
    ExpectConsistent(s);
}

TEST(PlaceTrackName, OtherTimesAreNotCrossed) {
    ChainStore s;
    const Pointer early = Add(s, 1, 0, kMetaText);
    const Pointer note = Add(s, 1, 10, 144, 60, 1);
    Pointer name = Add(s, 1, 10, kMetaTrackName);
    const Pointer later = Add(s, 1, 20, kMetaText);
    s.PlaceTrackName(name);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{early, name, note, later}));
}

}  // namespace
}  // namespace elq
