// Copies of events taken from a chain, kept apart from any chain so that they can be pasted
// into this or another chain later: each with its time from the first copied event, a note
// with its note-off (length, status and release velocity as the chain had them). Shared by the
// editors; it holds plain values, no pointers, so edits of the chain after copying do not
// reach it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chains/chain_event.h"

namespace elq {

class ChainStore;

struct ClipEvent {
    int32_t offset = 0;  // ticks after the first copied event
    int16_t Status = 0;
    int16_t Data1 = 0;
    int16_t Data2 = 0;
    int32_t Track = 1;
    std::string Text;
    int32_t length = -1;  // a note-on's length in ticks; -1 for any other event
    int16_t off_status = 0;
    int16_t off_data2 = 0;
    bool operator==(const ClipEvent&) const = default;
};

class EventClipboard {
  public:
    // Copies the live events at pointers (any order; a note-off is taken as its note-on, which
    // brings it along). Events of one time keep the order pointers gives them. Replaces what
    // was held.
    void Copy(const ChainStore& store, const std::vector<Pointer>& events);
    // Inserts the held events into chain with the first at ticks at: directly above before
    // when that is an event of the chain at that time, else after the events already there.
    // Events of one time keep their copied order. Returns the inserted note-ons and other
    // events, in order. Throws the store's ChainLimitError (TicksOverflowError, before anything
    // is inserted, when the paste would end past the largest tick); the caller's undo step
    // puts the chain back.
    std::vector<Pointer> Paste(ChainStore& store, int chain, int32_t at,
                               Pointer before = kNoPointer) const;

    bool Empty() const { return events_.empty(); }
    const std::vector<ClipEvent>& Events() const { return events_; }

  private:
    std::vector<ClipEvent> events_;
};

}  // namespace elq
