// Time signatures of the user chains: their twins in the map chains and keeping them on bar
// lines.
#include <algorithm>
#include <cstdint>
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

// Moves a record to its place for a new time, keeping its pointer and its links to partners.
void ChainStore::Relocate(Pointer p, int32_t ticks) {
    const int chain = Event(p).Chain;
    if (Header(chain).Cursor == p) Header(chain).Cursor = Event(p).Prev;
    Unlink(p);
    Event(p).Ticks = ticks;
    LinkAfter(p, FindPosition(ticks, chain));
}

// The twin moves with its signature and takes the same place among its map's entries, so that
// the map lists the signatures in the order the chain has them.
void ChainStore::MoveTimeSignature(Pointer e, int32_t newTicks) {
    const Pointer twin = TwinOf(e);
    Relocate(e, newTicks);
    if (twin != kNoPointer) Relocate(twin, newTicks);
}

void ChainStore::CheckShift(int chain, int64_t shift) const {
    const int64_t end = std::max<int64_t>(Event(Last(chain)).Ticks, Header(chain).EndTicks);
    if (shift > 0 && end + shift > INT32_MAX) {
        throw TicksOverflowError(
            "Ticks out of range: a time signature moved to its bar line "
            "would push later events past tick 2147483647.");
    }
}

void ChainStore::ShiftEventsAfter(Pointer p, int64_t shift, int64_t from) {
    if (shift == 0) return;
    for (Pointer q = Event(p).Next; IsEventPointer(q); q = Event(q).Next) {
        Event(q).Ticks = static_cast<int32_t>(Event(q).Ticks + shift);
        const Pointer twin = Event(q).Status == kMetaTimeSignature ? TwinOf(q) : kNoPointer;
        if (twin != kNoPointer) Event(twin).Ticks = static_cast<int32_t>(Event(twin).Ticks + shift);
    }
    ChainHeader& h = Header(Event(p).Chain);
    auto shifted = [&](int32_t& end) {
        if (end >= from) end = static_cast<int32_t>(std::max<int64_t>(end + shift, 0));
    };
    shifted(h.EndTicks);
    for (int32_t& end : h.TrackEnds)
        shifted(end);
}

void ChainStore::AlignTimeSignatures(int chain) {
    if (MapChain(chain) == 0) return;  // only user chains have a bar grid of their own
    // Every signature has its twin in the map, so when the map is on bar lines the walk below
    // would change nothing. Loading a file realigns after each signature; this keeps that
    // from walking the whole chain every time.
    if (MapOnBarLines(*this, chain)) return;
    const int64_t division = EffectiveDivision(*this, chain);
    int numerator = 4;
    // Signatures come in rising order, so one walk serves them all until a move changes the map.
    SegmentWalk grid(*this, chain);
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next) {
        if (Event(p).Status != kMetaTimeSignature) continue;
        const int32_t ticks = Event(p).Ticks;
        const BarPos pos = grid.PositionAt(ticks);
        const int64_t offset = (pos.beat - 1) * division + pos.tick;
        if (offset > 0) {
            // The next bar line is one bar of the grid at this point after the last one.
            const int64_t bar = pos.beatsInBar * division;
            const Pointer before = Event(p).Prev;
            const bool crowded = IsEventPointer(before) && Event(before).Ticks >= ticks - offset;
            const bool forward = offset > division * numerator / 2 || crowded;
            const int64_t move = forward ? bar - offset : -offset;
            CheckShift(chain, move);
            ++alignment_moves_;
            MoveTimeSignature(p, static_cast<int32_t>(ticks + move));
            ShiftEventsAfter(p, move, std::min<int64_t>(ticks, ticks + move));
            grid = SegmentWalk(*this, chain);
            // Events it jumped over keep their times but now lie on another grid: a time
            // signature among them needs aligning again, so the walk goes back over them.
            if (Event(p).Prev != before) {
                p = before;
                continue;
            }
        }
        // The grid counts bars by the map's numerator (a 2/2 bar is four quarter notes long).
        const Pointer mapped = TwinOf(p);
        numerator = EffectiveNumerator(Event(mapped != kNoPointer ? mapped : p).Data1, numerator);
    }
}

}  // namespace elq
