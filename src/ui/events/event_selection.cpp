/*
 * Tracks three pieces of state: the selected events, kept_ (a copy of what Ctrl toggling built)
 * and the anchor. Apply turns each gesture into changes of the three, Set replaces all of them and
 * Clear empties them.
 */
#include "ui/events/event_selection.h"

namespace elq::ui {

void EventSelection::Apply(Gesture gesture, Pointer current, Pointer target,
                           const std::vector<Pointer>& range) {
    switch (gesture) {
        case Gesture::Plain:
            events_.clear();
            kept_.clear();
            anchor_ = target;
            return;
        case Gesture::Toggle:
            // The row the cursor was on counts as selected until Ctrl adds another.
            if (events_.empty() && current != kNoPointer) events_.insert(current);
            if (!events_.erase(target)) events_.insert(target);
            kept_ = events_;
            anchor_ = target;
            return;
        case Gesture::Extend:
            events_.clear();
            kept_.clear();
            break;
        case Gesture::ExtendAdd:
            // Rebuilding from kept_ on each ExtendAdd means repeated Ctrl+Shift moves replace the
            // previous range rather than pile ranges up.
            events_ = kept_;
            break;
    }
    // An Extend with no anchor yet takes the pre-gesture event, or target when there was none.
    if (anchor_ == kNoPointer) anchor_ = current != kNoPointer ? current : target;
    events_.insert(range.begin(), range.end());
}

void EventSelection::Set(const std::vector<Pointer>& events, Pointer anchor) {
    events_ = {events.begin(), events.end()};
    kept_ = events_;
    anchor_ = anchor;
}

void EventSelection::Clear() {
    events_.clear();
    kept_.clear();
    anchor_ = kNoPointer;
}

}  // namespace elq::ui
