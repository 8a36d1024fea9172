/*
 * Turns mouse presses, moves and releases on the piano-roll grid into note edits: inserting and
 * deleting notes, moving a note or the whole selection in time or key, resizing its end, changing
 * its velocity, and drawing a rubber band to select. Press records in capture_ what the press
 * landed on, and every later Move and Release up to the next Release is routed by that value.
 * During a drag only the labels in NoteLayout move (velocity is the exception and is written into
 * the event at once). Release reads the label's geometry back into ticks and a key and writes it
 * through Guarded. The history step is begun at the press and committed at the release or by
 * Cancel.
 */
#include "ui/pianoroll/note_editor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "midi/midi_sender.h"
#include "midi/short_message.h"
#include "ui/pianoroll/note_layout.h"
#include "ui/pianoroll/note_selection.h"

namespace elq::pianoroll {

namespace {

constexpr int kZoneLimit = 200;    // start and end zones are at most this wide
constexpr int kNarrowNote = 100;   // narrower notes can only be lengthened or shortened
constexpr int kShortestEnd = 20;   // a dragged end stays this far right of the start
constexpr int kVelocityStep = 40;  // twips of drag per step of velocity
constexpr int kTopLimit = -29;     // a dragged label's top stays within these
constexpr int kBottomGap = 30;
constexpr int kGuideWidth = 15;       // one pixel
constexpr double kDragDistance = 45;  // three pixels: a press that moves less is a plain click
// Status bytes without a channel; NoteOn and NoteOff add the event's channel (Status % 16) into
// the low four bits.
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

}  // namespace

NoteEditor::NoteEditor(ChainStore& store, MidiSender& sender, ChainHistory& history,
                       const RollView& view, NoteLayout& layout, DirtyRegion& dirty,
                       NoteSelection& selection)
    : store_(store),
      sender_(sender),
      history_(history),
      view_(view),
      layout_(layout),
      dirty_(dirty),
      selection_(selection) {}

SnapGrid NoteEditor::Snap() const {
    return SnapGrid(store_, view_.chain, state_.snap);
}

std::string NoteEditor::Bar(int64_t ticks) {
    return BarText(store_, view_, ticks);
}

void NoteEditor::Press(double x, double y, bool /*left*/, bool add) {
    // While playing, presses, moves and releases change nothing.
    if (view_.playing) return;
    const int k = layout_.LabelAt(x, y);
    if (k == 0) {
        capture_ = Capture::Grid;
        PressGrid(x, y);
        // PressGrid leaves capture_ as Grid; with Insert held it has just inserted a note and the
        // press stays a grid press, otherwise it becomes a band.
        if (capture_ == Capture::Grid && !state_.InsertHeld) {
            // A press on the empty grid starts a rubber band.
            capture_ = Capture::Band;
            band_adds_ = add;
            if (!add) selection_.Clear();
            // The band starts as an empty rectangle at the press point; MoveBand moves its second
            // corner.
            band_ = {true, x, y, x, y};
            dirty_.AddAll();
        }
        return;
    }
    const NoteLabel& l = layout_.Label(k);
    // Shift or Ctrl alone toggles the note in the selection, and Ignore makes the moves that
    // follow do nothing until the release.
    if (add && !state_.InsertHeld && !state_.DeleteHeld) {
        selection_.Toggle(l.tag);
        capture_ = Capture::Ignore;
        dirty_.Add(RectOf(k));
        return;
    }
    // The note's handlers take positions relative to the label's top left corner.
    PressNote(k, x - l.left, y - l.top);
}

void NoteEditor::DoubleClick(double x, double y) {
    if (view_.playing || layout_.LabelAt(x, y) != 0) return;
    InsertNote(x, y);
    // Ignore keeps the moves that follow this double click from acting until the release.
    capture_ = Capture::Ignore;
}

void NoteEditor::Move(double x, double y, bool leftHeld) {
    // The mouse position is tracked even during playback.
    mouse_on_grid_ = true;
    mouse_x_ = x;
    if (view_.playing) return;
    switch (capture_) {
        case Capture::Note:
            if (!dragging_) {
                // A drag begins once the mouse is kDragDistance away from the press in either
                // axis: from x = 1000, x = 1040 is still a click and x = 1045 starts the drag.
                dragging_ = std::abs(x - press_x_) >= kDragDistance ||
                            std::abs(y - press_y_) >= kDragDistance;
                if (!dragging_) return;
            }
            // The label index may no longer be shown, for instance after a failed change rebuilt
            // the labels.
            if (layout_.IsShown(state_.DraggedNote)) {
                const NoteLabel& l = layout_.Label(state_.DraggedNote);
                MoveOverNote(state_.DraggedNote, x - l.left, y - l.top, leftHeld);
            }
            return;
        case Capture::Grid:
            MoveGrid(x, y);
            return;
        case Capture::Band:
            MoveBand(x, y);
            return;
        case Capture::Ignore:
            return;
        case Capture::None:
            break;
    }
    // With nothing captured, hovering over a note shows its zone and fields (MouseIsDown is false
    // here), and hovering over the grid shows the grid's time and pitch.
    const int k = layout_.LabelAt(x, y);
    if (k == 0) {
        MoveGrid(x, y);
    } else {
        const NoteLabel& l = layout_.Label(k);
        MoveOverNote(k, x - l.left, y - l.top, leftHeld);
    }
}

void NoteEditor::Release() {
    if (view_.playing) return;
    const Capture capture = capture_;
    // capture_ is cleared first, so each path below leaves the editor ready for the next press.
    capture_ = Capture::None;
    if (capture == Capture::Band) EndBand();
    if (capture == Capture::Note && state_.MouseIsDown) {
        ReleaseNote(state_.DraggedNote);
        return;
    }
    state_.MouseIsDown = false;
}

void NoteEditor::Cancel() {
    // Only a note drag has anything to undo: the sound of a pitch drag is stopped, the step begun
    // at the press is committed, and FillNotes rebuilds the labels from the chain, so label moves
    // never written vanish while a velocity already written into the event stays.
    if (capture_ == Capture::Note && state_.MouseIsDown) {
        if (state_.DragMode == DragKind::Pitch && layout_.IsShown(state_.DraggedNote))
            NoteOff(dragged_, KeyOfLabelTop(view_, layout_.Label(state_.DraggedNote).top));
        ShowGuide(false, guide_.x);
        history_.Commit(store_, view_.chain);
        layout_.FillNotes();
        dirty_.AddAll();
    }
    capture_ = Capture::None;
    if (band_.visible) dirty_.AddAll();
    band_.visible = false;
    group_.clear();
    state_.MouseIsDown = false;
    state_.InsertHeld = false;
    state_.DeleteHeld = false;
}

// --- The grid ---

void NoteEditor::PressGrid(double x, double y) {
    // Set for band and insert presses as well; EndBand or Release clears it.
    state_.MouseIsDown = true;
    if (state_.InsertHeld) InsertNote(x, y);
}

// A new note starts at the grid line before the mouse, in the cell the mouse is in.
void NoteEditor::InsertNote(double x, double y) {
    // Example: with grid lines every 120 ticks from a bar at 0, a mouse at tick 350 gives a start
    // of 240 and, with the default length of 200, an end of 440; the end is capped so that it fits
    // the store's 32-bit ticks.
    const int64_t t = Snap().Floor(TickAtX(view_, x));
    const int64_t end = std::min<int64_t>(t + state_.NewNoteLength, INT32_MAX);
    // Begin marks the state Guarded puts back if AddNote fails.
    history_.Begin(store_, view_.chain);
    const bool added = Guarded([&] {
        store_.AddNote(view_.chain, view_.SelectedChannel, static_cast<int32_t>(t),
                       static_cast<int32_t>(end), KeyAtY(view_, y), state_.NewNoteVelocity,
                       view_.SelectedTrack);
    });
    // On failure Guarded has already rebuilt the labels and nothing is committed.
    if (added) ChainChanged();
}

void NoteEditor::MoveBand(double x, double y) {
    band_.x1 = x;
    band_.y1 = y;
    dirty_.AddAll();
    MoveGrid(x, y);
}

void NoteEditor::EndBand() {
    // band_adds_ was set by the press; without Shift or Ctrl only what the band covers ends up
    // selected.
    if (!band_adds_) selection_.Clear();
    selection_.AddInRect(layout_.Labels(), LabelHeight(view_), band_.x0, band_.y0, band_.x1,
                         band_.y1);
    band_.visible = false;
    state_.MouseIsDown = false;
    dirty_.AddAll();
}

void NoteEditor::MoveGrid(double x, double y) {
    // A y that rounds to 0 leaves the fields as they were.
    if (Rounded(y) == 0) return;
    fields_.time = Bar(Snap().Nearest(TickAtX(view_, x)));
    fields_.pitch = PitchText(view_, KeyAtY(view_, y));
    // No note is under the mouse, so the note-only fields are blanked.
    fields_.velocity.clear();
    fields_.channel.clear();
    fields_.track.clear();
    shape_ = PointerShape::Normal;
}

// --- Pressing a note ---

DragKind NoteEditor::ZoneAt(int k, double x) const {
    // Example with w = 1000: x above 800 picks End, x below 200 picks Start, anything between
    // picks Pitch; with w = 400 End begins above 240 and Start ends at 100; any label narrower
    // than kNarrowNote is always End.
    const double w = layout_.Label(k).width;
    if ((x > w * 3 / 5 && w - x < kZoneLimit) || w < kNarrowNote) return DragKind::End;
    if (x < w / 4 && x < kZoneLimit) return DragKind::Start;
    return DragKind::Pitch;
}

void NoteEditor::PressNote(int k, double x, double y) {
    const NoteLabel& l = layout_.Label(k);
    if (state_.InsertHeld) {
        // The new note goes on top of the existing one; what follows belongs to the grid.
        capture_ = Capture::Grid;
        PressGrid(l.left + x, l.top + y);
        return;
    }
    const Pointer p = l.tag;
    if (state_.DeleteHeld) {
        capture_ = Capture::Ignore;
        DeleteNote(p);
        return;
    }
    SelectPressed(p, false);
    state_.DragMode = ZoneAt(k, x);
    // Only Start and Pitch drags carry the rest of the selection along; an End drag resizes just
    // the pressed note.
    group_.clear();
    pressed_rect_ = {l.left, l.top};
    if (state_.DragMode != DragKind::End && selection_.Size() > 1) {
        for (int j = 1; j <= layout_.nNotesCount(); ++j) {
            const NoteLabel& o = layout_.Label(j);
            // Each group entry keeps its label index and starting corner, from which MoveGroup
            // offsets it.
            if (j != k && selection_.Contains(o.tag)) group_.push_back({j, {o.left, o.top}});
        }
    }
    if (state_.DragMode == DragKind::End) {
        ShowGuide(true, l.left + l.width);
    } else if (state_.DragMode == DragKind::Start) {
        ShowGuide(true, l.left);
    } else {
        // A pitch drag sounds the note at its stored key until release or a change of row.
        NoteOn(p, store_.Event(p).Data1);
    }
    history_.Begin(store_, view_.chain);
    capture_ = Capture::Note;
    dragged_ = p;
    state_.MouseIsDown = true;
    state_.DraggedNote = k;
    // DragVelocity counts from this value, so a velocity drag is relative to the velocity at the
    // press.
    state_.DragStartVelocity = store_.Event(p).Data2;
    // The note changes only once the mouse has really moved: a plain click leaves it as it is.
    press_x_ = l.left + x;
    press_y_ = l.top + y;
    dragging_ = false;
    ShowNoteFields(k);
}

// A plain press on a note outside the selection makes it the selection; on a selected note it
// keeps the selection, which the drag then moves as a whole.
void NoteEditor::SelectPressed(Pointer p, bool add) {
    // PressNote always passes add = false, so a press on an unselected note replaces the
    // selection.
    if (selection_.Contains(p)) return;
    if (!add) selection_.Clear();
    selection_.Add(p);
    dirty_.AddAll();
}

void NoteEditor::DeleteNote(Pointer p) {
    // Removed from the selection first, so the selection never names the deleted event.
    selection_.Remove(p);
    history_.Begin(store_, view_.chain);
    store_.RemoveEvent(p, true, true);
    ChainChanged();
}

// --- Moving over a note ---

void NoteEditor::MoveOverNote(int k, double x, double y, bool leftHeld) {
    if (state_.MouseIsDown) {
        switch (state_.DragMode) {
            case DragKind::Start:
                DragStart(k, x);
                break;
            case DragKind::End:
                DragEnd(k, x);
                break;
            case DragKind::Pitch:
                // In the pitch zone the left button moves the key and any other button changes the
                // velocity.
                if (leftHeld) {
                    DragPitch(k, x, y);
                } else {
                    DragVelocity(k, x, y);
                }
                break;
            case DragKind::None:
                break;
        }
    } else {
        ShowZone(k, x);
    }
    ShowNoteFields(k);
}

void NoteEditor::ShowZone(int k, double x) {
    if (state_.InsertHeld) {
        shape_ = PointerShape::Normal;
    } else {
        // Start and end zones both show the left-right pointer.
        shape_ = ZoneAt(k, x) == DragKind::Pitch ? PointerShape::UpDown : PointerShape::LeftRight;
    }
    fields_.time = Bar(Snap().Nearest(TickAtX(view_, layout_.Label(k).left + x)));
}

void NoteEditor::ShowNoteFields(int k) {
    const NoteLabel& l = layout_.Label(k);
    fields_.pitch = PitchText(view_, KeyOfLabelRow(view_, l.top));
    // A tag below 1 names no event, so only the pitch is shown.
    if (l.tag < 1) return;
    const ChainEvent& e = store_.Event(l.tag);
    fields_.velocity = std::to_string(e.Data2);
    // Channels are shown counted from 1, so channel 0 shows as 1.
    fields_.channel = std::to_string(e.Status % 16 + 1);
    fields_.track = std::to_string(e.Track);
}

// Snapping counts from the bar lines.
void NoteEditor::DragStart(int k, double x) {
    NoteLabel& l = layout_.Label(k);
    // The mouse x is kept within the grid and its right margin, then snapped to the nearest grid
    // time and turned back into twips.
    const int64_t a = std::clamp<int64_t>(Rounded(l.left + x), 0, view_.gridWidth - kEdgeMargin);
    const int64_t q = Snap().Nearest(TickAtX(view_, static_cast<double>(a)));
    const int left = static_cast<int>(std::lround(XOfTick(view_, q)));
    if (left != l.left) {
        // The width is kept, so the whole note moves in time and on release its start and end
        // shift by the same amount.
        SetLabelRect(k, left, l.top, l.width);
        // l is a reference, so this reads the left just set.
        fields_.time = Bar(TickAtX(view_, l.left));
    }
    ShowGuide(true, l.left);
    MoveGroup(k);
}

// The other selected labels follow the dragged one.
void NoteEditor::MoveGroup(int k) {
    const NoteLabel& l = layout_.Label(k);
    // The drag's offset from where the pressed label started, applied to every other selected
    // label's own starting corner.
    const int dx = l.left - pressed_rect_.left;
    const int dy = l.top - pressed_rect_.top;
    for (const auto& [j, rect] : group_) {
        if (layout_.IsShown(j))
            SetLabelRect(j, rect.left + dx, rect.top + dy, layout_.Label(j).width);
    }
}

void NoteEditor::DragEnd(int k, double x) {
    NoteLabel& l = layout_.Label(k);
    // x is relative to the label's left, so a is the new width in twips, at least kShortestEnd and
    // ending no further right than the grid's margin.
    int64_t a = Rounded(x);
    if (a < kShortestEnd) {
        a = kShortestEnd;
    } else if (l.left + a > view_.gridWidth - kEdgeMargin) {
        a = view_.gridWidth - kEdgeMargin - l.left;
    }
    const SnapGrid grid = Snap();
    const int64_t start = TickAtX(view_, l.left);
    int64_t e = grid.Nearest(TickAtX(view_, static_cast<double>(l.left + a)));
    // Snapping may fall on or before the start: the end then takes the first grid time after
    // it, so that the note keeps a length.
    if (e <= start) e = grid.Floor(start) + grid.Step();
    // A last resort that still leaves the note one tick long.
    if (e <= start) e = start + 1;
    const int width = std::max(1, static_cast<int>(std::lround(XOfTick(view_, e))) - l.left);
    // The next inserted note takes the length given by this drag.
    state_.NewNoteLength = static_cast<int32_t>(std::max<int64_t>(1, e - start));
    SetLabelRect(k, l.left, l.top, width);
    fields_.time = Bar(TickAtX(view_, l.left + width));
    ShowGuide(true, l.left + width);
}

void NoteEditor::DragPitch(int k, double x, double y) {
    NoteLabel& l = layout_.Label(k);
    // The key is read before the label moves so that the old key's sound can be stopped.
    const int oldKey = KeyOfLabelTop(view_, l.top);
    const int row = view_.rowHeight;
    int top = l.top;
    // Once the mouse is above or below the label, the label moves at least one row that way, plus
    // whole rows as DivideRounded gives them.
    if (y < 0) {
        top = l.top - row + static_cast<int>(DivideRounded(y, row)) * row;
    } else if (y > LabelHeight(view_)) {
        top = l.top + row + static_cast<int>(DivideRounded(y - row, row)) * row;
    }
    // A row outside these limits leaves the label where it is.
    if (top >= kTopLimit && top < view_.gridHeight - kBottomGap)
        SetLabelRect(k, l.left, top, l.width);
    MoveGroup(k);
    const int newKey = KeyOfLabelTop(view_, l.top);
    // A change of row silences the old key and sounds the new one; the dragged note's own velocity
    // and channel are used for both.
    if (newKey != oldKey) {
        NoteOff(dragged_, oldKey);
        NoteOn(dragged_, newKey);
    }
    fields_.time = Bar(TickAtX(view_, l.left + x));
}

void NoteEditor::DragVelocity(int k, double x, double y) {
    // Dragging down lowers the velocity by one for every 40 twips and dragging up raises it, kept
    // within 1 to 127; from 100, y = 200 gives 95 and y = -1200 gives 127.
    const int v = static_cast<int>(
        std::clamp<int64_t>(state_.DragStartVelocity - DivideRounded(y, kVelocityStep), 1, 127));
    // Written straight into the event; the release commits it with the step begun at the press.
    store_.Event(dragged_).Data2 = static_cast<int16_t>(v);
    fields_.velocity = std::to_string(v);
    state_.NewNoteVelocity = v;
    fields_.time = Bar(TickAtX(view_, layout_.Label(k).left + x));
}

// --- Releasing a note ---

void NoteEditor::ReleaseNote(int k) {
    state_.MouseIsDown = false;
    const Pointer p = dragged_;
    // A plain click changes nothing but stops the pitch zone's sound and closes the history step.
    if (!dragging_) {
        if (state_.DragMode == DragKind::Pitch && store_.IsLiveEvent(p))
            NoteOff(p, store_.Event(p).Data1);
        ShowGuide(false, guide_.x);
        history_.Commit(store_, view_.chain);
        return;
    }
    // The label must still exist, still show the dragged note-on, and that event must still be
    // live before its geometry is written back.
    const bool shown = layout_.IsShown(k) && layout_.Label(k).tag == p && store_.IsLiveEvent(p);
    if (shown) {
        const NoteLabel& l = layout_.Label(k);
        const ChainEvent& on = store_.Event(p);
        // Start and end are read back from the label's left and right edges, and the key from its
        // row.
        const int64_t start = TickAtX(view_, l.left);
        const int64_t end = TickAtX(view_, l.left + l.width);
        const int key = KeyOfLabelTop(view_, l.top);
        if (state_.DragMode == DragKind::Pitch) NoteOff(p, key);
        ShowGuide(false, guide_.x);
        if (!group_.empty() && state_.DragMode != DragKind::End) {
            if (ReleaseGroup(k)) ChainChanged();
            return;
        }
        // The note keeps its records, so the selection still names it.
        const bool updated = Guarded([&] {
            // Velocity, channel and track stay as stored, so a velocity drag's value written
            // earlier is kept.
            store_.UpdateNote(p, static_cast<int32_t>(start),
                              static_cast<int32_t>(std::clamp<int64_t>(end, 0, INT32_MAX)), key,
                              on.Data2, on.Status % 16, on.Track);
        });
        if (updated) ChainChanged();
        return;
    }
    // With the label lost nothing is written from it; only the step begun at the press is
    // committed.
    ShowGuide(false, guide_.x);
    history_.Commit(store_, view_.chain);
}

// The whole selection moves by what the dragged note moved, in time and in key, kept inside
// tick 0 and keys 0..127.
bool NoteEditor::ReleaseGroup(int k) {
    const NoteLabel& l = layout_.Label(k);
    const ChainEvent& pressed = store_.Event(dragged_);
    // Offsets are taken from the pressed note's stored start and key, not from its label's
    // starting position.
    int64_t dt = TickAtX(view_, l.left) - pressed.Ticks;
    int dk = KeyOfLabelTop(view_, l.top) - pressed.Data1;
    const std::vector<Pointer> notes = selection_.InChainOrder(store_, view_.chain);
    // Each note narrows the offsets: one selected note at tick 120 limits a move of -300 ticks to
    // -120, and one at key 125 limits a move of +5 to 127 - 125 = 2.
    for (Pointer p : notes) {
        const ChainEvent& e = store_.Event(p);
        dt = std::max<int64_t>(dt, -int64_t{e.Ticks});
        dk = std::clamp(dk, -int{e.Data1}, kHighestKey - e.Data1);
    }
    group_.clear();
    const bool done = Guarded([&] {
        for (Pointer p : notes) {
            const ChainEvent& e = store_.Event(p);
            const Pointer off = e.Partner;
            // A note-on whose partner is not live keeps a zero length.
            const int64_t end = store_.IsLiveEvent(off) ? store_.Event(off).Ticks : e.Ticks;
            // dt never takes a start below 0, and both times are capped to fit 32 bits.
            store_.UpdateNote(p, static_cast<int32_t>(std::min<int64_t>(e.Ticks + dt, INT32_MAX)),
                              static_cast<int32_t>(std::min<int64_t>(end + dt, INT32_MAX)),
                              e.Data1 + dk, e.Data2, e.Status % 16, e.Track);
        }
    });
    // The notes keep their records: the selection is what was moved.
    selection_.Clear();
    for (Pointer p : notes)
        selection_.Add(p);
    return done;
}

// --- Helpers ---

TwipsRect NoteEditor::RectOf(int k) const {
    const NoteLabel& l = layout_.Label(k);
    return {l.left, l.top, l.width, LabelHeight(view_)};
}

void NoteEditor::SetLabelRect(int k, int left, int top, int width) {
    NoteLabel& l = layout_.Label(k);
    // Both the old and the new rectangle are marked, so the label is erased where it was and drawn
    // where it is.
    dirty_.Add(RectOf(k));
    l.left = left;
    l.top = top;
    l.width = width;
    dirty_.Add(RectOf(k));
}

void NoteEditor::ShowGuide(bool visible, int x) {
    const int h = view_.gridHeight;
    // The guide is repainted as a strip kGuideWidth wide on each side of its x, over the grid's
    // full height.
    if (guide_.visible) dirty_.Add({guide_.x - kGuideWidth, 0, 2 * kGuideWidth, h});
    guide_ = {visible, x};
    if (visible) dirty_.Add({x - kGuideWidth, 0, 2 * kGuideWidth, h});
}

void NoteEditor::NoteOn(Pointer p, int key) {
    const ChainEvent& e = store_.Event(p);
    sender_.SendShort(PackShort(kNoteOn + e.Status % 16, key, e.Data2));
}

void NoteEditor::NoteOff(Pointer p, int key) {
    const ChainEvent& e = store_.Event(p);
    // The note-off also carries the note's velocity as its velocity byte.
    sender_.SendShort(PackShort(kNoteOff + e.Status % 16, key, e.Data2));
}

// Runs a change of the chain. One that fails half-way (the pool full, memory short) puts the
// chain back as it was at the last Begin, drops its undo steps to give the memory back and
// leaves the reason for the window to show.
bool NoteEditor::Guarded(const std::function<void()>& change) {
    try {
        change();
        return true;
    } catch (const std::exception& error) {
        const bool restored = history_.Abandon(store_, view_.chain);
        history_.Drop(view_.chain);
        failure_ = ChainHistory::AbandonedMessage(error.what(), restored);
        // The labels may show moves that were never written, so they are rebuilt from the restored
        // chain.
        layout_.FillNotes();
        dirty_.AddAll();
        return false;
    }
}

std::string NoteEditor::TakeFailure() {
    // The text is handed over once; the next call returns empty unless a new failure happened.
    return std::exchange(failure_, std::string());
}

void NoteEditor::ChainChanged() {
    // Marks the chain as changed, closes the history step begun before the edit, and redraws every
    // label from the chain.
    store_.Header(view_.chain).Changed = true;
    history_.Commit(store_, view_.chain);
    layout_.FillNotes();
    dirty_.AddAll();
}

}  // namespace elq::pianoroll
