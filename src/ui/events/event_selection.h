// The rows selected in the event list, kept as the events they show so that they stay selected
// while the page scrolls. No Qt here.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "chains/chain_event.h"

namespace elq::ui {

class EventSelection {
  public:
    enum class Gesture {
        Plain,      // a click or a move: only the cursor row, which becomes the anchor
        Toggle,     // Ctrl: the row is added or taken out, and becomes the anchor
        Extend,     // Shift: the rows from the anchor to the row
        ExtendAdd,  // Ctrl+Shift: those rows added to what Ctrl had selected
    };

    // current is the event the cursor was on before the gesture, target the event it reaches;
    // range holds the listed events from the anchor to target (used by the Extend gestures).
    void Apply(Gesture gesture, Pointer current, Pointer target, const std::vector<Pointer>& range);
    // Every event of events, with anchor as the anchor.
    void Set(const std::vector<Pointer>& events, Pointer anchor);
    // Nothing selected and no anchor: after an edit, whose pointers may have been reused.
    void Clear();

    bool Contains(Pointer p) const { return events_.contains(p); }
    bool Empty() const { return events_.empty(); }
    size_t Size() const { return events_.size(); }
    Pointer Anchor() const { return anchor_; }
    const std::unordered_set<Pointer>& Events() const { return events_; }

  private:
    std::unordered_set<Pointer> events_;  // empty: only the cursor row
    std::unordered_set<Pointer> kept_;    // what Ctrl had selected when the anchor was set
    Pointer anchor_ = kNoPointer;
};

}  // namespace elq::ui
