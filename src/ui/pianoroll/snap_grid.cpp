/*
 * Snaps tick times to a grid whose step comes from the chain's division and the chosen note value.
 * Grid points are counted from the start of the bar that holds the time, so a step that does not
 * divide the bar restarts at every bar line. BarAround finds that bar through the chain's time
 * signatures; Nearest and Floor measure from it.
 */
#include "ui/pianoroll/snap_grid.h"

#include <algorithm>

#include "chains/musical_time.h"

namespace elq::pianoroll {

const std::vector<SnapChoice>& SnapChoices() {
    static const std::vector<SnapChoice> kChoices = {
        {SnapValue::Off, "off"},
        {SnapValue::Quarter, "1/4"},
        {SnapValue::Eighth, "1/8"},
        {SnapValue::Sixteenth, "1/16"},
        {SnapValue::ThirtySecond, "1/32"},
        {SnapValue::QuarterTriplet, "1/4 triplet"},
        {SnapValue::EighthTriplet, "1/8 triplet"},
        {SnapValue::SixteenthTriplet, "1/16 triplet"},
    };
    return kChoices;
}

// The step in ticks, never below 1 except for Off. With division 480, an eighth gives 240, a
// quarter triplet 320 and a sixteenth triplet 80.
int64_t SnapStep(SnapValue value, int64_t division) {
    switch (value) {
        case SnapValue::Off:
            return 0;
        case SnapValue::Quarter:
            return division;
        case SnapValue::Eighth:
            return std::max<int64_t>(1, division / 2);
        case SnapValue::Sixteenth:
            return std::max<int64_t>(1, division / 4);
        case SnapValue::ThirtySecond:
            return std::max<int64_t>(1, division / 8);
        case SnapValue::QuarterTriplet:
            return std::max<int64_t>(1, division * 2 / 3);
        case SnapValue::EighthTriplet:
            return std::max<int64_t>(1, division / 3);
        case SnapValue::SixteenthTriplet:
            return std::max<int64_t>(1, division / 6);
    }
    return 0;
}

int64_t SnapGrid::Step() const {
    // Never 0, so Nearest and Floor can divide by it.
    return std::max<int64_t>(1, SnapStep(value_, EffectiveDivision(store_, chain_)));
}

SnapGrid::Bar SnapGrid::BarAround(int64_t ticks) const {
    const int64_t division = EffectiveDivision(store_, chain_);
    SegmentWalk grid(store_, chain_);
    const BarPos pos = grid.PositionAt(ticks);
    // Beats are counted from 1. If PositionAt places tick 2000 on beat 1, tick 80, the bar starts
    // at 2000 - 0 - 80 = 1920. Four beats of 480 end it at 3840.
    const int64_t start = ticks - (pos.beat - 1) * division - pos.tick;
    const int64_t whole = start + pos.beatsInBar * division;
    // The next time signature cuts a bar short.
    return {start, grid.HasNext() ? std::min(whole, grid.NextTicks()) : whole};
}

int64_t SnapGrid::Nearest(int64_t ticks) const {
    // Off, and times at or before 0, only clamp negatives to 0.
    if (value_ == SnapValue::Off || ticks <= 0) return std::max<int64_t>(0, ticks);
    const int64_t step = Step();
    const Bar bar = BarAround(ticks);
    const int64_t below = bar.start + (ticks - bar.start) / step * step;
    // The next grid point is capped at the bar's end. Ties go to it, since the comparison is
    // strict: with step 320 in the bar 1920..3840, tick 3700 has 3520 below and 3840 above, and
    // 140 < 180 picks 3840.
    const int64_t above = std::min(below + step, bar.end);
    return ticks - below < above - ticks ? below : above;
}

int64_t SnapGrid::Floor(int64_t ticks) const {
    if (value_ == SnapValue::Off || ticks <= 0) return std::max<int64_t>(0, ticks);
    const int64_t step = Step();
    const Bar bar = BarAround(ticks);
    // The grid point at or before ticks within its bar.
    return bar.start + (ticks - bar.start) / step * step;
}

}  // namespace elq::pianoroll
