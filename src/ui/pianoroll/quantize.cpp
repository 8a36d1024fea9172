#include "ui/pianoroll/quantize.h"

#include <algorithm>
#include <cstdlib>

#include "chains/chain_store.h"

namespace elq::pianoroll {

namespace {

bool SameNote(const ChainStore& store, Pointer a, Pointer b) {
    const ChainEvent& x = store.Event(a);
    const ChainEvent& y = store.Event(b);
    const bool notes = x.Status >= 0x80 && x.Status < 0xA0 && y.Status >= 0x80 && y.Status < 0xA0;
    return notes && x.Status % 16 == y.Status % 16 && x.Data1 == y.Data1;
}

// A small move that keeps the event between its neighbours changes only its time: no new
// record, no search. At a tick it shares with the event before it, it stays after that event,
// unless that is a note-on or note-off of the same key and channel (whose order counts), or a
// note-off would land after a note-on of its key at that tick. own is the note-on of a note-off.
bool RetimeInPlace(ChainStore& store, Pointer p, int32_t ticks, Pointer own = kNoPointer) {
    const ChainStore& view = store;
    const ChainEvent& e = view.Event(p);
    if (e.Ticks == ticks) return true;
    const bool hasPrev = ChainStore::IsEventPointer(e.Prev);
    const bool hasNext = ChainStore::IsEventPointer(e.Next);
    if (hasPrev && (ticks < view.Event(e.Prev).Ticks ||
                    (ticks == view.Event(e.Prev).Ticks && SameNote(view, e.Prev, p))))
        return false;
    if (hasNext && ticks >= view.Event(e.Next).Ticks) return false;
    if (!hasPrev && ticks < 0) return false;
    if (hasPrev && view.IsNoteOff(p) &&
        view.NotePlace(e.Prev, ticks, 128 + e.Status % 16, e.Data1, own) != e.Prev)
        return false;
    store.Event(p).Ticks = ticks;
    if (ticks > view.Header(e.Chain).EndTicks) store.Header(e.Chain).EndTicks = ticks;
    return true;
}

}  // namespace

int64_t PullTowards(int64_t t, int64_t target, int strength) {
    const int64_t s = std::clamp(strength, 0, 100);
    const int64_t d = (target - t) * s;
    const int64_t moved = d >= 0 ? (d + 50) / 100 : -((-d + 50) / 100);
    return t + moved;
}

void QuantizeNotes(ChainStore& store, const std::vector<Pointer>& notes, const SnapGrid& grid,
                   const QuantizeOptions& options) {
    // Reading through the const view keeps notes that stay out of the undo step's journal.
    const ChainStore& view = store;
    for (Pointer on : notes) {
        if (!view.IsLiveEvent(on) || !view.IsNoteOn(on)) continue;
        const ChainEvent& e = view.Event(on);
        // A note-on that is its own partner has no note-off.
        const Pointer off = view.IsLiveEvent(e.Partner) && e.Partner != on ? e.Partner : kNoPointer;
        const int64_t start = e.Ticks;
        const int64_t end = off != kNoPointer ? view.Event(off).Ticks : start;
        const int64_t newStart = PullTowards(start, grid.Nearest(start), options.strength);
        int64_t newEnd = newStart + (end - start);
        if (options.lengths) {
            newEnd = std::max(newStart + 1, PullTowards(end, grid.Nearest(end), options.strength));
        }
        newEnd = std::min<int64_t>(newEnd, INT32_MAX);
        if (newStart == start && newEnd == end) continue;
        const auto start32 = static_cast<int32_t>(newStart);
        const auto end32 = static_cast<int32_t>(newEnd);
        const bool onDone = RetimeInPlace(store, on, start32);
        const bool offDone = off == kNoPointer || RetimeInPlace(store, off, end32, on);
        // Further moves keep the records too, so that the undo step keeps their times alone.
        if (!onDone) store.MoveEvent(on, start32);
        if (!offDone) store.MoveEvent(off, end32, on);
    }
}

}  // namespace elq::pianoroll
