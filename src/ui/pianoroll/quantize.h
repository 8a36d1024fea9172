// Quantizing notes: each start moves towards the nearest time of the snap grid by strength
// percent of the way; with lengths, each end does the same (a note keeps at least one tick).
#pragma once

#include <vector>

#include "chains/chain_event.h"
#include "ui/pianoroll/snap_grid.h"

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

struct QuantizeOptions {
    int strength = 100;  // percent, 0..100
    bool lengths = false;
};

// notes: note-ons of one chain in the chain's order. Each note keeps its records (so that a
// selection of them stays valid); where a note goes among events of its new time is where
// inserting it there would put it.
void QuantizeNotes(ChainStore& store, const std::vector<Pointer>& notes, const SnapGrid& grid,
                   const QuantizeOptions& options);

// The time t moves to: towards target by strength percent, rounded to the nearest tick.
int64_t PullTowards(int64_t t, int64_t target, int strength);

}  // namespace elq::pianoroll
