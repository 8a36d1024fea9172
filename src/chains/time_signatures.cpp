// Time signatures of the user chains: their twins in the map chains and keeping them on bar
// lines.
#include <utility>

#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq {

namespace {

// The map counts in quarter-note beats where the signature allows it: 6/8 -> 3/4, 2/2 -> 4/4.
std::pair<int, int> MapSignature(int numerator, int denominator) {
    if (denominator == 8 && numerator % 2 == 0) return {numerator / 2, 4};
    if (denominator == 16 && numerator % 4 == 0) return {numerator / 4, 4};
    if (denominator == 32 && numerator % 8 == 0) return {numerator / 8, 4};
    if (denominator == 2) return {numerator * 2, 4};
    return {numerator, denominator};
}

}  // namespace

Pointer ChainStore::InsertTwin(Pointer source) {
    const ChainEvent& e = Event(source);
    const int map = MapChain(e.Chain);
    const auto [numerator, denominator] = MapSignature(e.Data1, e.Data2);
    return InsertAfter(map, FindPosition(e.Ticks, map), e.Ticks, kMetaTimeSignature, numerator,
                       denominator, e.Text, source, e.Track, false);
}

// A twin pair links both ways. Checking the way back keeps a pending record, whose Partner is
// the event it targets, from taking that event along.
Pointer ChainStore::TwinOf(Pointer p) const {
    const Pointer q = Event(p).Partner;
    if (!IsLiveEvent(q) || q == p) return kNoPointer;
    const ChainEvent& twin = Event(q);
    return twin.Status == kMetaTimeSignature && twin.Partner == p ? q : kNoPointer;
}

void ChainStore::MoveTimeSignature(Pointer& e, int32_t newTicks) {
    const int chain = CurrentChain();
    const Pointer twin = TwinOf(e);
    const ChainEvent old = Event(e);
    Pointer removed = e;
    RemoveEvent(removed, false, false);
    e = InsertAfter(chain, FindPosition(newTicks, chain), newTicks, old.Status, old.Data1,
                    old.Data2, old.Text, twin, old.Track, false);
    if (twin != kNoPointer) MoveTwin(twin, e, newTicks);
}

// The twin moves to its new time's place in the map, so that the map keeps the order of the
// user chain's signatures, which the bar grid relies on.
void ChainStore::MoveTwin(Pointer twin, Pointer source, int32_t newTicks) {
    const int map = Event(twin).Chain;
    const ChainEvent old = Event(twin);
    Pointer removed = twin;
    RemoveEvent(removed, false, false);
    Event(source).Partner = InsertAfter(map, FindPosition(newTicks, map), newTicks, old.Status,
                                        old.Data1, old.Data2, old.Text, source, old.Track, false);
}

void ChainStore::ShiftEventsAfter(Pointer p, int64_t shift) {
    if (shift == 0) return;
    for (Pointer q = Event(p).Next; IsEventPointer(q); q = Event(q).Next) {
        Event(q).Ticks = static_cast<int32_t>(Event(q).Ticks + shift);
        const Pointer twin = Event(q).Status == kMetaTimeSignature ? TwinOf(q) : kNoPointer;
        if (twin != kNoPointer) Event(twin).Ticks = static_cast<int32_t>(Event(twin).Ticks + shift);
    }
}

void ChainStore::AlignTimeSignatures() {
    const int chain = CurrentChain();
    if (MapChain(chain) == 0) return;  // only user chains have a bar grid of their own
    const int64_t division = EffectiveDivision(*this);
    int64_t shift = 0;
    int numerator = 4;
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next) {
        Event(p).Ticks = static_cast<int32_t>(Event(p).Ticks + shift);
        if (Event(p).Status != kMetaTimeSignature) continue;
        const Pointer twin = TwinOf(p);
        if (twin != kNoPointer) Event(twin).Ticks = static_cast<int32_t>(Event(twin).Ticks + shift);
        const int32_t ticks = Event(p).Ticks;
        const BarPos pos = BarPosition(*this, ticks);
        const int64_t offset = (pos.beat - 1) * division + pos.tick;
        if (offset > 0) {
            const Pointer before = Event(p).Prev;
            const bool crowded = IsEventPointer(before) && Event(before).Ticks >= ticks - offset;
            const bool forward = offset > division * numerator / 2 || crowded;
            const int64_t move = forward ? numerator * division - offset : -offset;
            // The events after p have not had the shift yet. They get it before p moves, so that
            // p lands among events at their real times and the ones it passes keep theirs.
            ShiftEventsAfter(p, shift);
            MoveTimeSignature(p, static_cast<int32_t>(ticks + move));
            shift = move;
        }
        // The grid counts bars by the map's numerator (a 2/2 bar is four quarter notes long).
        const Pointer mapped = TwinOf(p);
        numerator = EffectiveNumerator(Event(mapped != kNoPointer ? mapped : p).Data1, numerator);
    }
}

}  // namespace elq
