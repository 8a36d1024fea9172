// Snapping times to the musical grid: notes of a chosen value (a quarter down to a thirty-second,
// or their triplets) counted from the bar line before the time, so that bars of any time
// signature start on the grid. Off leaves times as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

enum class SnapValue {
    Off,
    Quarter,
    Eighth,
    Sixteenth,
    ThirtySecond,
    QuarterTriplet,
    EighthTriplet,
    SixteenthTriplet
};

struct SnapChoice {
    SnapValue value;
    const char* caption;
};

// The snap box's items in their order.
const std::vector<SnapChoice>& SnapChoices();

// The step of value in ticks for division ticks a quarter note; 0 for Off. Triplet steps are
// two thirds of the plain ones (rounded down where division does not divide by three).
int64_t SnapStep(SnapValue value, int64_t division);

class SnapGrid {
  public:
    SnapGrid(const ChainStore& store, int chain, SnapValue value)
        : store_(store), chain_(chain), value_(value) {}

    // The nearest grid time to ticks (halves go later); never beyond the next bar line.
    int64_t Nearest(int64_t ticks) const;
    // The last grid time at or before ticks.
    int64_t Floor(int64_t ticks) const;
    // The grid step at ticks (1 when snapping is off).
    int64_t Step() const;

  private:
    struct Bar {
        int64_t start;
        int64_t end;
    };
    Bar BarAround(int64_t ticks) const;

    const ChainStore& store_;
    int chain_;
    SnapValue value_;
};

}  // namespace elq::pianoroll
