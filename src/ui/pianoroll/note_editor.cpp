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
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

TwipsRect RectOf(const NoteLabel& l) {
    return {l.left, l.top, l.width, kLabelHeight};
}

}  // namespace

NoteEditor::NoteEditor(ChainStore& store, MidiSender& sender, ChainHistory& history,
                       const RollView& view, NoteLayout& layout, DirtyRegion& dirty)
    : store_(store),
      sender_(sender),
      history_(history),
      view_(view),
      layout_(layout),
      dirty_(dirty) {}

std::string NoteEditor::Bar(int64_t ticks) {
    return BarText(store_, view_, ticks);
}

void NoteEditor::Press(double x, double y, bool /*left*/) {
    if (view_.playing) return;
    const int k = layout_.LabelAt(x, y);
    if (k == 0) {
        capture_ = Capture::Grid;
        PressGrid(x, y);
        return;
    }
    const NoteLabel& l = layout_.Label(k);
    PressNote(k, x - l.left, y - l.top);
}

void NoteEditor::Move(double x, double y, bool leftHeld) {
    if (view_.playing) return;
    switch (capture_) {
        case Capture::Note:
            if (!dragging_) {
                dragging_ = std::abs(x - press_x_) >= kDragDistance ||
                            std::abs(y - press_y_) >= kDragDistance;
                if (!dragging_) return;
            }
            if (layout_.IsShown(state_.DraggedNote)) {
                const NoteLabel& l = layout_.Label(state_.DraggedNote);
                MoveOverNote(state_.DraggedNote, x - l.left, y - l.top, leftHeld);
            }
            return;
        case Capture::Grid:
            MoveGrid(x, y);
            return;
        case Capture::Ignore:
            return;
        case Capture::None:
            break;
    }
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
    capture_ = Capture::None;
    if (capture == Capture::Note && state_.MouseIsDown) {
        ReleaseNote(state_.DraggedNote);
        return;
    }
    state_.MouseIsDown = false;
}

void NoteEditor::Cancel() {
    if (capture_ == Capture::Note && state_.MouseIsDown) {
        if (state_.DragMode == DragKind::Pitch && layout_.IsShown(state_.DraggedNote))
            NoteOff(dragged_, KeyOfLabelTop(view_, layout_.Label(state_.DraggedNote).top));
        ShowGuide(false, guide_.x);
        history_.Commit(store_, view_.chain);
        layout_.FillNotes();
        dirty_.AddAll();
    }
    capture_ = Capture::None;
    state_.MouseIsDown = false;
    state_.InsertHeld = false;
    state_.DeleteHeld = false;
}

// --- The grid ---

void NoteEditor::PressGrid(double x, double y) {
    state_.MouseIsDown = true;
    if (!state_.InsertHeld) return;
    const int64_t t = QuantumTime(TickAtX(view_, x), state_.Quantum);
    const int64_t end = std::min<int64_t>(t + state_.NewNoteLength, INT32_MAX);
    history_.Begin(store_, view_.chain);
    const bool added = Guarded([&] {
        store_.AddNote(view_.chain, view_.SelectedChannel, static_cast<int32_t>(t),
                       static_cast<int32_t>(end), KeyAtY(view_, y), state_.NewNoteVelocity,
                       view_.SelectedTrack);
    });
    if (added) ChainChanged();
}

void NoteEditor::MoveGrid(double x, double y) {
    if (Rounded(y) == 0) return;
    fields_.time = Bar(QuantumTime(TickAtX(view_, x), state_.Quantum));
    fields_.pitch = PitchText(KeyAtY(view_, y));
    fields_.velocity.clear();
    fields_.channel.clear();
    fields_.track.clear();
    shape_ = PointerShape::Normal;
}

// --- Pressing a note ---

