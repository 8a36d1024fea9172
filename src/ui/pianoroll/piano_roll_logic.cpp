/*
 * Turns window events into changes of the roll's view, scroll bars, selection and chain. Time
 * scrolls in units of scroll_time_scale_ ticks (the chain's division), zoom steps through fixed
 * tables, and each change to what is drawn ends in FillNotes, which rebuilds the layout and marks
 * the whole grid for repainting. Edits of the selection run through EditSelection, which brackets
 * them as one undo step; the velocity lane brackets its drag between LanePress and LaneRelease
 * instead. Activate must come before scrolling or editing, since it loads the view on first use.
 */
#include "ui/pianoroll/piano_roll_logic.h"

#include <algorithm>
#include <climits>

#include "base/numbers.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "midi/midi_sender.h"
#include "midi/short_message.h"

namespace elq::pianoroll {

namespace {

// The lowest key shown when a chain is first loaded or has no kept place.
constexpr int kStartLowestPitch = 36;
constexpr int64_t kMaxTicksOffset = INT32_MAX / 2;  // far beyond any chain, safe from overflow
// Twips per tick, from a whole song in view to single ticks apart.
constexpr double kTimeScales[] = {0.0625, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32};
// Row heights in twips that KeysLarger and KeysSmaller step through.
constexpr int kRowHeights[] = {60, 75, 90, 105, 135, 180, 240};
// Status bytes to which the selected channel is added in KeyDown and KeyUp.
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

// Moves value to the next table entry above it (up) or below it (down), so a value between entries
// lands on one; false when none lies beyond, leaving value unchanged. With kTimeScales, 4 goes up
// to 8, 3 goes up to 4, and 32 going up returns false.
template <typename T, size_t N>
bool StepTo(T& value, const T (&steps)[N], bool up) {
    if (up) {
        for (const T& s : steps) {
            if (s > value) {
                value = s;
                return true;
            }
        }
    } else {
        // Counts i down from N-1 to 0; testing i-- > 0 keeps the unsigned index from wrapping
        // below zero.
        for (size_t i = N; i-- > 0;) {
            if (steps[i] < value) {
                value = steps[i];
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// layout_ and editor_ take references to view_, dirty_ and selection_, which are declared before
// them and so are built first.
PianoRollLogic::PianoRollLogic(ChainStore& store, MidiSender& sender, ChainHistory& history)
    : store_(store),
      sender_(sender),
      history_(history),
      layout_(store, view_),
      editor_(store, sender, history, view_, layout_, dirty_, selection_) {}

// Runs once, from the first Activate: resets zoom, offset, lowest key and the editor's state, then
// sizes both scroll bars before choosing the track.
void PianoRollLogic::Load() {
    loaded_ = true;
    view_.nTicksOffset = 0;
    view_.nTimeScale = kBaseTimeScale;
    // A division below 1 (a damaged file) would make every scroll step zero ticks.
    scroll_time_scale_ = std::max<int>(1, store_.Header(view_.chain).Division);
    view_.LowestPitch = kStartLowestPitch;
    editor_.State() = EditState{};
    FitPitchScroll();
    SetLargeScrollChange();
    scroll_.timeValue = 0;
    SelectFirstNoteTrack();
}

// A format-1 file keeps its tempo in track 1 and its notes after it: the roll starts on the
// lowest track that holds notes, on the channel of its first note, unless the selected track
// and channel hold notes themselves.
void PianoRollLogic::SelectFirstNoteTrack() {
    // A chain without data keeps the current track and channel.
    if (!ChainStore::IsDataChain(view_.chain)) return;
    int track = 0;
    int channel = 0;
    for (Pointer p = store_.First(view_.chain); ChainStore::IsEventPointer(p);
         p = store_.Event(p).Next) {
        if (!store_.IsNoteOn(p)) continue;
        const ChainEvent& e = store_.Event(p);
        // Any note-on on the chosen track and channel keeps the choice as it stands.
        if (e.Track == view_.SelectedTrack && e.Status % 16 == view_.SelectedChannel) return;
        // Only a strictly lower track replaces the best, so the channel is that of the track's
        // first note-on: note-ons on track 3 channel 2, then track 2 channel 5, then track 2
        // channel 0 give track 2 channel 5.
        if (track == 0 || e.Track < track) {
            track = e.Track;
            channel = e.Status % 16;
        }
    }
    // Track 0 still means no note-on was found.
    if (track == 0) return;
    view_.SelectedTrack = track;
    view_.SelectedChannel = channel;
}

void PianoRollLogic::KeepPlace() {
    // Stores the view under the chain's file name, so RestorePlace can tell whether the chain
    // still holds the same file.
    places_.Keep(view_.chain,
                 {view_.nTicksOffset, view_.nTimeScale, view_.LowestPitch, view_.rowHeight,
                  scroll_time_scale_, scroll_.timeMaximum, store_.Header(view_.chain).FileName});
}

// A chain opened for the first time, or holding another file, starts at its beginning.
void PianoRollLogic::RestorePlace(int chain) {
    const std::string& file = store_.Header(chain).FileName;
    const ViewPlace place =
        places_.Find(chain, file)
            .value_or(ViewPlace{0, kBaseTimeScale, kStartLowestPitch, kRowHeight,
                                std::max<int>(1, store_.Header(chain).Division), 0, file});
    view_.chain = chain;
    view_.nTicksOffset = place.nTicksOffset;
    view_.nTimeScale = place.nTimeScale;
    view_.LowestPitch = place.LowestPitch;
    view_.rowHeight = place.rowHeight;
    scroll_time_scale_ = place.scrollTimeScale;
    scroll_.timeMaximum = place.timeMaximum;
    // The kept lowest key may not fit the current grid, so it is clamped again.
    FitPitchScroll();
    SetLargeScrollChange();
}

void PianoRollLogic::FitPitchScroll() {
    // The pitch bar runs downwards: its value is LastScrollPitch minus the lowest key, so the
    // highest possible lowest key gives value 0.
    view_.LowestPitch = std::clamp(view_.LowestPitch, 0, LastScrollPitch(view_));
    scroll_.pitchValue = LastScrollPitch(view_) - view_.LowestPitch;
}

void PianoRollLogic::Activate(int chain) {
    // Leaving another chain keeps its place and drops the selection, whose pointers name the old
    // chain's notes.
    if (loaded_ && chain != view_.chain) {
        KeepPlace();
        RestorePlace(chain);
        selection_.Clear();
    }
    view_.chain = chain;
    if (!loaded_) Load();
    // Drops pointers that are no longer note-ons of this chain, whatever changed them since the
    // last call.
    selection_.Prune(store_, chain);
    playhead_ = -1;
    // The maximum reaches two grid widths, the chain's last event and the current position,
    // whichever lies furthest.
    const int64_t last =
        ChainStore::IsDataChain(chain) && ChainStore::IsEventPointer(store_.Last(chain))
            ? store_.Event(store_.Last(chain)).Ticks
            : 0;
    // In scroll units: a grid 9600 twips wide at scale 4 with 480 ticks per unit gives two grid
    // widths of 10 units, and a last event at tick 48000 gives 100, so the maximum is 100.
    const int64_t maximum = std::max<int64_t>(
        {TwoGridWidths(), last / scroll_time_scale_, view_.nTicksOffset / scroll_time_scale_});
    scroll_.timeMaximum = static_cast<int>(std::min<int64_t>(maximum, INT_MAX));
    // Rounds half to even: offset 1200 at 480 ticks per unit is 2.5 and becomes 2.
    scroll_.timeValue = static_cast<int>(
        RoundHalfEven(static_cast<double>(view_.nTicksOffset) / scroll_time_scale_));
    FillNotes();
}

int PianoRollLogic::TwoGridWidths() const {
    // Grid twips divided by twips per tick give ticks, and dividing again by ticks per scroll unit
    // gives units.
    return static_cast<int>(
        DivideRounded(2.0 * view_.gridWidth, view_.nTimeScale * scroll_time_scale_));
}

void PianoRollLogic::SetLargeScrollChange() {
    // A page is one grid width in scroll units, at least 1 so a page click always moves: 9600
    // twips at scale 4 and 480 ticks per unit is 5.
    const int64_t page = DivideRounded(view_.gridWidth, view_.nTimeScale * scroll_time_scale_);
    scroll_.timePageStep = static_cast<int>(std::max<int64_t>(1, page));
}

void PianoRollLogic::ScrollPitchTo(int value) {
    // Clamps to the bar's range, then turns the inverted bar value back into the lowest key.
    scroll_.pitchValue = std::clamp(value, 0, LastScrollPitch(view_));
    view_.LowestPitch = LastScrollPitch(view_) - scroll_.pitchValue;
    FillNotes();
}

void PianoRollLogic::SetTicksOffset(int64_t value) {
    // Clamping into 0..kMaxTicksOffset keeps the offset inside int32_t before the cast.
    view_.nTicksOffset = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxTicksOffset));
}

void PianoRollLogic::ScrollTimeTo(int value) {
    // The furthest scroll value whose offset stays within kMaxTicksOffset.
    const int largest = static_cast<int>(kMaxTicksOffset / scroll_time_scale_);
    scroll_.timeValue = std::clamp(value, 0, largest);
    // Reaching the end of the bar lengthens it by two grid widths, so scrolling right never runs
    // out: value 100 with maximum 100 and two widths of 10 sets the maximum to 110.
    if (scroll_.timeValue >= scroll_.timeMaximum) {
        scroll_.timeMaximum = std::min(scroll_.timeValue + TwoGridWidths(), largest);
    }
    // Widened to 64 bits before multiplying, so the product cannot overflow int.
    SetTicksOffset(int64_t{scroll_.timeValue} * scroll_time_scale_);
    FillNotes();
}

bool PianoRollLogic::Larger() {
    if (view_.playing) return false;
    StepTo(view_.nTimeScale, kTimeScales, true);
    SetLargeScrollChange();
    FillNotes();
    return true;
}

bool PianoRollLogic::Smaller() {
    if (view_.playing) return false;
    StepTo(view_.nTimeScale, kTimeScales, false);
    SetLargeScrollChange();
    FillNotes();
    return true;
}

bool PianoRollLogic::ZoomAround(double x, bool larger) {
    if (view_.playing) return false;
    const double before = view_.nTimeScale;
    // The tick under x is taken before the zoom changes the scale.
    const int64_t pointed = TickAtX(view_, x);
    if (larger ? !Larger() : !Smaller()) return false;
    // Larger and Smaller return true even at the table's end, so only the unchanged scale shows
    // that nothing happened.
    if (view_.nTimeScale == before) return false;
    // The new offset puts the pointed tick back under x: tick 2000 under x 960 after zooming to
    // scale 8 wants offset 2000 - 120 = 1880 ticks, 3.92 units, rounded to 4, so it holds to
    // within half a scroll unit.
    const double wanted = static_cast<double>(pointed) - x / view_.nTimeScale;
    const int value =
        static_cast<int>(std::clamp<int64_t>(Rounded(wanted / scroll_time_scale_), 0, INT_MAX));
    scroll_.timeMaximum = std::max(scroll_.timeMaximum, value);
    ScrollTimeTo(value);
    return true;
}

bool PianoRollLogic::KeysLarger() {
    // False at the table's end; the lowest key is refitted because LastScrollPitch is computed
    // from the view, whose row height just changed.
    if (!StepTo(view_.rowHeight, kRowHeights, true)) return false;
    FitPitchScroll();
    FillNotes();
    return true;
}

bool PianoRollLogic::KeysSmaller() {
    if (!StepTo(view_.rowHeight, kRowHeights, false)) return false;
    FitPitchScroll();
    FillNotes();
    return true;
}

void PianoRollLogic::SetGridSize(int width, int height) {
    // The grid stays at least two edge margins wide and two rows high; before the first Load there
    // is no layout to fill.
    view_.gridWidth = std::max(width, kEdgeMargin * 2);
    view_.gridHeight = std::max(height, view_.rowHeight * 2);
    FitPitchScroll();
    SetLargeScrollChange();
    if (loaded_) FillNotes();
}

// The main window sets the selection at start-up, before the roll was ever shown: nothing to
// draw then.
void PianoRollLogic::SelectTrack(int track) {
    view_.SelectedTrack = track;
    if (loaded_) FillNotes();
}

void PianoRollLogic::SelectChannel(int channel) {
    view_.SelectedChannel = channel;
    if (loaded_) FillNotes();
}

void PianoRollLogic::SetPlaying(bool playing) {
    view_.playing = playing;
    // A new play or stop starts with no stop asked, so PlayPressed follows view_.playing.
    stop_asked_ = false;
}

void PianoRollLogic::FillNotes() {
    // Rebuilds the labels from the view, then marks the whole grid for repainting.
    layout_.FillNotes();
    dirty_.AddAll();
}

void PianoRollLogic::DisplayTime(int64_t ticks) {
    editor_.Fields().time = BarText(store_, view_, ticks);
}

void PianoRollLogic::PlaybackStarting() {
    MouseFields& f = editor_.Fields();
    f.time.clear();
    f.pitch.clear();
    f.velocity.clear();
}

bool PianoRollLogic::Undo() {
    // Refused while playing or while a mouse drag is under way, as every edit is.
    if (view_.playing || editor_.State().MouseIsDown) return false;
    return Step(history_.Undo(store_, view_.chain), "undo");
}

bool PianoRollLogic::Redo() {
    if (view_.playing || editor_.State().MouseIsDown) return false;
    return Step(history_.Redo(store_, view_.chain), "redo");
}

// Undone and redone notes come back as new records, so the selection no longer names them.
bool PianoRollLogic::Step(const Result<bool>& moved, const char* what) {
    // A failed step leaves its message with the editor for TakeFailure.
    if (!moved.ok()) {
        editor_.ReportFailure(std::string("The ") + what + " could not be made: " +
                              moved.status().message() + ". The chain is as it was before it.");
        return false;
    }
    // A false value means nothing was left to undo or redo.
    if (!moved.value()) return false;
    selection_.Clear();
    FillNotes();
    return true;
}

bool PianoRollLogic::EditSelection(const std::function<void()>& change) {
    // Begin before the change and Commit after it make the whole change one undo step.
    if (view_.playing || editor_.State().MouseIsDown) return false;
    history_.Begin(store_, view_.chain);
    // Guarded runs the change; when it fails, no step is committed and the selection is emptied.
    if (!editor_.Guarded(change)) {
        selection_.Clear();
        return false;
    }
    store_.Header(view_.chain).Changed = true;
    history_.Commit(store_, view_.chain);
    // Prune drops notes the change removed, such as deleted ones, while notes that keep their
    // records stay selected.
    selection_.Prune(store_, view_.chain);
    FillNotes();
    return true;
}

bool PianoRollLogic::SelectAllNotes() {
    selection_.SelectAll(store_, view_.chain, view_.SelectedChannel, view_.SelectedTrack);
    // The chain does not change, so the grid is only marked for repainting and the layout is not
    // rebuilt.
    dirty_.AddAll();
    return true;
}

bool PianoRollLogic::DeleteSelection() {
    if (selection_.Empty()) return false;
    // Taken in chain order before the selection is emptied, so nothing selected names a removed
    // record.
    const std::vector<Pointer> notes = selection_.InChainOrder(store_, view_.chain);
    selection_.Clear();
    return EditSelection([&] {
        for (Pointer p : notes) {
            Pointer q = p;
            // A pointer that is no longer live when reached is skipped.
            if (store_.IsLiveEvent(q)) store_.RemoveEvent(q, true, true);
        }
    });
}

bool PianoRollLogic::CopySelection() {
    if (selection_.Empty()) return false;
    clipboard_.Copy(store_, selection_.InChainOrder(store_, view_.chain));
    return true;
}

bool PianoRollLogic::CutSelection() {
    // Deletes only when the copy succeeded; both fail on an empty selection.
    return CopySelection() && DeleteSelection();
}

bool PianoRollLogic::Paste(int64_t ticks) {
    if (clipboard_.Empty() || !ChainStore::IsDataChain(view_.chain)) return false;
    std::vector<Pointer> made;
    // Clamped to the int32_t range of event times.
    const auto at = static_cast<int32_t>(std::clamp<int64_t>(ticks, 0, INT32_MAX));
    if (!EditSelection([&] { made = clipboard_.Paste(store_, view_.chain, at); })) return false;
    selection_.Clear();
    // Only pasted note-ons join the selection; other pasted events are left out.
    for (Pointer p : made) {
        if (store_.IsNoteOn(p)) selection_.Add(p);
    }
    // EditSelection already marked the grid for the old selection; it is marked again for the new
    // one.
    dirty_.AddAll();
    return true;
}

bool PianoRollLogic::QuantizeSelection(const QuantizeOptions& options) {
    if (selection_.Empty()) return false;
    const std::vector<Pointer> notes = selection_.InChainOrder(store_, view_.chain);
    // The grid follows the editor's snap setting at the moment of the call.
    const SnapGrid grid(store_, view_.chain, editor_.State().snap);
    // The notes keep their records: the selection stays as it is.
    return EditSelection([&] { QuantizeNotes(store_, notes, grid, options); });
}

bool PianoRollLogic::MoveSelection(int snaps, int keys) {
    if (selection_.Empty()) return false;
    const std::vector<Pointer> notes = selection_.InChainOrder(store_, view_.chain);
    const SnapGrid grid(store_, view_.chain, editor_.State().snap);
    // Both shifts are narrowed so no note starts before tick 0 and no key leaves 0..kHighestKey:
    // with snaps -2 and a step of 480, dt is -960, but a note at tick 240 limits it to -240; with
    // keys -5, a note on key 2 limits dk to -2.
    int64_t dt = snaps * grid.Step();
    int dk = keys;
    for (Pointer p : notes) {
        const ChainEvent& e = store_.Event(p);
        dt = std::max<int64_t>(dt, -int64_t{e.Ticks});
        dk = std::clamp(dk, -int{e.Data1}, kHighestKey - e.Data1);
    }
    // Nothing to move once both shifts have narrowed to zero.
    if (dt == 0 && dk == 0) return false;
    // The notes keep their records: the selection stays as it is.
    return EditSelection([&] {
        for (Pointer p : notes) {
            // A copy keeps the old values while UpdateNote changes the note.
            const ChainEvent e = store_.Event(p);
            const Pointer off = e.Partner;
            // A note whose partner is not live is treated as ending at its start.
            const int64_t end = store_.IsLiveEvent(off) ? store_.Event(off).Ticks : e.Ticks;
            // Times are capped at INT32_MAX; velocity, channel and track stay as they were.
            store_.UpdateNote(p, static_cast<int32_t>(std::min<int64_t>(e.Ticks + dt, INT32_MAX)),
                              static_cast<int32_t>(std::min<int64_t>(end + dt, INT32_MAX)),
                              e.Data1 + dk, e.Data2, e.Status % 16, e.Track);
        }
    });
}

int64_t PianoRollLogic::PasteTime() const {
    const SnapGrid grid(store_, view_.chain, editor_.State().snap);
    // Over the grid the mouse decides; otherwise the playhead, or the view's left edge while
    // playhead_ is -1. Each is floored to the snap grid.
    if (editor_.MouseOnGrid()) return grid.Floor(TickAtX(view_, editor_.MouseX()));
    return grid.Floor(playhead_ >= 0 ? playhead_ : view_.nTicksOffset);
}

bool PianoRollLogic::LanePress(double x, double y, int height) {
    if (view_.playing || editor_.State().MouseIsDown) return false;
    const Pointer on = VelocityLane::NoteAt(layout_.Labels(), x);
    if (on == kNoPointer) return false;
    std::vector<Pointer> targets{on};
    // Pressing a selected note's bar drags every selected note; an unselected one is dragged
    // alone.
    if (selection_.Contains(on)) targets = selection_.InChainOrder(store_, view_.chain);
    // The undo step opened here is committed in LaneRelease, so the whole drag undoes at once.
    history_.Begin(store_, view_.chain);
    lane_.Begin(store_, on, targets);
    // The press itself sets the first velocity.
    LaneDrag(y, height);
    return true;
}

bool PianoRollLogic::LaneDrag(double y, int height) {
    if (!lane_.Active()) return false;
    const int v = VelocityAtY(height, y);
    if (!lane_.DragTo(store_, v)) return false;
    // The dragged velocity becomes the one for new notes and for keys sounded by KeyDown.
    editor_.State().NewNoteVelocity = v;
    editor_.Fields().velocity = std::to_string(v);
    dirty_.AddAll();
    return true;
}

void PianoRollLogic::LaneRelease() {
    if (!lane_.Active()) return;
    lane_.End();
    store_.Header(view_.chain).Changed = true;
    history_.Commit(store_, view_.chain);
}

bool PianoRollLogic::FollowPlayhead(int64_t ticks) {
    constexpr int kPlayheadMargin = 45;
    const int h = view_.gridHeight;
    if (playhead_ >= 0) {
        // A strip of 2 x 45 twips around the old playhead, and then around the new one, is marked
        // so both get repainted.
        dirty_.Add({static_cast<int>(XOfTick(view_, playhead_)) - kPlayheadMargin, 0,
                    2 * kPlayheadMargin, h});
    }
    playhead_ = ticks;
    const double x = XOfTick(view_, ticks);
    dirty_.Add({static_cast<int>(x) - kPlayheadMargin, 0, 2 * kPlayheadMargin, h});
    // Inside the grid the view stays; outside, ticks is floored to a scroll unit and put at the
    // left edge: tick 10000 at 480 ticks per unit gives value 20, offset 9600.
    if (x >= 0 && x < view_.gridWidth) return false;
    const int value =
        static_cast<int>(std::clamp<int64_t>(ticks / std::max(1, scroll_time_scale_), 0, INT_MAX));
    ScrollTimeTo(value);
    return true;
}

void PianoRollLogic::KeyDown(int key) {
    // Ending any sounding key first means at most one key sounds, and an out-of-range key still
    // silences the last one.
    KeyUp();
    if (key < 0 || key > kHighestKey) return;
    sounding_key_ = key;
    // Note-on on the selected channel, with the velocity new notes get.
    sender_.SendShort(
        PackShort(kNoteOn + view_.SelectedChannel, key, editor_.State().NewNoteVelocity));
}

void PianoRollLogic::KeyUp() {
    // sounding_key_ of -1 means no key is sounding.
    if (sounding_key_ < 0) return;
    // Note-off with velocity 0.
    sender_.SendShort(PackShort(kNoteOff + view_.SelectedChannel, sounding_key_, 0));
    sounding_key_ = -1;
}

}  // namespace elq::pianoroll
