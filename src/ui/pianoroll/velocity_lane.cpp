/*
 * Converts between lane heights and velocities, finds the bar under a mouse x, and applies a drag.
 * Begin records each target's starting velocity, and DragTo shifts every recorded note by how far
 * the pressed note moved, clamped to 1..127.
 */
#include "ui/pianoroll/velocity_lane.h"

#include <algorithm>
#include <cmath>

#include "chains/chain_store.h"
#include "ui/pianoroll/note_layout.h"

namespace elq::pianoroll {

int VelocityAtY(int height, double y) {
    if (height <= 0) return 1;
    // A non-positive height returns 1 before it can divide by zero. Example: height 1270, y 635
    // gives 635 * 127 / 1270 = 63.5, which rounds to 64. y at the bottom gives 0, clamped up to 1.
    const double v = std::lround((height - y) * 127.0 / height);
    return static_cast<int>(std::clamp(v, 1.0, 127.0));
}

double VelocityYFor(int height, int velocity) {
    return height - static_cast<double>(velocity) * height / 127.0;
}

int BarHeight(int height, int velocity) {
    return static_cast<int>(std::lround(static_cast<double>(height) * velocity / 127.0));
}

Pointer VelocityLane::NoteAt(const std::vector<NoteLabel>& labels, double x) {
    for (const NoteLabel& l : labels) {
        // The interval is half-open, so the first label in list order whose bar spans x wins.
        if (x >= l.left && x < l.left + kLaneBarWidth) return l.tag;
    }
    return kNoPointer;
}

void VelocityLane::Begin(const ChainStore& store, Pointer on, const std::vector<Pointer>& targets) {
    start_.clear();
    last_ = -1;
    pressed_start_ = store.Event(on).Data2;
    for (Pointer p : targets) {
        // Targets that are no longer live events are skipped and keep their velocity.
        if (store.IsLiveEvent(p)) start_[p] = store.Event(p).Data2;
    }
    // on is written last, so it is always in the map with pressed_start_, even when targets omits
    // it.
    start_[on] = pressed_start_;
}

bool VelocityLane::DragTo(ChainStore& store, int velocity) {
    // last_ is reset to -1 in Begin, so the first DragTo of a drag always writes.
    if (velocity == last_) return false;
    last_ = velocity;
    const int delta = velocity - pressed_start_;
    for (const auto& [p, v] : start_) {
        // Each note is computed from its own start, not its current value, so clamping does not
        // accumulate. Example: pressed 64, another note 100, drag to 90 gives 126; drag to 100
        // gives 127; back to 90 gives 126 again.
        store.Event(p).Data2 = static_cast<int16_t>(std::clamp(v + delta, 1, 127));
    }
    return true;
}

}  // namespace elq::pianoroll
