// Everything the piano roll window does apart from drawing: the view (scroll position, zoom,
// lowest key, selected track and channel), its scroll bars, the note layout and the mouse
// editing, for one chain at a time. The window forwards its events here and paints what the
// layout holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "chains/event_clipboard.h"
#include "ui/pianoroll/note_editor.h"
#include "ui/pianoroll/note_layout.h"
#include "ui/pianoroll/note_selection.h"
#include "ui/pianoroll/quantize.h"
#include "ui/pianoroll/roll_geometry.h"
#include "ui/pianoroll/velocity_lane.h"
#include "ui/pianoroll/view_places.h"

namespace elq {
class ChainHistory;
class ChainStore;
class MidiSender;
}  // namespace elq

namespace elq::pianoroll {

// The scroll bars as the logic wants them.
struct ScrollState {
    int timeValue = 0;
    int timeMaximum = 0;
    int timePageStep = 1;
    int pitchValue = kLastScrollPitch - 36;
};

class PianoRollLogic {
  public:
    static constexpr int kBaseTimeScale = 4;

    PianoRollLogic(ChainStore& store, MidiSender& sender, ChainHistory& history);

    // Each showing of the window for chain: the first one sets every value to its start; each
    // fits the time scroll bar to the chain and draws it.
    void Activate(int chain);
    bool Loaded() const { return loaded_; }

    // ScrollPitch and ScrollTime moved (the window stops playback first).
    void ScrollPitchTo(int value);
    void ScrollTimeTo(int value);
    // The zoom buttons; false (nothing done) while a chain plays.
    bool Larger();
    bool Smaller();
    // The vertical zoom: taller or lower rows; false when nothing changed.
    bool KeysLarger();
    bool KeysSmaller();
    // The grid took a new size (twips).
    void SetGridSize(int width, int height);
    // Zooms so that the time under x stays under it; false when nothing changed.
    bool ZoomAround(double x, bool larger);
    void SelectTrack(int track);      // 1..127
    void SelectChannel(int channel);  // 0..15
    void SetPlaying(bool playing);
    // Play was pressed and neither Stop nor the chain's end came yet: the button offers Stop.
    bool PlayPressed() const { return view_.playing && !stop_asked_; }
    // Stop was pressed; playing goes on until the player has stopped.
    void AskStop() { stop_asked_ = true; }

    void FillNotes();
    // The playing time in the time field.
    void DisplayTime(int64_t ticks);
    // Playback starts: the time, pitch and velocity fields empty.
    void PlaybackStarting();
    // A played event recolours its note: the label's number, or 0.
    int LightNote(Pointer p) { return layout_.LightNote(p); }

    // Undo and redo of the chain's edits; false when there was nothing to do, a chain plays or
    // the step did not fit (the editor then has the failure to show).
    bool Undo();
    bool Redo();

    // Editing the selection; each edit is one undo step. False when nothing was done.
    bool SelectAllNotes();
    bool DeleteSelection();
    bool CopySelection();
    bool CutSelection();
    // Pastes the clipboard with its first event at ticks; the pasted notes become the selection.
    bool Paste(int64_t ticks);
    bool QuantizeSelection(const QuantizeOptions& options);
    // Moves the selected notes by snaps steps of the snap grid and by keys semitones, kept
    // inside tick 0 and keys 0..127.
    bool MoveSelection(int snaps, int keys);
    // Where a paste goes: the time under the mouse when it is over the grid, else the playback
    // position (the grid's left edge when nothing played), snapped.
    int64_t PasteTime() const;

    // Playback reached ticks: the playhead moves there, and the view turns a page when it
    // leaves the grid. True when the view moved.
    bool FollowPlayhead(int64_t ticks);
    int64_t Playhead() const { return playhead_; }
    // The velocity lane: a press on a bar (x in grid twips, y from the lane's top in a lane of
    // height twips) starts a drag; false when no bar lies there.
    bool LanePress(double x, double y, int height);
    bool LaneDrag(double y, int height);
    void LaneRelease();
    bool LaneActive() const { return lane_.Active(); }
    // Sounds a key of the keyboard beside the grid, and ends it.
    void KeyDown(int key);
    void KeyUp();
    RollView& View() { return view_; }
    const RollView& View() const { return view_; }
    int nScrollTimeScale() const { return scroll_time_scale_; }
    const ScrollState& Scroll() const { return scroll_; }
    NoteLayout& Layout() { return layout_; }
    const NoteLayout& Layout() const { return layout_; }
    NoteEditor& Editor() { return editor_; }
    const NoteEditor& Editor() const { return editor_; }
    DirtyRegion& Dirty() { return dirty_; }
    const ChainStore& Store() const { return store_; }
    NoteSelection& Selection() { return selection_; }
    const NoteSelection& Selection() const { return selection_; }
    EventClipboard& Clipboard() { return clipboard_; }
    // Why the last edit of the selection failed; taking it empties it.
    std::string TakeFailure() { return editor_.TakeFailure(); }

  private:
    // After an undo or a redo (what names it): reports a step that did not fit.
    bool Step(const Result<bool>& moved, const char* what);
    void Load();
    void SelectFirstNoteTrack();
    void SetLargeScrollChange();
    int TwoGridWidths() const;
    void SetTicksOffset(int64_t value);
    void KeepPlace();
    void RestorePlace(int chain);
    void FitPitchScroll();
    bool EditSelection(const std::function<void()>& change);

    ChainStore& store_;
    MidiSender& sender_;
    ChainHistory& history_;
    RollView view_;
    DirtyRegion dirty_;
    NoteSelection selection_;
    NoteLayout layout_;
    NoteEditor editor_;
    EventClipboard clipboard_;
    ViewPlaces places_;
    VelocityLane lane_;
    int64_t playhead_ = -1;
    int sounding_key_ = -1;
    ScrollState scroll_;
    int scroll_time_scale_ = 480;
    bool loaded_ = false;
    bool stop_asked_ = false;
};

}  // namespace elq::pianoroll
