#include "chains/chain_history.h"

#include <gtest/gtest.h>

#include <functional>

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

    ASSERT_TRUE(h.Undo(s, 1));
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

    ASSERT_TRUE(h.Redo(s, 1));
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
    ASSERT_TRUE(h.Undo(s, 1));
    EXPECT_TRUE(h.CanRedo(1));
    h.Begin(s, 1);
    s.AddNote(1, 0, 0, 10, 71, 1, 1);
    h.Commit(s, 1);
    EXPECT_FALSE(h.CanRedo(1));
    EXPECT_FALSE(h.Undo(s, 2));  // chains keep histories of their own
    h.Drop(1);
    EXPECT_FALSE(h.CanUndo(1));
    EXPECT_FALSE(h.Undo(s, 1));
}

TEST(ChainHistory, OldestStepsGoWhenTheBoundIsReached) {
    ChainStore s;
    s.SetCurrentChain(1);
    ChainHistory h(10);  // records
    for (int i = 0; i < 6; ++i) {
        h.Begin(s, 1);
        s.AddNote(1, 0, i * 10, i * 10 + 5, 60, 100, 1);
        h.Commit(s, 1);
    }
    int undone = 0;
    while (h.Undo(s, 1))
        ++undone;
    // Steps copy 0, 2, 4, 6, 8 and 10 records: only the newest fits in 10.
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(test::Events(s, 1).size(), 10u);
}

}  // namespace
}  // namespace elq
