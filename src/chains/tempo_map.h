// Clock time of a chain: where its ticks fall in milliseconds through its tempo events, and
// back. Before the first tempo event a quarter note lasts 500000 microseconds (120 per minute);
// each tempo event holds from its tick on with the microseconds a save writes for it.
#pragma once

#include <cstdint>
#include <vector>

#include "chains/chain_store.h"

namespace elq {

class TempoMap {
  public:
    // Reads the tempo events of the chain (1..98) once; the map stays as it is when the chain
    // changes later, so its owner builds a new one then.
    TempoMap(const ChainStore& store, int chain);

    // Milliseconds from the start of the chain to ticks (0 or more), rounded to the nearest.
    int64_t TicksToMilliseconds(int64_t ticks) const;
    // The tick whose time lies nearest to ms (0 or more).
    int64_t MillisecondsToTicks(int64_t ms) const;

  private:
    struct Segment {
        int64_t ticks = 0;         // where its tempo starts
        int64_t micros = 500'000;  // per quarter note
        double start_us = 0;       // microseconds from the start of the chain to ticks
    };
    // The segment that holds ticks: the last one starting at or before it.
    const Segment& SegmentAtTicks(int64_t ticks) const;

    int64_t division_ = 480;
    std::vector<Segment> segments_;  // in order of ticks; the first starts at 0
};

}  // namespace elq