DragKind NoteEditor::ZoneAt(int k, double x) const {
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
    state_.DragMode = ZoneAt(k, x);
    if (state_.DragMode == DragKind::End) {
        ShowGuide(true, l.left + l.width);
    } else if (state_.DragMode == DragKind::Start) {
        ShowGuide(true, l.left);
    } else {
        NoteOn(p, store_.Event(p).Data1);
    }
    history_.Begin(store_, view_.chain);
    capture_ = Capture::Note;
    dragged_ = p;
    state_.MouseIsDown = true;
    state_.DraggedNote = k;
    state_.DragStartVelocity = store_.Event(p).Data2;
    // The note changes only once the mouse has really moved: a plain click leaves it as it is.
    press_x_ = l.left + x;
    press_y_ = l.top + y;
    dragging_ = false;
    ShowNoteFields(k);
}

void NoteEditor::DeleteNote(Pointer p) {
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
        shape_ = ZoneAt(k, x) == DragKind::Pitch ? PointerShape::UpDown : PointerShape::LeftRight;
    }
    fields_.time = Bar(QuantumTime(TickAtX(view_, layout_.Label(k).left + x), state_.Quantum));
}

void NoteEditor::ShowNoteFields(int k) {
    const NoteLabel& l = layout_.Label(k);
    fields_.pitch = PitchText(KeyOfLabelRow(view_, l.top));
    if (l.tag < 1) return;
    const ChainEvent& e = store_.Event(l.tag);
    fields_.velocity = std::to_string(e.Data2);
    fields_.channel = std::to_string(e.Status % 16 + 1);
    fields_.track = std::to_string(e.Track);
}

// Snapping counts from the grid's left edge.
void NoteEditor::DragStart(int k, double x) {
    NoteLabel& l = layout_.Label(k);
    const int64_t a = std::clamp<int64_t>(Rounded(l.left + x), 0, kGridWidth - kEdgeMargin);
    const int64_t q =
        QuantumTime(Rounded(static_cast<double>(a) / view_.nTimeScale), state_.Quantum);
    const int left = static_cast<int>(q * view_.nTimeScale);
    if (left != l.left) {
        SetLabelRect(k, left, l.top, l.width);
        fields_.time = Bar(TickAtX(view_, l.left));
    }
    ShowGuide(true, l.left);
}

void NoteEditor::DragEnd(int k, double x) {
    NoteLabel& l = layout_.Label(k);
    const int scale = view_.nTimeScale;
    int64_t a = Rounded(x);
    if (a < kShortestEnd) {
        a = kShortestEnd;
    } else if (l.left + a > kGridWidth - kEdgeMargin) {
        a = kGridWidth - kEdgeMargin - l.left;
    }
    int64_t e = QuantumTime(Rounded(static_cast<double>(l.left + a) / scale), state_.Quantum);
    // Snapping may fall on or before a start that lies between two steps: the end then takes
    // the first step after the start, so that the note keeps a length.
    if (e * scale <= l.left) {
        const double start = static_cast<double>(l.left) / scale;
        e = static_cast<int64_t>(std::floor(start / state_.Quantum) + 1) * state_.Quantum;
    }
    const int width = static_cast<int>(e * scale - l.left);
    state_.NewNoteLength = static_cast<int32_t>(std::max<int64_t>(
        state_.Quantum, QuantumTime(Rounded(static_cast<double>(width) / scale), state_.Quantum)));
    SetLabelRect(k, l.left, l.top, width);
    fields_.time = Bar(TickAtX(view_, l.left + width));
    ShowGuide(true, l.left + width);
}

void NoteEditor::DragPitch(int k, double x, double y) {
    NoteLabel& l = layout_.Label(k);
    const int oldKey = KeyOfLabelTop(view_, l.top);
    int top = l.top;
    if (y < 0) {
        top = l.top - kRowHeight + static_cast<int>(DivideRounded(y, kRowHeight)) * kRowHeight;
    } else if (y > kLabelHeight) {
        top = l.top + kRowHeight +
              static_cast<int>(DivideRounded(y - kRowHeight, kRowHeight)) * kRowHeight;
    }
    if (top >= kTopLimit && top < kGridHeight - kBottomGap) SetLabelRect(k, l.left, top, l.width);
    const int newKey = KeyOfLabelTop(view_, l.top);
    if (newKey != oldKey) {
        NoteOff(dragged_, oldKey);
        NoteOn(dragged_, newKey);
    }
    fields_.time = Bar(TickAtX(view_, l.left + x));
}

