/*
 * Collects, per chain, the tick span and the streams of the note events a batch touched: Touch
 * takes an event and its live partner, and Add keeps only note-ons and note-offs with keys 0..127.
 */
#include "chains/note_changes.h"

#include <algorithm>

#include "chains/chain_store.h"
#include "chains/open_notes.h"

namespace elq {

void NoteChanges::Touch(const ChainStore& store, Pointer p) {
    if (!store.IsLiveEvent(p)) return;
    const ChainEvent& e = store.Event(p);
    Add(e);
    // A note paired with itself, or whose partner is no longer live, adds only itself.
    if (e.Partner != p && store.IsLiveEvent(e.Partner)) Add(store.Event(e.Partner));
}

void NoteChanges::Add(const ChainEvent& e) {
    if (e.Status < 128 || e.Status > 159 || !OpenNotes::Fits(e)) return;
    NoteSpan& span = chains_[e.Chain];
    span.first = std::min(span.first, e.Ticks);
    span.last = std::max(span.last, e.Ticks);
    span.streams.insert(StreamOf(e));
}

}  // namespace elq
