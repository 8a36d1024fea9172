#include "ui/pianoroll/quantize.h"

#include <algorithm>
#include <cstdlib>

#include "chains/chain_store.h"

namespace elq::pianoroll {

int64_t PullTowards(int64_t t, int64_t target, int strength) {
    const int64_t s = std::clamp(strength, 0, 100);
    const int64_t d = (target - t) * s;
    const int64_t moved = d >= 0 ? (d + 50) / 100 : -((-d + 50) / 100);
    return t + moved;
}

std::vector<Pointer> QuantizeNotes(ChainStore& store, const std::vector<Pointer>& notes,
                                   const SnapGrid& grid, const QuantizeOptions& options) {
    std::vector<Pointer> out;
    out.reserve(notes.size());
    for (Pointer on : notes) {
        if (!store.IsLiveEvent(on) || !store.IsNoteOn(on)) continue;
        const ChainEvent& e = store.Event(on);
        const Pointer off = e.Partner;
        const int64_t start = e.Ticks;
        const int64_t end = store.IsLiveEvent(off) ? store.Event(off).Ticks : start;
        const int64_t newStart = PullTowards(start, grid.Nearest(start), options.strength);
        int64_t newEnd = newStart + (end - start);
        if (options.lengths) {
            newEnd = std::max(newStart + 1, PullTowards(end, grid.Nearest(end), options.strength));
        }
        newEnd = std::min<int64_t>(newEnd, INT32_MAX);
        if (newStart == start && newEnd == end) {
            out.push_back(on);
            continue;
        }
        out.push_back(store.UpdateNote(on, static_cast<int32_t>(newStart),
                                       static_cast<int32_t>(newEnd), e.Data1, e.Data2,
                                       e.Status % 16, e.Track));
    }
    return out;
}

}  // namespace elq::pianoroll
