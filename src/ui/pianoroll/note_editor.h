// Editing notes with the mouse: Insert-click creates a note, Delete-click removes one, and a
// drag moves a note's start, its end, its key or (with a button other than the left) its
// velocity, by where on the note it began. Coordinates are twips from the grid's top left.
// Every edit is one step of the chain's undo history.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chains/chain_event.h"
#include "ui/pianoroll/roll_geometry.h"
#include "ui/pianoroll/snap_grid.h"

namespace elq {
class ChainHistory;
class ChainStore;
class MidiSender;
}  // namespace elq

namespace elq::pianoroll {

class NoteLayout;
class NoteSelection;

enum class DragKind { None, Start, End, Pitch };
enum class PointerShape { Normal, LeftRight, UpDown };

struct EditState {
    SnapValue snap = SnapValue::Sixteenth;
    int32_t NewNoteLength = 200;
    int NewNoteVelocity = 100;
    bool InsertHeld = false;
    bool DeleteHeld = false;
    bool MouseIsDown = false;
    DragKind DragMode = DragKind::None;
    int DraggedNote = 0;
    int DragStartVelocity = 0;
};

// The texts of the time, pitch, velocity, channel and track fields.
struct MouseFields {
    std::string time;
    std::string pitch;
    std::string velocity;
    std::string channel;
    std::string track;
};

struct GuideLine {
    bool visible = false;
    int x = 0;
};

// The rubber band of a selection being drawn, in grid twips.
struct RubberBand {
    bool visible = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What of the grid must be painted again.
struct DirtyRegion {
    bool all = false;
    std::vector<TwipsRect> rects;
    void Add(const TwipsRect& r) { rects.push_back(r); }
    void AddAll() { all = true; }
};

struct NoteLabelRect {
    int left = 0;
    int top = 0;
};

class NoteEditor {
  public:
    NoteEditor(ChainStore& store, MidiSender& sender, ChainHistory& history, const RollView& view,
               NoteLayout& layout, DirtyRegion& dirty, NoteSelection& selection);

    // A button went down; left tells whether it is the left one (the moves that follow say
    // which button drags); add: Shift or Ctrl was held, so a click adds to the selection.
    void Press(double x, double y, bool left, bool add = false);
    // A double click: on the empty grid it inserts a note.
    void DoubleClick(double x, double y);
    // The mouse moved; leftHeld: the left button is down.
    void Move(double x, double y, bool leftHeld);
    void Release();
    // The window goes away in the middle of a drag: the drag ends where it is, unwritten.
    void Cancel();

    EditState& State() { return state_; }
    const EditState& State() const { return state_; }
    MouseFields& Fields() { return fields_; }
    PointerShape Shape() const { return shape_; }
    const GuideLine& Guide() const { return guide_; }
    const RubberBand& Band() const { return band_; }
    // Where the mouse last was over the grid; MouseOnGrid is false once it left.
    bool MouseOnGrid() const { return mouse_on_grid_; }
    double MouseX() const { return mouse_x_; }
    void SetMouseOnGrid(bool on) { mouse_on_grid_ = on; }
    // The grid's times snap to this.
    SnapGrid Snap() const;
    // Runs a change of the chain (see the .cpp); false when it failed and was put back.
    bool Guarded(const std::function<void()>& change);
    // Why the last edit could not be made, and whether the chain was put back; empty when it was
    // made.
    // Taking it empties it.
    std::string TakeFailure();
    // A failure of a change made elsewhere (undo, redo), shown as the editor's own are.
    void ReportFailure(std::string text) { failure_ = std::move(text); }

  private:
    enum class Capture { None, Grid, Note, Ignore, Band };

    void PressGrid(double x, double y);
    void InsertNote(double x, double y);
    void MoveBand(double x, double y);
    void EndBand();
    void SelectPressed(Pointer p, bool add);
    void MoveGroup(int k);
    bool ReleaseGroup(int k);
    void PressNote(int k, double x, double y);
    void DeleteNote(Pointer p);
    void MoveGrid(double x, double y);
    void MoveOverNote(int k, double x, double y, bool leftHeld);
    void DragStart(int k, double x);
    void DragEnd(int k, double x);
    void DragPitch(int k, double x, double y);
    void DragVelocity(int k, double x, double y);
    void ReleaseNote(int k);
    void ShowNoteFields(int k);
    void ShowZone(int k, double x);
    DragKind ZoneAt(int k, double x) const;
    void SetLabelRect(int k, int left, int top, int width);
    TwipsRect RectOf(int k) const;
    void ShowGuide(bool visible, int x);
    void NoteOn(Pointer p, int key);
    void NoteOff(Pointer p, int key);
    void ChainChanged();
    std::string Bar(int64_t ticks);

    ChainStore& store_;
    MidiSender& sender_;
    ChainHistory& history_;
    const RollView& view_;
    NoteLayout& layout_;
    DirtyRegion& dirty_;
    NoteSelection& selection_;
    EditState state_;
    MouseFields fields_;
    PointerShape shape_ = PointerShape::Normal;
    GuideLine guide_;
    Capture capture_ = Capture::None;
    Pointer dragged_ = kNoPointer;  // the note-on being dragged
    double press_x_ = 0;            // where the press on the note was, grid twips
    double press_y_ = 0;
    bool dragging_ = false;
    std::string failure_;
    RubberBand band_;
    bool band_adds_ = false;
    // The other selected notes that move with the dragged one, and where their labels were.
    std::vector<std::pair<int, NoteLabelRect>> group_;
    NoteLabelRect pressed_rect_;
    bool mouse_on_grid_ = false;
    double mouse_x_ = 0;
};

}  // namespace elq::pianoroll
