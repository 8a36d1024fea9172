// Everything the piano roll window does apart from drawing: the view (scroll position, zoom,
// lowest key, selected track and channel), its scroll bars, the note layout and the mouse
// editing, for one chain at a time. The window forwards its events here and paints what the
// layout holds.
#pragma once

#include <cstdint>

#include "ui/pianoroll/note_editor.h"
#include "ui/pianoroll/note_layout.h"
#include "ui/pianoroll/roll_geometry.h"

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

    // Undo and redo of the chain's edits; false when there was nothing to do or a chain plays.
    bool Undo();
    bool Redo();

    RollView& View() { return view_; }
    const RollView& View() const { return view_; }
    int nScrollTimeScale() const { return scroll_time_scale_; }
    const ScrollState& Scroll() const { return scroll_; }
    NoteLayout& Layout() { return layout_; }
    const NoteLayout& Layout() const { return layout_; }
    NoteEditor& Editor() { return editor_; }
    const NoteEditor& Editor() const { return editor_; }
    DirtyRegion& Dirty() { return dirty_; }

  private:
    void Load();
    void SetLargeScrollChange();
    int TwoGridWidths() const;
    void SetTicksOffset(int64_t value);

    ChainStore& store_;
    ChainHistory& history_;
    RollView view_;
    DirtyRegion dirty_;
    NoteLayout layout_;
    NoteEditor editor_;
    ScrollState scroll_;
    int scroll_time_scale_ = 480;
    bool loaded_ = false;
    bool stop_asked_ = false;
};

}  // namespace elq::pianoroll
