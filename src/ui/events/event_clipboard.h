// Events copied from a chain as plain values, to be pasted into any chain at another time.
// No Qt here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chains/chain_event.h"

namespace elq {
class ChainStore;
}

namespace elq::ui {

struct ClipEvent {
    int32_t offset = 0;  // ticks after the first copied event
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    std::string text;
    int track = 1;
    // A note brings its note-off, length ticks later, as the chain had it.
    bool note = false;
    int32_t length = 0;
    int offStatus = 0;
    int offData2 = 0;
    bool operator==(const ClipEvent&) const = default;
};

struct CopiedEvents {
    std::vector<ClipEvent> events;
    bool Empty() const { return events.empty(); }
};

// events: live events of one chain in the chain's order, note-offs left out (each note-on
// brings its own).
CopiedEvents CopyEvents(const ChainStore& store, std::span<const Pointer> events);

// Inserts the clipboard's events into chain with the first at ticks at, directly above before
// when that is an event of the chain at that time, else after the events already there. Events
// of one time keep their copied order. Returns the inserted events (note-ons for notes), in
// order. Throws the store's ChainLimitError (TicksOverflowError when the paste would end past
// the largest tick, before anything is inserted); the caller's undo step puts the chain back.
std::vector<Pointer> PasteEvents(ChainStore& store, int chain, int32_t at, Pointer before,
                                 const CopiedEvents& clipboard);

}  // namespace elq::ui
