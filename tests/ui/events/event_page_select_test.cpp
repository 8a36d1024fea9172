// Several rows at once: the selection's gestures, Delete, copy and paste, and the search.
#include "chains/chain_test_util.h"
#include "page_fixture.h"
#include "ui/events/event_search.h"

namespace elq::ui {
namespace {

using test::PageTest;
using Gesture = EventSelection::Gesture;

// A gesture on a row of ten events numbered 1..10 (pointers stand in for the events).
struct SelectCase {
    // Becomes the test's name through the lambda that ends the instantiation, so it must be a
    // valid gtest name: letters, digits and underscores only.
    const char* name;
    // Applied in order. Each pair is the gesture and the row it lands on; that row becomes the
    // cursor for the next gesture.
    std::vector<std::pair<Gesture, Pointer>> gestures;
    // The expected selection in ascending order, because the test sorts what the selection holds
    // before comparing.
    std::vector<Pointer> selected;
};

class SelectionTest : public ::testing::TestWithParam<SelectCase> {};

// Replays the gestures and builds the Extend range itself. For Plain 3 then Extend 6, the anchor
// is 3 and the range passed is 3, 4, 5, 6. That is the expected selection, so the range given is
// what Extend selects.
TEST_P(SelectionTest, GesturesGiveTheSelection) {
    EventSelection selection;
    // Rows start at 1, so 0 is free to mean "no anchor" in the check below.
    Pointer cursor = 1;
    for (const auto& [gesture, target] : GetParam().gestures) {
        std::vector<Pointer> range;
        // A zero anchor means no gesture has set one yet, so the range is measured from the row
        // the cursor is on before this gesture.
        const Pointer anchor = selection.Anchor() != 0 ? selection.Anchor() : cursor;
        // Inclusive at both ends and independent of direction. Extend to 4 from an anchor of 6
        // gives 4, 5, 6, as ShiftUpwards expects.
        for (Pointer p = std::min(anchor, target); p <= std::max(anchor, target); ++p)
            range.push_back(p);
        // Apply receives the cursor as it was before the gesture. The cursor only moves to the
        // target afterwards, as a click moves it.
        selection.Apply(gesture, cursor, target, range);
        cursor = target;
    }
    // Events() is read twice for begin and end, so it must return the same container both times.
    std::vector<Pointer> got(selection.Events().begin(), selection.Events().end());
    // The order Events() yields is not part of what is checked.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, GetParam().selected);
}

// The cases fix several rules. A Plain gesture selects nothing, so the cursor row alone is not a
// selection. Toggle adds the cursor row as well as its target. Extend replaces whatever Toggle
// chose. In CtrlShiftAddsARange, the result {2, 7, 8} shows that the second ExtendAdd replaces the
// range added by the first rather than adding to it.
INSTANTIATE_TEST_SUITE_P(
    Events, SelectionTest,
    ::testing::Values(
        SelectCase{"PlainIsTheCursorAlone", {{Gesture::Plain, 4}}, {}},
        SelectCase{"ShiftFromTheCursor", {{Gesture::Plain, 3}, {Gesture::Extend, 6}}, {3, 4, 5, 6}},
        SelectCase{"ShiftUpwards", {{Gesture::Plain, 6}, {Gesture::Extend, 4}}, {4, 5, 6}},
        SelectCase{"ShiftAgainMovesTheEndNotTheAnchor",
                   {{Gesture::Plain, 3}, {Gesture::Extend, 6}, {Gesture::Extend, 2}},
                   {2, 3}},
        SelectCase{
            "CtrlKeepsTheCursorRowAndAdds", {{Gesture::Plain, 2}, {Gesture::Toggle, 5}}, {2, 5}},
        SelectCase{
            "CtrlTakesOut", {{Gesture::Plain, 2}, {Gesture::Toggle, 5}, {Gesture::Toggle, 2}}, {5}},
        SelectCase{"ShiftDropsWhatCtrlChose",
                   {{Gesture::Plain, 2}, {Gesture::Toggle, 8}, {Gesture::Extend, 9}},
                   {8, 9}},
        SelectCase{"CtrlShiftAddsARange",
                   {{Gesture::Plain, 2},
                    {Gesture::Toggle, 7},
                    {Gesture::ExtendAdd, 9},
                    {Gesture::ExtendAdd, 8}},
                   {2, 7, 8}},
        SelectCase{"PlainClearsAll",
                   {{Gesture::Plain, 2}, {Gesture::Extend, 9}, {Gesture::Plain, 4}},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Page tests that first build a chain of notes, then drive the page's selection, editing and
// search.
class SelectPageTest : public PageTest {
  protected:
    // Notes C5, D5, E5 ... one a beat, each half a beat long.
    void AddScale(int count) {
        // Note i starts at tick i * 480 and ends 240 ticks later, so no two notes overlap. The
        // count may be at most the six keys listed here.
        constexpr int kKeys[] = {60, 62, 64, 65, 67, 69};
        for (int i = 0; i < count; ++i)
            AddNote(i * 480, i * 480 + 240, kKeys[i], 100);
    }
    // Collects Data1 of each shown row in order. After a delete this gives one key per remaining
    // note, as the expected lists show.
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (int r = 0; r < ShownRows(); ++r)
            keys.push_back(At(r).Data1);
        return keys;
    }
};

// Rows 1..3 hold keys 62, 64 and 65. Deleting them leaves 60, 67 and 69, and one UndoEdit brings
// back all three notes with their note-offs.
TEST_F(SelectPageTest, ShiftClickThenDeleteRemovesTheRowsInOneStep) {
    AddScale(6);
    page.Activate();
    // Snapshots the whole chain so that the undo can be checked event for event, not just by
    // count.
    const auto before = ChainHistory::Take(store, kChain);
    page.SelectRow(1, SelectGesture::Plain);
    page.SelectRow(3, SelectGesture::Extend);
    EXPECT_TRUE(page.Selected(1) && page.Selected(2) && page.Selected(3));
    EXPECT_FALSE(page.Selected(0) || page.Selected(4));
    page.DeleteSelection();
    EXPECT_EQ(Keys(), (std::vector<int>{60, 67, 69}));
    EXPECT_EQ(page.CursorLine(), 2);
    EXPECT_TRUE(store.Header(kChain).Changed);
    elq::test::ExpectConsistent(store);  // the note-offs went with their notes
    EXPECT_TRUE(page.UndoEdit());
    // A single undo restores the snapshot, which shows the delete was recorded as one step.
    EXPECT_EQ(ChainHistory::Take(store, kChain), before);
    EXPECT_FALSE(page.Selected(1));  // an edit forgets the selection
}

// With rows 0..25 on a page, Page Down shows values 27 onward, so row 4 there holds 31. The
// selection keeps rows chosen on an earlier page.
TEST_F(SelectPageTest, CtrlSelectionAcrossPagesIsDeletedWhole) {
    AddControllers(60);
    page.Activate();
    page.SelectRow(2, SelectGesture::Plain);
    page.SelectRow(5, SelectGesture::Toggle);
    page.KeyPageDown();
    page.SelectRow(4, SelectGesture::Toggle);
    std::vector<int> values;
    // The expected {3, 6, 31} shows SelectedEvents yields the events in chain order.
    for (const Pointer p : page.SelectedEvents())
        values.push_back(store.Event(p).Data2);
    EXPECT_EQ(values, (std::vector<int>{3, 6, 31}));
    page.DeleteSelection();
    // 60 events less the 3 selected leaves 57.
    EXPECT_EQ(elq::test::TicksOf(store, kChain).size(), 57u);
    EXPECT_EQ(At(0).Data2, 27);  // the page stays where it was
}

// The notes at 0 and 20 and the controller at 10 are all selected. Once the filter hides the
// controller, only the two listed notes are copied and deleted, and the controller survives.
TEST_F(SelectPageTest, AFilteredOutEventIsNeitherCopiedNorDeleted) {
    AddNote(0, 240, 60);
    // Status 176 is a control change on the first MIDI channel.
    Add(10, 176, 7, 1);
    AddNote(20, 240, 62);
    page.Activate();
    page.SelectAll();
    filter.ShowControllers = false;
    page.FilterEvents(filter);
    EXPECT_EQ(page.CopySelection().Events().size(), 2u);
    page.DeleteSelection();
    filter.ShowControllers = true;
    page.FilterEvents(filter);
    ASSERT_EQ(ShownRows(), 1);
    EXPECT_EQ(Cell(0, Column::Type), "Controller");
}

// The copied events are D at 480, the marker at 480 and E at 960. Pasted at the cursor's tick
// 4800, they land at 4800, 4800 and 5280. At 480 ticks a beat that is beat 10 (3:03) and beat 11
// (3:04) in four-beat bars.
TEST_F(SelectPageTest, PasteAtTheCursorKeepsDistancesLengthsAndOrder) {
    store.Header(kChain).Division = 480;
    AddScale(3);
    // The final argument puts the marker on track 2, which the pasted copy must keep.
    Add(480, kMetaMarker, 0, 0, "verse", 2);
    AddNote(4800, 5000, 40);
    page.Activate();
    page.SelectRow(1, SelectGesture::Plain);   // D5 at 480
    page.SelectRow(3, SelectGesture::Extend);  // .. E5 at 960, the marker between
    const EventClipboard copied = page.CopySelection();
    ASSERT_EQ(copied.Events().size(), 3u);
    page.SelectRow(4, SelectGesture::Plain);  // the note at 4800
    page.Paste(copied);
    // The 5 rows before plus 3 pasted.
    ASSERT_EQ(ShownRows(), 8);
    EXPECT_EQ(Cell(4, Column::StartTime), "3:03:0000");
    EXPECT_EQ(Cell(4, Column::Value1), "D4");
    EXPECT_EQ(Cell(4, Column::Length), "0:0240");
    EXPECT_EQ(Cell(5, Column::Value1), "verse");
    EXPECT_EQ(Cell(5, Column::Track), "2");
    EXPECT_EQ(Cell(6, Column::Value1), "E2");  // the cursor's note, after the pasted ones
    EXPECT_EQ(Cell(6, Column::StartTime), "3:03:0000");
    EXPECT_EQ(Cell(7, Column::Value1), "E4");
    EXPECT_EQ(Cell(7, Column::StartTime), "3:04:0000");
    // The cursor moves to the first pasted row. The pasted rows are selected and the note that was
    // already there is not.
    EXPECT_EQ(page.CursorLine(), 4);
    EXPECT_TRUE(page.Selected(4) && page.Selected(5) && page.Selected(7));
    EXPECT_FALSE(page.Selected(6));
    elq::test::ExpectConsistent(store);
    EXPECT_TRUE(page.UndoEdit());
    // Three notes with note-offs, the marker and the late note with its note-off make 9 events,
    // the count before the paste.
    EXPECT_EQ(elq::test::TicksOf(store, kChain).size(), 9u);
}

// In an empty chain there is no cursor event to take a time from. The copy starts at tick 0 and
// keeps its distances: the second note starts at 480, and its note-off stays 240 later, at 720.
TEST_F(SelectPageTest, PasteIntoAnEmptyChainStartsAtItsStart) {
    AddScale(2);
    page.Activate();
    page.SelectAll();
    const EventClipboard copied = page.CopySelection();
    // The chain is cleared behind the page, so the page is activated again to show the empty chain
    // before pasting.
    store.ClearChain(kChain);
    page.Activate();
    page.Paste(copied);
    EXPECT_EQ(Keys(), (std::vector<int>{60, 62}));
    EXPECT_EQ(At(0).Ticks, 0);
    EXPECT_EQ(store.Event(At(1).Partner).Ticks, 720);
}

// The copied note is 1000 ticks long. Pasted at INT32_MAX - 10, its note-off would lie past the
// largest 32-bit tick, so the paste is refused as a whole.
TEST_F(SelectPageTest, PastePastTheLastTickLeavesTheChainAsItWas) {
    AddNote(0, 1000, 60);
    const Pointer late = Add(INT32_MAX - 10, 176, 7, 1);
    page.Activate();
    const EventClipboard copied = page.CopySelection();  // the cursor row: the note
    page.KeyEnd(true);
    ASSERT_EQ(Row(page.CursorLine()).pointer, late);
    const auto before = ChainHistory::Take(store, kChain);
    page.Paste(copied);
    // A refused paste leaves a message to be collected.
    EXPECT_NE(page.TakeFailure(), "");
    EXPECT_EQ(ChainHistory::Take(store, kChain), before);
}

// At 480 ticks a beat, a 3/4 bar is 1440 ticks, so tick 2000 lies inside bar 2. The pasted time
// signature stays at 2000 and starts a new bar there, and no event is moved to the bar line.
TEST_F(SelectPageTest, PastedTimeSignatureStaysAtItsTimeAndStartsABar) {
    store.Header(kChain).Division = 480;
    Add(0, kMetaTimeSignature, 3, 4);
    AddNote(480, 960, 60);
    AddNote(2000, 2100, 62);
    page.Activate();
    const EventClipboard copied = page.CopySelection();  // the time signature
    page.SelectRow(2, SelectGesture::Plain);
    page.Paste(copied);
    elq::test::ExpectConsistent(store);
    int signatures = 0;
    for (int r = 0; r < ShownRows(); ++r) {
        if (Cell(r, Column::Type) != "TimeSign") continue;
        ++signatures;
        // The part from the first colon onward drops the bar number, so every signature row, the
        // original and the pasted one, must sit on beat 1, tick 0 of its bar.
        EXPECT_EQ(Cell(r, Column::StartTime).substr(Cell(r, Column::StartTime).find(':')),
                  ":01:0000");
    }
    EXPECT_EQ(signatures, 2);
    // Pasted before the note at 2000, inside bar 2 of the 3/4: nothing moves.
    EXPECT_EQ(elq::test::TicksOf(store, kChain),
              (std::vector<int32_t>{0, 480, 960, 2000, 2000, 2100}));
    EXPECT_EQ(elq::test::TicksOf(store, kChain + 20), (std::vector<int32_t>{0, 2000}));
}

// A search query and the Type, Value1 and Value2 texts of one row, with whether the query should
// match them.
struct SearchCase {
    const char* query;
    const char* type;
    const char* value1;
    const char* value2;
    bool matches;
};

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

// The streamed text names the failing case, since the parameters have no test names of their own.
TEST_P(SearchTest, QueryMatchesCells) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(EventQuery(c.query).Matches(c.type, c.value1, c.value2), c.matches)
        << c.query << " / " << c.type << " " << c.value1 << " " << c.value2;
}

// The cases fix the rules. Letter case and surrounding spaces are ignored, and any of the three
// cells may match. The query has to equal a whole space-separated word, so "6" misses "64" and
// "c4" misses "C#4", while "43" finds a byte in a SysEx text. An empty or blank query matches
// nothing.
INSTANTIATE_TEST_SUITE_P(Cells, SearchTest,
                         ::testing::Values(SearchCase{"piano", "Patch", "Acoustic Grand Piano", "",
                                                      true},
                                           SearchCase{" TEMPO ", "Tempo", "120", "", true},
                                           SearchCase{"c#4", "Note", "C#4", "100", true},
                                           SearchCase{"c4", "Note", "C#4", "100", false},
                                           SearchCase{"64", "Controller", "64", "0", true},
                                           SearchCase{"64", "Note", "C5", "64", true},
                                           SearchCase{"6", "Controller", "64", "0", false},
                                           SearchCase{"-8192", "PitchBend", "-8192", "", true},
                                           SearchCase{"43", "SysEx", "F0 43 10 ", "", true},
                                           SearchCase{"5", "Text", "Take 5", "", true},
                                           SearchCase{"", "Text", "anything", "", false},
                                           SearchCase{"   ", "Text", "anything", "", false}));

// Forty controllers fill more than a page, so the second marker, at 395, is off the first page
// while the first, at 15, is on it.
TEST_F(SelectPageTest, FindGoesToTheNextMatchAndRoundTheChain) {
    AddControllers(40);  // values 1..40
    Add(15, kMetaMarker, 0, 0, "Chorus");
    Add(395, kMetaMarker, 0, 0, "chorus 2");
    page.Activate();
    EXPECT_TRUE(page.FindNext("chorus", false));
    EXPECT_EQ(Cell(page.CursorLine(), Column::Value1), "Chorus");
    // A match off the page makes it the page's first row, rather than scrolling it in from the
    // bottom.
    EXPECT_TRUE(page.FindNext("chorus", false));  // off the page: it starts the page
    EXPECT_EQ(page.CursorLine(), 0);
    EXPECT_EQ(Cell(0, Column::Value1), "chorus 2");
    EXPECT_TRUE(page.FindNext("chorus", false));  // round to the first
    EXPECT_EQ(Cell(page.CursorLine(), Column::Value1), "Chorus");
    EXPECT_TRUE(page.FindNext("chorus", true));  // and back round to the last
    EXPECT_EQ(Cell(page.CursorLine(), Column::Value1), "chorus 2");
    // Only the controller whose value is 40 matches, because a query must equal a whole cell word.
    EXPECT_TRUE(page.FindNext("40", false));
    EXPECT_EQ(At(page.CursorLine()).Data2, 40);
    EXPECT_FALSE(page.FindNext("bridge", false));
    EXPECT_EQ(At(page.CursorLine()).Data2, 40);  // nothing found: the cursor stays
    filter.ShowMarker = false;
    page.FilterEvents(filter);
    // Once markers are hidden, neither marker is searched, even though both are still in the
    // chain.
    EXPECT_FALSE(page.FindNext("chorus", false));  // only listed events are searched
}

}  // namespace
}  // namespace elq::ui
