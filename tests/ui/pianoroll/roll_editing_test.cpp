// The piano roll's editing logic without a screen: the snap grid, the selection and what is
// done to it (delete, copy, cut, paste, moving, quantize), the velocity lane, each chain's own
// view and the kept window size.
#include <gtest/gtest.h>

#include "chains/chain_test_util.h"
#include "chains/event_clipboard.h"
#include "chains/musical_time.h"
#include "ui/pianoroll/roll_fixture.h"
#include "ui/pianoroll/snap_grid.h"

namespace elq::pianoroll::test {
namespace {

using elq::test::Events;

class EditingTest : public RollFixture {
  protected:
    std::vector<std::array<int, 3>> Notes() {  // (start, end, key) of every note
        std::vector<std::array<int, 3>> out;
        for (Pointer p : Events(store, 1)) {
            if (!store.IsNoteOn(p)) continue;
            const ChainEvent& e = store.Event(p);
            out.push_back({e.Ticks, store.Event(e.Partner).Ticks, e.Data1});
        }
        return out;
    }
};

TEST_F(EditingTest, SnapGridCountsFromTheBarLines) {
    // 4/4 until bar 2 (tick 1920), then 3/4: bar 3 starts at 3360.
    elq::test::Add(store, 1, 1920, kMetaTimeSignature, 3, 4);
    struct Case {
        SnapValue value;
        int64_t ticks;
        int64_t nearest;
        int64_t floor;
    } const cases[] = {
        {SnapValue::Off, 133, 133, 133},
        {SnapValue::Sixteenth, 130, 120, 120},
        {SnapValue::Sixteenth, 180, 240, 120},  // halves go later
        {SnapValue::Quarter, 1000, 960, 960},
        {SnapValue::ThirtySecond, 61, 60, 60},
        {SnapValue::EighthTriplet, 170, 160, 160},
        {SnapValue::SixteenthTriplet, 90, 80, 80},
        // A quarter triplet does not divide a 3/4 bar of 1440 ticks evenly: the grid starts
        // afresh at the next bar line (3360), and a time near it snaps onto it.
        {SnapValue::QuarterTriplet, 1920 + 1430, 3360, 1920 + 1280},
        {SnapValue::QuarterTriplet, 3360 + 330, 3360 + 320, 3360 + 320},
    };
    for (const Case& c : cases) {
        const SnapGrid grid(store, 1, c.value);
        EXPECT_EQ(grid.Nearest(c.ticks), c.nearest) << c.ticks;
        EXPECT_EQ(grid.Floor(c.ticks), c.floor) << c.ticks;
    }
    EXPECT_EQ(SnapChoices().size(), 8u);
    EXPECT_EQ(SnapStep(SnapValue::QuarterTriplet, 480), 320);
}

// A time signature inside a bar ends that bar there: the grid snaps onto it and starts afresh.
TEST_F(EditingTest, SnapGridStopsAtASignatureInsideABar) {
    elq::test::Add(store, 1, 1000, kMetaTimeSignature, 3, 4);  // bar 1 is 1000 ticks long
    const SnapGrid quarter(store, 1, SnapValue::Quarter);
    EXPECT_EQ(quarter.Nearest(900), 960);
    EXPECT_EQ(quarter.Nearest(990), 1000);  // not 1440: the bar ends at 1000
    EXPECT_EQ(quarter.Floor(999), 960);
    EXPECT_EQ(quarter.Floor(1000), 1000);
    EXPECT_EQ(quarter.Nearest(1000 + 250), 1000 + 480);
    EXPECT_EQ(quarter.Floor(1000 + 1440 + 10), 1000 + 1440);
}

TEST_F(EditingTest, ClickShiftClickAndRubberBandSelect) {
    const Pointer a = Note(0, 480, 60);
    const Pointer b = Note(960, 1440, 62);
    const Pointer c = Note(1920, 2400, 64);
    Open();
    NoteEditor& editor = logic.Editor();
    auto middle = [&](Pointer p) {
        const NoteLabel& l = LabelOf(p);
        return std::pair<double, double>{l.left + l.width / 2.0, l.top + 10.0};
    };
    auto [ax, ay] = middle(a);
    editor.Press(ax, ay, true);
    editor.Release();
    EXPECT_TRUE(logic.Selection().Contains(a));
    EXPECT_EQ(logic.Selection().Size(), 1u);
    auto [cx, cy] = middle(c);
    editor.Press(cx, cy, true, true);  // Shift: adds
    editor.Release();
    EXPECT_EQ(logic.Selection().Size(), 2u);
    editor.Press(cx, cy, true, true);  // again: takes it out
    editor.Release();
    EXPECT_FALSE(logic.Selection().Contains(c));

    // A band from empty grid over b and c replaces the selection.
    const NoteLabel& lb = LabelOf(b);
    editor.Press(lb.left - 50, lb.top + 300, true);
    editor.Move(LabelOf(c).left + 50, LabelOf(c).top - 50, true);
    EXPECT_TRUE(editor.Band().visible);
    editor.Release();
    EXPECT_FALSE(editor.Band().visible);
    EXPECT_FALSE(logic.Selection().Contains(a));
    EXPECT_TRUE(logic.Selection().Contains(b));
    EXPECT_TRUE(logic.Selection().Contains(c));
    EXPECT_FALSE(store.Header(1).Changed);
}

TEST_F(EditingTest, SelectAllTakesTheSelectedTrackAndChannel) {
    const Pointer mine = Note(0, 100, 60, 100, 2, 3);
    Note(0, 100, 62, 100, 0, 3);
    Note(0, 100, 64, 100, 2, 1);
    logic.SelectChannel(2);
    logic.SelectTrack(3);
    Open();
    logic.SelectAllNotes();
    EXPECT_EQ(logic.Selection().Size(), 1u);
    EXPECT_TRUE(logic.Selection().Contains(mine));
}

TEST_F(EditingTest, DeleteCutAndPasteAreOneUndoStepEach) {
    const Pointer a = Note(100, 200, 60);
    const Pointer b = Note(300, 500, 64, 90, 1, 2);
    Note(1000, 1100, 67);
    Open();
    logic.Selection().Add(a);
    logic.Selection().Add(b);
    ASSERT_TRUE(logic.CutSelection());
    EXPECT_EQ(Notes().size(), 1u);
    EXPECT_TRUE(store.Header(1).Changed);
    // Pasted at 2000: the first note there, the second 200 ticks later, each with its own
    // length, channel, track and velocity; the pasted notes become the selection.
    ASSERT_TRUE(logic.Paste(2000));
    EXPECT_EQ(Notes(), (std::vector<std::array<int, 3>>{
                           {1000, 1100, 67}, {2000, 2100, 60}, {2200, 2400, 64}}));
    EXPECT_EQ(logic.Selection().Size(), 2u);
    const auto pasted = logic.Selection().InChainOrder(store, 1);
    EXPECT_EQ(store.Event(pasted[1]).Status, 0x91);
    EXPECT_EQ(store.Event(pasted[1]).Track, 2);
    EXPECT_EQ(store.Event(pasted[1]).Data2, 90);
    ASSERT_TRUE(logic.DeleteSelection());
    EXPECT_EQ(Notes().size(), 1u);
    ASSERT_TRUE(logic.Undo());  // the delete
    EXPECT_EQ(Notes().size(), 3u);
    ASSERT_TRUE(logic.Undo());  // the paste
    EXPECT_EQ(Notes().size(), 1u);
    ASSERT_TRUE(logic.Undo());  // the cut
    EXPECT_EQ(Notes().size(), 3u);
    EXPECT_FALSE(logic.Undo());
}

TEST_F(EditingTest, ClipboardCopiesPlainEventsAndANoteOffBringsItsNote) {
    const Pointer on = Note(480, 960, 60);
    const Pointer text = elq::test::Add(store, 1, 240, kMetaText);
    store.Event(text).Text = "verse";
    EventClipboard clipboard;
    clipboard.Copy(store, {store.Event(on).Partner, text});
    ASSERT_EQ(clipboard.Events().size(), 2u);
    EXPECT_EQ(clipboard.Events()[0].Text, "verse");
    EXPECT_EQ(clipboard.Events()[1].offset, 240);
    EXPECT_EQ(clipboard.Events()[1].length, 480);
    Pointer removed = text;
    store.RemoveEvent(removed, false, false);  // the clipboard keeps its own copies
    const std::vector<Pointer> made = clipboard.Paste(store, 2, 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(store.Event(made[0]).Text, "verse");
    EXPECT_EQ(store.Event(store.Event(made[1]).Partner).Ticks, 720);
}

TEST_F(EditingTest, PasteGoesUnderTheMouseOrToThePlayhead) {
    Open();
    logic.Editor().State().snap = SnapValue::Quarter;
    EXPECT_EQ(logic.PasteTime(), 0);  // nothing played, mouse away: the grid's left edge
    logic.FollowPlayhead(1000);
    EXPECT_EQ(logic.PasteTime(), 960);
    logic.Editor().Move(XOfTick(logic.View(), 1500), 3000, false);
    EXPECT_EQ(logic.PasteTime(), 1440);
}

TEST_F(EditingTest, DraggingASelectedNoteMovesAndTransposesTheSelection) {
    const Pointer a = Note(480, 960, 60);
    const Pointer b = Note(960, 1200, 64);
    Note(0, 240, 50);
    Open();
    logic.Editor().State().snap = SnapValue::Quarter;
    logic.Selection().Add(a);
    logic.Selection().Add(b);
    const NoteLabel& la = LabelOf(a);
    // In the key zone of a, two rows up: b follows.
    const double x = la.left + la.width / 2.0;
    const double y = la.top + 10;
    NoteEditor& editor = logic.Editor();
    editor.Press(x, y, true);
    editor.Move(x, y - 2 * kRowHeight, true);
    editor.Release();
    EXPECT_EQ(Notes(),
              (std::vector<std::array<int, 3>>{{0, 240, 50}, {480, 960, 62}, {960, 1200, 66}}));
    ASSERT_TRUE(logic.Undo());
    EXPECT_EQ(Notes(),
              (std::vector<std::array<int, 3>>{{0, 240, 50}, {480, 960, 60}, {960, 1200, 64}}));
}

TEST_F(EditingTest, QuantizeMovesStartsByStrengthAndOptionallyEnds) {
    struct Case {
        int strength;
        bool lengths;
        std::array<int, 3> after;
    } const cases[] = {
        {0, true, {130, 380, 60}},
        {100, false, {120, 370, 60}},  // start 130 -> 120, length 250 kept
        {50, false, {125, 375, 60}},
        {100, true, {120, 360, 60}},  // end 380 -> 360
    };
    for (const Case& c : cases) {
        store.ClearChain(1);
        history.Drop(1);
        const Pointer p = Note(130, 380, 60);
        Open();
        logic.Editor().State().snap = SnapValue::Sixteenth;
        logic.Selection().Clear();
        logic.Selection().Add(p);
        ASSERT_TRUE(logic.QuantizeSelection({c.strength, c.lengths}));
        EXPECT_EQ(Notes(), (std::vector<std::array<int, 3>>{c.after})) << c.strength;
        EXPECT_EQ(logic.Selection().Size(), 1u);  // still selected under its new record
    }
    ASSERT_TRUE(logic.Undo());
    EXPECT_EQ(Notes(), (std::vector<std::array<int, 3>>{{130, 380, 60}}));
    EXPECT_EQ(PullTowards(100, 0, 33), 67);
}

TEST_F(EditingTest, VelocityLaneSetsOneNoteOrMovesTheSelection) {
    const Pointer a = Note(0, 480, 60, 100);
    const Pointer b = Note(960, 1440, 62, 40);
    const Pointer c = Note(1920, 2400, 64, 120);
    Open();
    const int h = 1270;
    EXPECT_EQ(VelocityAtY(h, 0), 127);
    EXPECT_EQ(VelocityAtY(h, h), 1);  // never 0
    EXPECT_EQ(VelocityAtY(h, h / 2.0), 64);
    // Alone: the bar follows the mouse.
    ASSERT_TRUE(logic.LanePress(LabelOf(b).left + 10, h - 500, h));
    logic.LaneRelease();
    EXPECT_EQ(store.Event(b).Data2, 50);
    // In the selection: all move by the same amount, within 1..127.
    logic.Selection().Add(a);
    logic.Selection().Add(c);
    ASSERT_TRUE(logic.LanePress(LabelOf(a).left + 10, VelocityYFor(h, 100), h));
    logic.LaneDrag(VelocityYFor(h, 110), h);
    logic.LaneRelease();
    EXPECT_EQ(store.Event(a).Data2, 110);
    EXPECT_EQ(store.Event(b).Data2, 50);
    EXPECT_EQ(store.Event(c).Data2, 127);
    EXPECT_FALSE(logic.LanePress(LabelOf(a).left - 500, 0, h));  // no bar there
    ASSERT_TRUE(logic.Undo());
    EXPECT_EQ(store.Event(a).Data2, 100);
}

TEST_F(EditingTest, EachChainKeepsItsOwnViewUntilItHoldsAnotherFile) {
    store.Header(2).FileName = "b.mid";
    Open();
    logic.ScrollTimeTo(20);
    logic.Larger();
    logic.KeysLarger();
    const RollView first = logic.View();
    logic.Activate(2);
    EXPECT_EQ(logic.View().nTicksOffset, 0);
    EXPECT_EQ(logic.View().nTimeScale, 4);
    EXPECT_EQ(logic.View().rowHeight, kRowHeight);
    logic.ScrollTimeTo(3);
    logic.Activate(1);
    EXPECT_EQ(logic.View().nTicksOffset, first.nTicksOffset);
    EXPECT_EQ(logic.View().nTimeScale, first.nTimeScale);
    EXPECT_EQ(logic.View().rowHeight, first.rowHeight);
    store.Header(2).FileName = "c.mid";  // loaded anew
    logic.Activate(2);
    EXPECT_EQ(logic.View().nTicksOffset, 0);
}

TEST_F(EditingTest, ALargerGridShowsMoreKeysAndTime) {
    Open();
    const double end = GridEndTick(logic.View());
    logic.SetGridSize(kGridWidth * 2, kGridHeight + 20 * kRowHeight);
    EXPECT_EQ(PitchLines(logic.View()), kPitchLines + 20);
    EXPECT_EQ(LastScrollPitch(logic.View()), kLastScrollPitch - 20);
    EXPECT_DOUBLE_EQ(GridEndTick(logic.View()), end * 2);
    EXPECT_EQ(logic.View().LowestPitch, 36);
    logic.SetGridSize(kGridWidth, kGridHeight * 3);  // all 128 keys fit: the lowest is key 0
    EXPECT_EQ(logic.View().LowestPitch, 0);
}

}  // namespace
}  // namespace elq::pianoroll::test
