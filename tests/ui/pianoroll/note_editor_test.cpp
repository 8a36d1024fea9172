// Mouse editing of notes without a screen: inserting, deleting, the drag zones and their limits,
// previews, and undo.
#include <gtest/gtest.h>

#include "chains/chain_test_util.h"
#include "ui/pianoroll/roll_fixture.h"

namespace elq::pianoroll::test {
namespace {

class EditorTest : public RollFixture {
  protected:
    // Tests reach the editor and its edit state through these, to set held keys and to read drag
    // results such as NewNoteLength.
    NoteEditor& editor() { return logic.Editor(); }
    EditState& state() { return logic.Editor().State(); }
    // Presses at (x, y) of the label of note on, moves to (toX, toY) of where the label was
    // and releases.
    void Drag(Pointer on, double x, double y, double toX, double toY, bool left = true) {
        // The label is read before the press, so toX and toY are offsets from where the label was,
        // not from where the drag leaves it; left picks the mouse button.
        const NoteLabel l = LabelOf(on);
        editor().Press(l.left + x, l.top + y, left);
        editor().Move(l.left + toX, l.top + toY, left);
        editor().Release();
    }
    std::vector<int32_t> NoteTimes(Pointer on) {
        // The note-on's tick is followed by its partner note-off's tick: the note's start and end.
        return {store.Event(on).Ticks, store.Event(store.Event(on).Partner).Ticks};
    }
    // The only note-on of chain 1.
    Pointer OnlyNote() {
        // A second note-on fails the test through the EXPECT below; if there is none, kNoPointer
        // is returned.
        Pointer found = kNoPointer;
        for (Pointer p : elq::test::Events(store, 1)) {
            if (store.IsNoteOn(p)) {
                EXPECT_EQ(found, kNoPointer);
                found = p;
            }
        }
        return found;
    }
};

TEST_F(EditorTest, InsertClickCreatesASnappedNoteOnTheSelection) {
    Open();
    logic.SelectChannel(2);
    logic.SelectTrack(3);
    state().InsertHeld = true;
    const double y = kGridHeight - 125 + 10;  // the row of key 36
    editor().Press(600, y, true);             // tick 150: the sixteenth that holds it starts at 120
    editor().Release();
    const Pointer on = OnlyNote();
    ASSERT_NE(on, kNoPointer);
    const ChainEvent& e = store.Event(on);
    // The start snaps down to 120 and the note ends 200 ticks later: 120 + 200 = 320.
    EXPECT_EQ(NoteTimes(on), (std::vector<int32_t>{120, 320}));
    EXPECT_EQ(e.Data1, 36);
    EXPECT_EQ(e.Data2, 100);
    // 0x92 is a note-on on channel 2, following SelectChannel(2), and the track follows
    // SelectTrack(3).
    EXPECT_EQ(e.Status, 0x92);
    EXPECT_EQ(e.Track, 3);
    // Besides the new record, the chain is marked changed, the layout has been rebuilt with one
    // label, and Release has ended the mouse press.
    EXPECT_TRUE(store.Header(1).Changed);
    EXPECT_EQ(logic.Layout().nNotesCount(), 1);
    EXPECT_FALSE(state().MouseIsDown);
    elq::test::ExpectConsistent(store);
}

TEST_F(EditorTest, InsertClickOnANoteAddsAnotherOnTopAndDragsNothing) {
    const Pointer existing = Note(0, 480, 60);
    Open();
    state().InsertHeld = true;
    const NoteLabel l = LabelOf(existing);
    // With insert held, a press on a note adds a second note instead of grabbing this one, so the
    // large move afterwards must not shift it.
    editor().Press(l.left + 900, l.top + 20, true);
    editor().Move(l.left + 1500, l.top - 500, true);
    editor().Release();
    EXPECT_EQ(NoteTimes(existing), (std::vector<int32_t>{0, 480}));
    EXPECT_EQ(logic.Layout().nNotesCount(), 2);
    EXPECT_TRUE(history.CanUndo(1));
}

TEST_F(EditorTest, AnInsertThatRunsOutOfRecordsLeavesTheChainAsItWas) {
    const Pointer existing = Note(0, 480, 60);
    Open();
    // One free record is too few, because a note needs a note-on and a note-off. The insert must
    // fail and leave both of the existing note's events in place.
    store.SetPoolLimit(store.PoolTop() + 1);
    state().InsertHeld = true;
    editor().Press(41, 3000, true);
    editor().Release();
    EXPECT_EQ(OnlyNote(), existing);
    EXPECT_EQ(elq::test::Events(store, 1).size(), 2u);
    // The failure leaves a message for the caller to take.
    EXPECT_NE(editor().TakeFailure(), "");
    elq::test::ExpectConsistent(store);
}

TEST_F(EditorTest, DeleteClickRemovesTheNoteAndItsNoteOff) {
    const Pointer keep = Note(0, 480, 62);
    const Pointer gone = Note(100, 300, 60);
    Open();
    state().DeleteHeld = true;
    const NoteLabel l = LabelOf(gone);
    // The note is deleted on the press; the move that follows must not drag the neighbour at key
    // 62.
    editor().Press(l.left + 50, l.top + 40, true);
    editor().Move(l.left + 500, l.top + 40, true);
    editor().Release();
    EXPECT_EQ(elq::test::Events(store, 1).size(), 2u);
    EXPECT_EQ(OnlyNote(), keep);
    EXPECT_TRUE(store.Header(1).Changed);
    elq::test::ExpectConsistent(store);
}

TEST_F(EditorTest, PressPositionChoosesTheDrag) {
    struct Case {
        int32_t length;  // ticks at scale 4
        double x;
        DragKind mode;
    };
    // At scale 4 a length of 250 ticks gives a label 1000 twips wide. So x = 900 lies 100 from the
    // end and x = 700 lies 300 from it. The left quarter is 250 wide, so x = 100 and x = 220 both
    // fall in it.
    const Case cases[] = {
        {250, 900, DragKind::End},    // right part, less than 200 from the end
        {250, 700, DragKind::Pitch},  // right part, too far from the end
        {250, 100, DragKind::Start},  // left quarter and less than 200
        {250, 220, DragKind::Pitch},  // left quarter but 200 or more
        {20, 40, DragKind::End},      // 80 twips wide: only its end moves
        {50, 30, DragKind::Start},    // 200 wide
        {50, 100, DragKind::Pitch},
    };
    for (const Case& c : cases) {
        store.ClearChain(1);
        const Pointer on = Note(0, c.length, 60);
        Open();
        const NoteLabel l = LabelOf(on);
        editor().Press(l.left + c.x, l.top + 30, true);
        EXPECT_EQ(state().DragMode, c.mode) << c.length << " at " << c.x;
        // The guide line is shown only for start and end drags, and Release hides it again.
        EXPECT_EQ(editor().Guide().visible, c.mode != DragKind::Pitch);
        editor().Release();
        EXPECT_FALSE(editor().Guide().visible);
    }
}

TEST_F(EditorTest, AClickWithoutADragChangesNothing) {
    struct Case {
        double x, y;  // on a note from tick 5 (off the snap) to 249 (before its end's snap)
        bool left;
        double jitter;  // the mouse moves this far between press and release
    };
    const Case cases[] = {
        {20, 30, true, 0},     // start zone
        {960, 30, true, 0},    // end zone
        {500, 30, true, 30},   // key zone, a wobble of two pixels
        {500, 90, false, 30},  // velocity, lower half of the note
    };
    for (const Case& c : cases) {
        store.ClearChain(1);
        const Pointer on = Note(5, 249, 60, 90);
        // The flag is cleared after Note() has set up the chain, so only a change made by the
        // mouse would set it again.
        store.Header(1).Changed = false;
        Open();
        const NoteLabel l = LabelOf(on);
        editor().Press(l.left + c.x, l.top + c.y, c.left);
        // The jitter moves right and up. For the velocity case, a move up that counted as a drag
        // would raise the velocity.
        editor().Move(l.left + c.x + c.jitter, l.top + c.y - c.jitter, c.left);
        editor().Release();
        // Without a drag nothing is snapped: the off-snap times 5 and 249 survive.
        EXPECT_EQ(NoteTimes(on), (std::vector<int32_t>{5, 249})) << c.x;
        EXPECT_EQ(store.Event(on).Data1, 60);
        EXPECT_EQ(store.Event(on).Data2, 90);
        EXPECT_FALSE(store.Header(1).Changed) << c.x;
        EXPECT_FALSE(history.CanUndo(1));
        EXPECT_FALSE(editor().Guide().visible);
    }
}

TEST_F(EditorTest, HoveringShowsTheZoneAndTheNote) {
    const Pointer on = Note(0, 480, 60, 77, 4, 9);
    Open();
    const NoteLabel l = LabelOf(on);
    // The label is 480 × 4 = 1920 twips wide, so 1000 is in the key zone and 1900, 20 from the
    // end, is in the end zone.
    editor().Move(l.left + 1000, l.top + 30, false);
    EXPECT_EQ(editor().Shape(), PointerShape::UpDown);
    editor().Move(l.left + 1900, l.top + 30, false);
    EXPECT_EQ(editor().Shape(), PointerShape::LeftRight);
    const MouseFields& f = editor().Fields();
    EXPECT_EQ(f.time, BarText(store, logic.View(), 480));  // 475 snaps to 480
    EXPECT_EQ(f.pitch, "C4 (60)");
    EXPECT_EQ(f.velocity, "77");
    // The channel shows one above the value given to Note (4 shows as "5"), while the track is
    // shown as given.
    EXPECT_EQ(f.channel, "5");
    EXPECT_EQ(f.track, "9");
    // At the top of the grid the pitch field shows key 96, and x = 3000 is tick 750.
    editor().Move(3000, 30, false);  // the grid, no note
    EXPECT_EQ(editor().Shape(), PointerShape::Normal);
    EXPECT_EQ(f.velocity, "");
    EXPECT_EQ(f.pitch, PitchText(logic.View(), 96));
    EXPECT_EQ(f.time, BarText(store, logic.View(), 720));  // 750, to the nearest sixteenth
}

TEST_F(EditorTest, EndDraggedOntoTheStartLeavesOneSnapStep) {
    const Pointer on = Note(0, 200, 60);
    Open();
    // The label is 800 twips wide, so x = 790 grabs the end. Dropping it at x = 10 would put it on
    // the start, but one sixteenth, 120 ticks, is kept instead.
    Drag(on, 790, 30, 10, 30);
    const Pointer moved = OnlyNote();
    EXPECT_EQ(NoteTimes(moved), (std::vector<int32_t>{0, 120}));
    // The last dragged length is remembered for the next inserted note.
    EXPECT_EQ(state().NewNoteLength, 120);
}

TEST_F(EditorTest, EndStopsBeforeTheRightEdgeAndSnaps) {
    const Pointer on = Note(0, 200, 60);
    Open();
    Drag(on, 790, 30, 20000, 30);
    // 100 twips before the right edge: 8915 / 4 = 2228.75, to the nearest sixteenth 2280.
    EXPECT_EQ(NoteTimes(OnlyNote()), (std::vector<int32_t>{0, 2280}));
    EXPECT_EQ(state().NewNoteLength, 2280);
}

TEST_F(EditorTest, EndNeverSnapsBackOntoTheStart) {
    const Pointer on = Note(12, 200, 60);
    Open();
    // After Larger, the end zone at width - 10 lies within 2 ticks of the end.
    logic.Larger();  // 8 twips a tick: 20 twips are only 2.5 ticks
    const NoteLabel l = LabelOf(on);
    Drag(on, l.width - 10, 30, 0, 30);
    const Pointer moved = OnlyNote();
    // Dropped at x = 0, the end would snap to 0, before the start at 12. Instead it goes to the
    // first sixteenth after the start, 120, a length of 108.
    EXPECT_EQ(NoteTimes(moved), (std::vector<int32_t>{12, 120}));
    EXPECT_EQ(state().NewNoteLength, 108);
}

TEST_F(EditorTest, StartDragMovesTheNoteKeepingItsLength) {
    const Pointer on = Note(1000, 1480, 60);
    Open();
    Drag(on, 8, 30, 8 - 1203, 30);  // to 701, snapped to the sixteenth at 720
    // The whole note moves and keeps its 480 ticks: 1000–1480 becomes 720–1200.
    EXPECT_EQ(NoteTimes(OnlyNote()), (std::vector<int32_t>{720, 1200}));
    EXPECT_TRUE(store.Header(1).Changed);
}

TEST_F(EditorTest, DraggingMarksOnlyTheLabelAndGuideAsChanged) {
    const Pointer on = Note(1000, 1480, 60);
    Open();
    const NoteLabel l = LabelOf(on);
    editor().Press(l.left + 8, l.top + 30, true);
    // The dirty region is emptied after the press, so the checks below see only what Move marks.
    logic.Dirty() = DirtyRegion{};
    editor().Move(l.left + 8 - 400, l.top + 30, true);
    const DirtyRegion& dirty = logic.Dirty();
    EXPECT_FALSE(dirty.all);
    ASSERT_FALSE(dirty.rects.empty());
    for (const TwipsRect& r : dirty.rects) {
        // A rect counts as the label when it has the label's top and height. It counts as the
        // guide when it is at most two pixels wide.
        const bool label = r.top == l.top && r.height == kLabelHeight;
        const bool guide = r.width <= 2 * kTwipsPerPixel;
        EXPECT_TRUE(label || guide) << r.left << "," << r.top << " " << r.width << "x" << r.height;
    }
    editor().Release();
    EXPECT_TRUE(logic.Dirty().all);  // the chain changed: everything is drawn afresh
}

TEST_F(EditorTest, StartCannotLeaveTheGridsLeftEdge) {
    const Pointer on = Note(100, 580, 60);
    Open();
    // The start is clamped to tick 0, and the end follows to keep the length of 480.
    Drag(on, 50, 30, -3000, 30);
    EXPECT_EQ(NoteTimes(OnlyNote()), (std::vector<int32_t>{0, 480}));
}

TEST_F(EditorTest, PitchDragSoundsEachKeyAndEndsTheSound) {
    const Pointer on = Note(0, 480, 60, 90, 3);
    Open();
    const NoteLabel l = LabelOf(on);
    editor().Press(l.left + 900, l.top + 40, true);
    // Moving up from the press point changes the key one row at a time. The note is on channel 3,
    // so it sounds as 0x93 and is ended with 0x83.
    editor().Move(l.left + 900, l.top - 10, true);   // one row up
    editor().Move(l.left + 900, l.top - 200, true);  // ... and another
    EXPECT_EQ(editor().Fields().pitch, "D4 (62)");
    editor().Release();
    const Pointer moved = OnlyNote();
    EXPECT_EQ(store.Event(moved).Data1, 62);
    EXPECT_EQ(store.Event(store.Event(moved).Partner).Data1, 62);
    EXPECT_EQ(NoteTimes(moved), (std::vector<int32_t>{0, 480}));
    // Each key reached, 61 included, is sounded and ended at once, before the next one is sounded.
    const std::vector<std::array<int, 3>> expected = {{0x93, 60, 90}, {0x83, 60, 90},
                                                      {0x93, 61, 90}, {0x83, 61, 90},
                                                      {0x93, 62, 90}, {0x83, 62, 90}};
    EXPECT_EQ(Sent(), expected);
}

TEST_F(EditorTest, PitchDragStopsAtTheTopRow) {
    const Pointer on = Note(0, 480, 95);
    Open();
    const NoteLabel l = LabelOf(on);
    editor().Press(l.left + 900, l.top + 40, true);
    // The grid's top row is key 96, so a move further up keeps the key there.
    editor().Move(l.left + 900, l.top - 10, true);   // to 96, the top row
    editor().Move(l.left + 900, l.top - 120, true);  // would leave the grid
    editor().Release();
    EXPECT_EQ(store.Event(OnlyNote()).Data1, 96);
}

TEST_F(EditorTest, OtherButtonDragsTheVelocityWithinOneTo127) {
    const Pointer on = Note(0, 480, 60, 100);
    Open();
    const NoteLabel l = LabelOf(on);
    struct Step {
        double y;
        int velocity;
    };
    // The velocity follows the pointer's distance from the press and does not build on earlier
    // steps. After the clamps at 127 and 1, moving back near the press point gives 99, 98 and then
    // 100 again.
    const Step steps[] = {{-200, 105}, {-8000, 127}, {4000, 1}, {45, 99}, {85, 98}, {0, 100}};
    editor().Press(l.left + 900, l.top + 20, false);
    EXPECT_EQ(store.Event(on).Data2, 100);
    for (const Step& s : steps) {
        editor().Move(l.left + 900, l.top + s.y, false);
        EXPECT_EQ(store.Event(on).Data2, s.velocity) << s.y;
        EXPECT_EQ(editor().Fields().velocity, std::to_string(s.velocity));
        EXPECT_EQ(state().NewNoteVelocity, s.velocity);
    }
    editor().Move(l.left + 900, l.top - 400, false);
    editor().Release();
    // The last move, 420 twips above the press, is kept as 110. A velocity drag never changes the
    // key, even though the pointer moves vertically.
    EXPECT_EQ(store.Event(OnlyNote()).Data2, 110);
    EXPECT_EQ(store.Event(OnlyNote()).Data1, 60);
}

TEST_F(EditorTest, NewNotesTakeTheLastDraggedLengthAndVelocity) {
    const Pointer on = Note(0, 200, 60);
    Open();
    Drag(on, 790, 30, 390, 30);  // end at 98 ticks, snapped to 120
    // A right-button drag 150 twips up raises the velocity from 100 to 103. That value and the
    // 120-tick length from the end drag become the values for new notes.
    Drag(OnlyNote(), 200, 30, 200, -120, false);
    state().InsertHeld = true;
    // x = 4000 is tick 1000, and the sixteenth that holds it starts at 960.
    editor().Press(4000, 3000, true);
    editor().Release();
    Pointer created = kNoPointer;
    for (Pointer p : elq::test::Events(store, 1)) {
        if (store.IsNoteOn(p) && store.Event(p).Ticks == 960) created = p;
    }
    ASSERT_NE(created, kNoPointer);
    EXPECT_EQ(NoteTimes(created), (std::vector<int32_t>{960, 1080}));
    EXPECT_EQ(store.Event(created).Data2, 103);
}

TEST_F(EditorTest, NothingHappensWhilePlaying) {
    const Pointer on = Note(0, 480, 60);
    Open();
    logic.SetPlaying(true);
    state().DeleteHeld = true;
    const NoteLabel l = LabelOf(on);
    // While playing, a press with delete held does nothing: no note is removed, the chain is not
    // marked changed and nothing is sent.
    editor().Press(l.left + 900, l.top + 40, true);
    editor().Release();
    EXPECT_EQ(OnlyNote(), on);
    EXPECT_FALSE(store.Header(1).Changed);
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(EditorTest, EveryEditIsOneUndoStep) {
    const Pointer on = Note(0, 480, 60);
    Open();
    // The drag to key 61 is one undo step, and the insert below is another.
    Drag(on, 900, 40, 900, -10);  // to key 61
    state().InsertHeld = true;
    editor().Press(41, 100, true);
    editor().Release();
    state().InsertHeld = false;
    EXPECT_EQ(elq::test::Events(store, 1).size(), 4u);

    ASSERT_TRUE(logic.Undo());
    EXPECT_EQ(elq::test::Events(store, 1).size(), 2u);
    ASSERT_TRUE(logic.Undo());
    EXPECT_EQ(store.Event(OnlyNote()).Data1, 60);
    // A third undo fails because only two steps were recorded. The layout is rebuilt after undo,
    // and Redo moves the label back to key 61's row.
    EXPECT_FALSE(logic.Undo());
    EXPECT_EQ(logic.Layout().nNotesCount(), 1);
    ASSERT_TRUE(logic.Redo());
    EXPECT_EQ(store.Event(OnlyNote()).Data1, 61);
    EXPECT_EQ(LabelOf(OnlyNote()).top, LabelTop(logic.View(), 61));
    elq::test::ExpectConsistent(store);
}

TEST_F(EditorTest, PressAndReleaseWithoutMovingAddsNoUndoStep) {
    const Pointer on = Note(0, 480, 60);
    Open();
    // A press and release at the same point records no undo step and leaves the chain unmarked.
    Drag(on, 900, 40, 900, 40);
    EXPECT_FALSE(store.Header(1).Changed);
    EXPECT_FALSE(history.CanUndo(1));
}

TEST_F(EditorTest, CancelEndsADragKeepingTheVelocity) {
    const Pointer on = Note(0, 480, 60, 100);
    Open();
    const NoteLabel l = LabelOf(on);
    editor().Press(l.left + 900, l.top, false);
    editor().Move(l.left + 900, l.top - 400, false);
    // Cancel ends the press but keeps the velocity reached and records it as an undo step. The
    // last message sent ends the sounding note at the new velocity of 110.
    editor().Cancel();
    EXPECT_FALSE(state().MouseIsDown);
    EXPECT_EQ(store.Event(on).Data2, 110);
    EXPECT_TRUE(history.CanUndo(1));
    EXPECT_EQ(Sent().back(), (std::array<int, 3>{0x80, 60, 110}));
}

}  // namespace
}  // namespace elq::pianoroll::test
