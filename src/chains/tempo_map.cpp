/*
 * Converts a chain's ticks to milliseconds and back by splitting its timeline into segments of
 * constant tempo. The constructor walks the chain's events once and turns each tempo event into a
 * segment whose start in microseconds builds on the segment before it. The two conversions then
 * binary-search those segments, by tick or by start time, and interpolate linearly inside the one
 * found.
 */
#include "chains/tempo_map.h"

#include <algorithm>
#include <cmath>

#include "chains/meta_values.h"
#include "chains/musical_time.h"

namespace elq {

TempoMap::TempoMap(const ChainStore& store, int chain)
    : division_(EffectiveDivision(store, chain)) {
    // This default segment at tick 0 means every search finds a segment. A chain that is not a
    // data chain keeps only this segment.
    segments_.push_back(Segment{});
    if (!ChainStore::IsDataChain(chain)) return;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        const ChainEvent& e = store.Event(p);
        if (e.Status != kMetaTempo) continue;
        const Segment& last = segments_.back();
        // A tempo event at a negative tick counts as tick 0, so it replaces the default segment.
        const int64_t ticks = std::max<int64_t>(e.Ticks, 0);
        // The new segment starts where the last one's rate reaches this tick. With division 480
        // and the default 500000, a tempo at tick 960 starts at 960 * 500000 / 480 = 1000000 µs.
        const double start = last.start_us + static_cast<double>(ticks - last.ticks) *
                                                 static_cast<double>(last.micros) /
                                                 static_cast<double>(division_);
        // Several tempos at one tick: the last one holds.
        if (ticks == last.ticks) segments_.pop_back();
        segments_.push_back({ticks, TempoMicroseconds(e), start});
    }
}

const TempoMap::Segment& TempoMap::SegmentAtTicks(int64_t ticks) const {
    // upper_bound finds the first segment starting after ticks, and the one before it holds ticks.
    // The first segment starts at 0, so std::prev never passes the beginning.
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), ticks,
                                        [](int64_t t, const Segment& s) { return t < s.ticks; });
    return *std::prev(after);
}

int64_t TempoMap::TicksToMilliseconds(int64_t ticks) const {
    ticks = std::max<int64_t>(ticks, 0);
    const Segment& s = SegmentAtTicks(ticks);
    const double us = s.start_us + static_cast<double>(ticks - s.ticks) *
                                       static_cast<double>(s.micros) /
                                       static_cast<double>(division_);
    // Continuing the example, if the segment from tick 960 has 250000 µs, then tick 1200 lies at
    // 1000000 + 240 * 250000 / 480 = 1125000 µs, which rounds to 1125 ms.
    return std::llround(us / 1000.0);
}

int64_t TempoMap::MillisecondsToTicks(int64_t ms) const {
    const double us = static_cast<double>(std::max<int64_t>(ms, 0)) * 1000.0;
    // This searches by start time, so the result is the last segment that starts at or before us.
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), us,
                                        [](double t, const Segment& s) { return t < s.start_us; });
    const Segment& s = *std::prev(after);
    // A segment without a positive tempo maps every time inside it to its starting tick.
    if (s.micros <= 0) return s.ticks;
    const double ticks = static_cast<double>(s.ticks) + (us - s.start_us) *
                                                            static_cast<double>(division_) /
                                                            static_cast<double>(s.micros);
    return std::llround(ticks);
}

}  // namespace elq
