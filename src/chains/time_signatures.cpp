// Time signatures of the user chains and their twins in the map chains. A signature stays at
// the time it was given: it starts a bar there (see musical_time.h), so nothing moves to make
// room for it.
#include <utility>

#include "chains/chain_store.h"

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

}  // namespace elq
