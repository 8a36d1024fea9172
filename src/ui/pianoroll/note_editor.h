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

namespace elq {
class ChainHistory;
class ChainStore;
class MidiSender;
}  // namespace elq

namespace elq::pianoroll {

class NoteLayout;

enum class DragKind { None, Start, End, Pitch };
enum class PointerShape { Normal, LeftRight, UpDown };

struct EditState {
    int Quantum = 10;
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

class NoteEditor {
  public:
    NoteEditor(ChainStore& store, MidiSender& sender, ChainHistory& history, const RollView& view,
               NoteLayout& layout, DirtyRegion& dirty);

    // A button went down; left tells whether it is the left one (the moves that follow say
    // which button drags).
    void Press(double x, double y, bool left);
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
    // Why the last edit could not be made (the chain was put back); empty when it was made.
    // Taking it empties it.
    std::string TakeFailure();
    // A failure of a change made elsewhere (undo, redo), shown as the editor's own are.
    void ReportFailure(std::string text) { failure_ = std::move(text); }

  private:
    enum class Capture { None, Grid, Note, Ignore };

    void PressGrid(double x, double y);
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
    void ShowGuide(bool visible, int x);
    void NoteOn(Pointer p, int key);
    void NoteOff(Pointer p, int key);
    void ChainChanged();
    bool Guarded(const std::function<void()>& change);
    std::string Bar(int64_t ticks);

    ChainStore& store_;
    MidiSender& sender_;
    ChainHistory& history_;
    const RollView& view_;
    NoteLayout& layout_;
    DirtyRegion& dirty_;
    EditState state_;
    MouseFields fields_;
    PointerShape shape_ = PointerShape::Normal;
    GuideLine guide_;
    Capture capture_ = Capture::None;
    Pointer dragged_ = kNoPointer;  // the note-on being dragged
    double press_x_ = 0;            // where the press on the note was, grid twips
    double press_y_ = 0;
    bool dragging_ = false;
    std::string failure_;  // the mouse moved far enough from the press to change the note
};

}  // namespace elq::pianoroll
