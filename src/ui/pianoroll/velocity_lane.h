// The velocity lane under the grid: a bar for each note at its start, as high as its velocity.
// Dragging a bar sets that note's velocity to the height under the mouse; when the note is one
// of the selection, every selected note moves by the same amount from where it was.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "chains/chain_event.h"

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

struct NoteLabel;

constexpr int kLaneBarWidth = 60;  // twips

// Velocity 1..127 for a height y (twips from the lane's top) in a lane of height twips.
int VelocityAtY(int height, double y);
// The height whose velocity is velocity.
double VelocityYFor(int height, int velocity);
// How high the bar of velocity stands in a lane of height twips.
int BarHeight(int height, int velocity);

class VelocityLane {
  public:
    // The note whose bar lies under x (selected track and channel first), 0 for none.
    static Pointer NoteAt(const std::vector<NoteLabel>& labels, double x);

    // A drag starts on the bar of on; targets are the notes it changes (on among them).
    void Begin(const ChainStore& store, Pointer on, const std::vector<Pointer>& targets);
    // The mouse is at velocity v: every target follows. False when nothing changed.
    bool DragTo(ChainStore& store, int velocity);
    void End() { start_.clear(); }
    bool Active() const { return !start_.empty(); }
    int PressedStart() const { return pressed_start_; }

  private:
    int pressed_start_ = 0;
    int last_ = -1;
    std::unordered_map<Pointer, int> start_;
};

}  // namespace elq::pianoroll
