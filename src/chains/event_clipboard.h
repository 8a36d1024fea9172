// Copies of events taken from a chain, kept apart from any chain so that they can be pasted
// into this or another chain later: each with its time from the first copied event, a note
// with its length (its note-off comes along). Shared by the editors; it holds plain values, no
// pointers, so edits of the chain after copying do not reach it.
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
};

class EventClipboard {
  public:
    // Copies the events at pointers (any order; note-offs are left out, as each note-on brings
    // its own). Replaces what was held.
    void Copy(const ChainStore& store, const std::vector<Pointer>& events);
    // Inserts the held events into chain, the first at ticks; returns the note-ons and other
    // events made, in time order. Throws what the store throws when the pool is full.
    std::vector<Pointer> Paste(ChainStore& store, int chain, int32_t ticks) const;

    bool Empty() const { return events_.empty(); }
    const std::vector<ClipEvent>& Events() const { return events_; }

  private:
    std::vector<ClipEvent> events_;
};

}  // namespace elq