void NoteEditor::DragVelocity(int k, double x, double y) {
    const int v = static_cast<int>(
        std::clamp<int64_t>(state_.DragStartVelocity - DivideRounded(y, kVelocityStep), 1, 127));
    store_.Event(dragged_).Data2 = static_cast<int16_t>(v);
    fields_.velocity = std::to_string(v);
    state_.NewNoteVelocity = v;
    fields_.time = Bar(TickAtX(view_, layout_.Label(k).left + x));
}

// --- Releasing a note ---

void NoteEditor::ReleaseNote(int k) {
    state_.MouseIsDown = false;
    const Pointer p = dragged_;
    if (!dragging_) {
        if (state_.DragMode == DragKind::Pitch && store_.IsLiveEvent(p))
            NoteOff(p, store_.Event(p).Data1);
        ShowGuide(false, guide_.x);
        history_.Commit(store_, view_.chain);
        return;
    }
    const bool shown = layout_.IsShown(k) && layout_.Label(k).tag == p && store_.IsLiveEvent(p);
    if (shown) {
        const NoteLabel& l = layout_.Label(k);
        const ChainEvent& on = store_.Event(p);
        const int64_t start = TickAtX(view_, l.left);
        const int64_t end = TickAtX(view_, l.left + l.width);
        const int key = KeyOfLabelTop(view_, l.top);
        if (state_.DragMode == DragKind::Pitch) NoteOff(p, key);
        ShowGuide(false, guide_.x);
        const bool updated = Guarded([&] {
            store_.UpdateNote(p, static_cast<int32_t>(start),
                              static_cast<int32_t>(std::clamp<int64_t>(end, 0, INT32_MAX)), key,
                              on.Data2, on.Status % 16, on.Track);
        });
        if (updated) ChainChanged();
        return;
    }
    ShowGuide(false, guide_.x);
    history_.Commit(store_, view_.chain);
}

// --- Helpers ---

void NoteEditor::SetLabelRect(int k, int left, int top, int width) {
    NoteLabel& l = layout_.Label(k);
    dirty_.Add(RectOf(l));
    l.left = left;
    l.top = top;
    l.width = width;
    dirty_.Add(RectOf(l));
}

void NoteEditor::ShowGuide(bool visible, int x) {
    if (guide_.visible) dirty_.Add({guide_.x - kGuideWidth, 0, 2 * kGuideWidth, kGridHeight});
    guide_ = {visible, x};
    if (visible) dirty_.Add({x - kGuideWidth, 0, 2 * kGuideWidth, kGridHeight});
}

void NoteEditor::NoteOn(Pointer p, int key) {
    const ChainEvent& e = store_.Event(p);
    sender_.SendShort(PackShort(kNoteOn + e.Status % 16, key, e.Data2));
}

void NoteEditor::NoteOff(Pointer p, int key) {
    const ChainEvent& e = store_.Event(p);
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
        try {
            history_.Commit(store_, view_.chain);
            history_.Undo(store_, view_.chain);
        } catch (const std::exception&) {
            // The chain keeps what the store's operations left, which is a sound chain.
        }
        history_.Drop(view_.chain);
        failure_ = std::string("The edit could not be made: ") + error.what() +
                   ". The chain is as it was before it.";
        layout_.FillNotes();
        dirty_.AddAll();
        return false;
    }
}

std::string NoteEditor::TakeFailure() {
    return std::exchange(failure_, std::string());
}

void NoteEditor::ChainChanged() {
    store_.Header(view_.chain).Changed = true;
    history_.Commit(store_, view_.chain);
    layout_.FillNotes();
    dirty_.AddAll();
}

}  // namespace elq::pianoroll
