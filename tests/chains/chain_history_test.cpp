#include "chains/chain_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "chains/chain_store.h"
#include "chains/chain_test_util.h"

namespace elq {
namespace {

// A chain with a note, a 3/4 signature at bar 2 with its twin, a track name and a lyric.
void Fill(ChainStore& s) {
    s.SetCurrentChain(1);
    s.AddNote(1, 0, 0, 480, 60, 100, 1);
    test::Add(s, 1, 1920, kMetaTimeSignature, 3, 4);
    s.InsertAfter(1, 1, 0, kMetaTrackName, 0, 0, "Piano", 0, 1, false);
    s.InsertAfter(1, s.FindPosition(960, 1), 960, kMetaLyric, 0, 0, "la\xe9", 0, 2, false);
}

struct Edit {
    const char* name;
    std::function<void(ChainStore&)> apply;
};

class ChainHistoryTest : public ::testing::TestWithParam<Edit> {};

TEST_P(ChainHistoryTest, UndoAndRedoBringBackEveryLinkExactly) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    const ChainHistory::Snapshot before = ChainHistory::Take(s, 1);
    h.Begin(s, 1);
    GetParam().apply(s);
    h.Commit(s, 1);
    const ChainHistory::Snapshot after = ChainHistory::Take(s, 1);
    ASSERT_NE(before, after);
    ASSERT_TRUE(h.CanUndo(1));
    s.Header(1).Changed = false;

    ASSERT_TRUE(h.Undo(s, 1).value());
    EXPECT_EQ(ChainHistory::Take(s, 1), before);
    EXPECT_TRUE(s.Header(1).Changed);
    EXPECT_FALSE(h.CanUndo(1));
    test::ExpectConsistent(s);
    // The restored pairs link both ways.
    const Pointer on = s.First(1) == 0 ? 0 : test::Events(s, 1)[1];
    ASSERT_TRUE(s.IsNoteOn(on));
    EXPECT_EQ(s.Event(s.Event(on).Partner).Partner, on);
    const Pointer twin = s.First(21);
    EXPECT_EQ(s.Event(s.Event(twin).Partner).Partner, twin);

