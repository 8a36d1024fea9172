/*
 * Holds the slower paths of OpenNotes: turning a track's long list into stacks, one per slot,
 * draining a track's waiting note-ons in closing order, and handing list entries back to the
 * pool's free list.
 */
#include "chains/open_notes.h"

#include <algorithm>

namespace elq {

void OpenNotes::PushOnStack(TrackNotes& track, uint16_t slot, Pointer on) {
    Pointer& top = (*track.tops)[slot];
    // The note-on's Scratch links to the earlier top, so a stack needs no memory beyond the table.
    store_.Event(on).Scratch = top;
    top = on;
}

void OpenNotes::TurnIntoStacks(TrackNotes& track) {
    track.tops = std::make_unique<std::array<Pointer, kSlots>>();
    track.tops->fill(kNoPointer);
    std::vector<Waiting> waiting;
    for (int32_t i = track.latest; i >= 0; i = pool_[static_cast<size_t>(i)].earlier)
        waiting.push_back(pool_[static_cast<size_t>(i)]);
    // Oldest first, so that each stack ends with its latest note-on on top.
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w)
        PushOnStack(track, w->slot, w->on);
    FreeList(track);
}

void OpenNotes::TakeOpen(TrackNotes& track, std::vector<Pointer>& order) {
    if (track.tops) {
        // Slots are walked by index, channel first and then key, and each stack from its top, so
        // the latest note-on of a key comes first.
        for (const Pointer top : *track.tops)
            for (Pointer on = top; on != kNoPointer; on = store_.Event(on).Scratch)
                order.push_back(on);
        // FreeList emptied the list when the stacks were made, so dropping the table leaves the
        // track with an empty list.
        track.tops.reset();
        return;
    }
    // Latest first; a stable sort by slot keeps that order within a slot.
    std::vector<Waiting> waiting;
    for (int32_t i = track.latest; i >= 0; i = pool_[static_cast<size_t>(i)].earlier)
        waiting.push_back(pool_[static_cast<size_t>(i)]);
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& a, const Waiting& b) { return a.slot < b.slot; });
    for (const Waiting& w : waiting)
        order.push_back(w.on);
    FreeList(track);
}

void OpenNotes::FreeList(TrackNotes& track) {
    while (track.latest >= 0) {
        Waiting& w = pool_[static_cast<size_t>(track.latest)];
        const int32_t earlier = w.earlier;
        // Each entry goes onto the front of the free list; count ends at 0, so the list can again
        // grow to kLongestList before it turns into stacks.
        w.earlier = free_;
        free_ = track.latest;
        track.latest = earlier;
    }
    track.count = 0;
}

}  // namespace elq