    ASSERT_TRUE(h.Redo(s, 1).value());
    EXPECT_EQ(ChainHistory::Take(s, 1), after);
    EXPECT_FALSE(h.CanRedo(1));
    test::ExpectConsistent(s);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ChainHistoryTest,
    ::testing::Values(
        Edit{"AddNote", [](ChainStore& s) { s.AddNote(1, 1, 240, 960, 64, 90, 2); }},
        Edit{"RemoveSignature",
             [](ChainStore& s) {
                 Pointer p = s.First(21);
                 p = s.Event(p).Partner;
                 s.RemoveEvent(p, true, true);
             }},
        Edit{"MoveNote",
             [](ChainStore& s) { s.UpdateNote(test::Events(s, 1)[1], 100, 700, 61, 99, 0, 1); }},
        Edit{"Text", [](ChainStore& s) { s.Event(test::Events(s, 1)[0]).Text = "Organ"; }},
        Edit{"Division", [](ChainStore& s) { s.Header(1).Division = 96; }},
        // Moves that keep the records: a note past the lyric and a track name within its tick.
        Edit{"MoveInTime",
             [](ChainStore& s) {
                 const Pointer on = test::Events(s, 1)[1];
                 s.MoveEvent(on, 1000);
                 s.MoveEvent(s.Event(on).Partner, 1500, on);
             }},
        Edit{"RetimeInPlace", [](ChainStore& s) { s.Event(test::Events(s, 1)[3]).Ticks = 900; }},
        Edit{"Clear", [](ChainStore& s) { s.ClearChain(1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChainHistory, NothingChangedMakesNoStepAndANewEditEndsRedo) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    h.Begin(s, 1);
    s.Header(1).Changed = true;  // opening an editor marks the chain but changes no event
    h.Commit(s, 1);
    EXPECT_FALSE(h.CanUndo(1));

    h.Begin(s, 1);
    s.AddNote(1, 0, 0, 10, 70, 1, 1);
    h.Commit(s, 1);
    ASSERT_TRUE(h.Undo(s, 1).value());
    EXPECT_TRUE(h.CanRedo(1));
    h.Begin(s, 1);
    s.AddNote(1, 0, 0, 10, 71, 1, 1);
    h.Commit(s, 1);
    EXPECT_FALSE(h.CanRedo(1));
    EXPECT_FALSE(h.Undo(s, 2).value());  // chains keep histories of their own
    h.Drop(1);
    EXPECT_FALSE(h.CanUndo(1));
    EXPECT_FALSE(h.Undo(s, 1).value());
}

TEST(ChainHistory, OldestStepsGoWhenTheBoundIsReached) {
    ChainStore s;
    s.SetCurrentChain(1);
    ChainHistory h(10);  // bytes: less than any step
    for (int i = 0; i < 6; ++i) {
        h.Begin(s, 1);
        s.AddNote(1, 0, i * 10, i * 10 + 5, 60, 100, 1);
        h.Commit(s, 1);
    }
    int undone = 0;
    while (h.Undo(s, 1).value())
        ++undone;
    // No step fits in 10 bytes: only the newest is kept.
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(test::Events(s, 1).size(), 10u);
}

// Random edits of every kind on chain 1, with edits of chain 2 between them that take the
// records undo frees: undoing all and redoing all passes through every state exactly.
TEST(ChainHistory, LongRandomHistoryReplaysEveryState) {
    ChainStore s;
    Fill(s);
    for (int i = 0; i < 40; ++i)
        s.AddNote(1, i % 3, i * 100, i * 100 + 150, 50 + i % 7, 80, 1 + i % 2);
    ChainHistory h;
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto someEvent = [&](int chain) {
        const std::vector<Pointer> events = test::Events(s, chain);
        return events.empty() ? kNoPointer
                              : events[static_cast<size_t>(pick(static_cast<int>(events.size())))];
    };
    std::vector<ChainHistory::Snapshot> states = {ChainHistory::Take(s, 1)};
    for (int step = 0; step < 60; ++step) {
        const size_t bytes = h.Bytes();
        h.Begin(s, 1);
        const Pointer p = someEvent(1);
        switch (pick(7)) {
            case 0:
                s.AddNote(1, pick(16), pick(5000), 5000 + pick(100), pick(128), 1 + pick(127), 1);
                break;
            case 1:
                if (p != kNoPointer) {
                    // A note goes whole: a lone note-off would leave its note-on's Partner
                    // pointing at whatever takes the record next.
                    Pointer q = s.IsNoteOff(p) ? s.Event(p).Partner : p;
                    s.RemoveEvent(q, true, true);
                }
                break;
            case 2:
                if (s.IsNoteOn(p)) s.UpdateNote(p, pick(4000), 4000 + pick(900), 60, 70, 2, 3);
                break;
            case 3:
                if (p != kNoPointer) s.Event(p).Data2 = static_cast<int16_t>(1 + pick(127));
                break;
            case 4:
                if (p != kNoPointer) s.Event(p).Text = std::string(pick(40), 'x');
                break;
            case 5:
                test::Add(s, 1, pick(8000), kMetaTimeSignature, 2 + pick(5), 4);
                break;
            default:
                s.Header(1).Division = static_cast<int32_t>(96 + pick(900));
                break;
        }
        h.Commit(s, 1);
        if (h.Bytes() != bytes) states.push_back(ChainHistory::Take(s, 1));
        // Another chain takes and frees records in between, without a history.
        Pointer other = s.AddNote(2, 0, step, step + 1, 60, 1, 1);
        if (step % 2 == 0) s.RemoveEvent(other, true, true);
    }
    ASSERT_GT(states.size(), 30u);
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(h.Undo(s, 1).value()) << i;
        ASSERT_EQ(ChainHistory::Take(s, 1), states[i - 1]) << "undo to state " << i - 1;
        s.AddNote(2, 1, 0, 5, 61, 1, 1);
    }
    EXPECT_FALSE(h.CanUndo(1));
    test::ExpectConsistent(s);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(h.Redo(s, 1).value()) << i;
        ASSERT_EQ(ChainHistory::Take(s, 1), states[i]) << "redo to state " << i;
    }
    test::ExpectConsistent(s);
}

// Events at one tick come back in their order, whichever way the moves went: some moved in
// their records (time only), one deleted, one added, one changed, all in one step.
TEST(ChainHistory, MovesMixedWithInsertsAndDeletesReplayEqualTickOrder) {
    ChainStore s;
    for (int i = 0; i < 12; ++i)
        s.AddNote(1, i % 2, 100 * (i / 3), 100 * (i / 3) + 50, 60 + i % 3, 90, 1);
    test::Add(s, 1, 100, 176, 7, 100);
    ChainHistory h;
    const ChainHistory::Snapshot before = ChainHistory::Take(s, 1);
    h.Begin(s, 1);
    std::vector<Pointer> ons;
    for (Pointer p : test::Events(s, 1)) {
        if (s.IsNoteOn(p)) ons.push_back(p);
    }
    // Everything onto two ticks, in an order unlike the chain's; the controller stays between.
    for (size_t i = ons.size(); i-- > 0;) {
        const int32_t at = i % 2 == 0 ? 100 : 200;
        s.MoveEvent(ons[i], at);
        s.MoveEvent(s.Event(ons[i]).Partner, at + 50, ons[i]);
    }
    Pointer gone = ons[4];
    s.RemoveEvent(gone, true, true);
    s.AddNote(1, 3, 100, 150, 70, 1, 2);
    s.Event(ons[5]).Data2 = 11;
    h.Commit(s, 1);
    const ChainHistory::Snapshot after = ChainHistory::Take(s, 1);
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(h.Undo(s, 1).value());
        EXPECT_EQ(ChainHistory::Take(s, 1), before);
        test::ExpectConsistent(s);
        s.AddNote(2, 0, 0, 1, 60, 1, 1);  // records change hands between undo and redo
        ASSERT_TRUE(h.Redo(s, 1).value());
        EXPECT_EQ(ChainHistory::Take(s, 1), after);
        test::ExpectConsistent(s);
    }
}

// Random moves of many events per step, some onto ticks others hold, between edits that bring
// records back: every state comes back exactly, and a move keeps no copy of its record.
TEST(ChainHistory, ManyMovesPerStepReplayEveryState) {
    ChainStore s;
    for (int i = 0; i < 300; ++i)
        s.AddNote(1, i % 4, i * 7, i * 7 + 12, 40 + i % 30, 80, 1 + i % 3);
    ChainHistory h;
    std::mt19937 random(11);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<ChainHistory::Snapshot> states = {ChainHistory::Take(s, 1)};
    for (int step = 0; step < 12; ++step) {
        h.Begin(s, 1);
        const std::vector<Pointer> events = test::Events(s, 1);
        for (Pointer p : events) {
            if (!s.IsNoteOn(p) || pick(3) == 0) continue;
            const int32_t on = s.Event(p).Ticks / 24 * 24 + pick(3) * 24;
            s.MoveEvent(p, on);
            s.MoveEvent(s.Event(p).Partner, on + 1 + pick(40), p);
        }
        if (step % 3 == 1) {
            Pointer q = test::Events(s, 1)[static_cast<size_t>(pick(20))];
            if (s.IsNoteOff(q)) q = s.Event(q).Partner;
            s.RemoveEvent(q, true, true);
            s.AddNote(1, 2, pick(2000), 2100, 64, 5, 1);
        }
        h.Commit(s, 1);
        states.push_back(ChainHistory::Take(s, 1));
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(h.Undo(s, 1).value()) << i;
        ASSERT_EQ(ChainHistory::Take(s, 1), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(h.Redo(s, 1).value()) << i;
        ASSERT_EQ(ChainHistory::Take(s, 1), states[i]) << "redo to state " << i;
    }
    test::ExpectConsistent(s);

    // Moving every note keeps less than changing every event's velocity, which keeps whole
    // records of the same events.
    ChainHistory moves;
    moves.Begin(s, 1);
    for (Pointer p : test::Events(s, 1)) {
        if (s.IsNoteOn(p)) s.MoveEvent(p, s.Event(p).Ticks + 5000);
    }
    moves.Commit(s, 1);
    ChainHistory velocities;
    velocities.Begin(s, 1);
    for (Pointer p : test::Events(s, 1))
        s.Event(p).Data2 = 1;
    velocities.Commit(s, 1);
    EXPECT_LT(moves.Bytes(), velocities.Bytes() * 3 / 4);
}

// A step that moved an event does not apply to a chain where it stands elsewhere.
TEST(ChainHistory, MovedEventRetimedOutsideTheHistoryIsLeftAlone) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    const Pointer on = test::Events(s, 1)[1];
    h.Begin(s, 1);
    s.MoveEvent(on, 1000);
    h.Commit(s, 1);
    s.Event(on).Ticks = 1001;
    const ChainHistory::Snapshot now = ChainHistory::Take(s, 1);
    EXPECT_FALSE(h.Undo(s, 1).value());
    EXPECT_EQ(ChainHistory::Take(s, 1), now);
    test::ExpectConsistent(s);
}

// A step keeps what the edit changed, not the chain.
TEST(ChainHistory, OneEditOfALargeChainKeepsLessThanAKilobyte) {
    ChainStore s;
    for (int i = 0; i < 5000; ++i)
        s.AddNote(1, 0, i * 10, i * 10 + 5, 60, 100, 1);
    ChainHistory h;
    const Pointer on = test::Events(s, 1)[4000];
    h.Begin(s, 1);
    s.Event(on).Data2 = 1;
    h.Commit(s, 1);
    EXPECT_GT(h.Bytes(), 0u);
    EXPECT_LT(h.Bytes(), 1024u);
    ASSERT_TRUE(h.Undo(s, 1).value());
    EXPECT_EQ(s.Event(on).Data2, 100);
}

// One budget for all chains: the oldest steps go first, whichever chain they belong to.
TEST(ChainHistory, BudgetDropsTheOldestStepOfAnyChain) {
    ChainStore s;
    for (int chain : {1, 2})
        s.AddNote(chain, 0, 0, 10, 60, 100, 1);
    auto edit = [&](ChainHistory& h, int chain, int velocity) {
        h.Begin(s, chain);
        s.Event(s.First(chain)).Data2 = static_cast<int16_t>(velocity);
        h.Commit(s, chain);
    };
    ChainHistory probe;
    edit(probe, 1, 1);
    const size_t step = probe.Bytes();

    ChainHistory h(3 * step);
    edit(h, 1, 2);  // the oldest: dropped by the fourth step
    edit(h, 2, 3);
    edit(h, 1, 4);
    edit(h, 2, 5);
    EXPECT_EQ(h.Bytes(), 3 * step);
    ASSERT_TRUE(h.Undo(s, 1).value());
    EXPECT_FALSE(h.CanUndo(1));
    EXPECT_EQ(s.Event(s.First(1)).Data2, 2);
    ASSERT_TRUE(h.Undo(s, 2).value());
    ASSERT_TRUE(h.Undo(s, 2).value());
    EXPECT_EQ(s.Event(s.First(2)).Data2, 100);
}

// A chain changed behind the history's back is not "restored" into a mix of both.
TEST(ChainHistory, ChainChangedOutsideTheHistoryIsLeftAlone) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    const Pointer on = test::Events(s, 1)[1];
    h.Begin(s, 1);
    s.Event(on).Data2 = 5;
    h.Commit(s, 1);
    Pointer gone = on;
    s.RemoveEvent(gone, true, true);
    const ChainHistory::Snapshot now = ChainHistory::Take(s, 1);
    EXPECT_FALSE(h.Undo(s, 1).value());
    EXPECT_EQ(ChainHistory::Take(s, 1), now);
    EXPECT_FALSE(h.CanUndo(1));
    test::ExpectConsistent(s);
}

// An undo that needs more records than the ceiling leaves fails as a whole.
TEST(ChainHistory, UndoBeyondTheCeilingChangesNothing) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    h.Begin(s, 1);
    s.ClearChain(1);
    h.Commit(s, 1);
    for (int i = 0; i < 5; ++i)
        s.AddNote(2, 0, i, i + 1, 60, 1, 1);
    s.SetMaxEvents(s.PoolTop() - kFreeListHead);
    const Result<bool> refused = h.Undo(s, 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.status().message(), kOutOfEventsMessage);
    EXPECT_TRUE(test::Events(s, 1).empty());
    test::ExpectConsistent(s);
    s.SetMaxEvents(1000);
    ASSERT_TRUE(h.Undo(s, 1).value());
    EXPECT_EQ(test::Events(s, 1).size(), 5u);
}

// An edit that failed half-way is taken back, and only that edit: one that changed nothing
// leaves the edit before it alone; one whose taking back does not fit says so.
TEST(ChainHistory, AbandonTakesBackTheFailedEditAndNothingBeforeIt) {
    ChainStore s;
    Fill(s);
    ChainHistory h;
    h.Begin(s, 1);
    s.AddNote(1, 0, 0, 10, 70, 1, 1);
    h.Commit(s, 1);
    const ChainHistory::Snapshot before = ChainHistory::Take(s, 1);

    h.Begin(s, 1);
    EXPECT_TRUE(h.Abandon(s, 1));
    EXPECT_EQ(ChainHistory::Take(s, 1), before);

    h.Begin(s, 1);
    s.AddNote(1, 0, 0, 10, 71, 1, 1);
    EXPECT_TRUE(h.Abandon(s, 1));
    EXPECT_EQ(ChainHistory::Take(s, 1), before);
    ASSERT_TRUE(h.CanUndo(1));  // the earlier edit's step

    h.Begin(s, 1);
    s.ClearChain(1);
    for (int i = 0; i < 5; ++i)
        s.AddNote(2, 0, i, i + 1, 60, 1, 1);
    s.SetMaxEvents(s.PoolTop() - kFreeListHead);
    EXPECT_FALSE(h.Abandon(s, 1));
    EXPECT_TRUE(test::Events(s, 1).empty());
    test::ExpectConsistent(s);

    EXPECT_EQ(ChainHistory::AbandonedMessage("Out of memory for events", true),
              "The edit could not be made: Out of memory for events. The chain is as it was "
              "before it.");
    EXPECT_EQ(ChainHistory::AbandonedMessage("Out of memory for events", false),
              "The edit could not be made: Out of memory for events. Taking it back failed as "
              "well: the chain keeps the part of the edit that was made.");
}

}  // namespace
}  // namespace elq
