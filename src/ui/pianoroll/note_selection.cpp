/*
 * Keeps the selected notes as pointers to their note-on events in an unordered set, so membership
 * tests are quick but the set carries no order. The rubber band works from the laid-out note
 * labels, while SelectAll, Prune and InChainOrder walk a chain of the store from First along Next.
 */
#include "ui/pianoroll/note_selection.h"

#include <algorithm>

#include "chains/chain_store.h"
#include "ui/pianoroll/note_layout.h"

namespace elq::pianoroll {

void NoteSelection::Toggle(Pointer on) {
    // erase returns the count removed, so a note that was not selected is added instead.
    if (!notes_.erase(on)) notes_.insert(on);
}

void NoteSelection::Replace(Pointer from, Pointer to) {
    // Only a selected note passes its place on; an unselected from leaves the set untouched.
    if (from == to || !notes_.erase(from)) return;
    notes_.insert(to);
}

void NoteSelection::AddInRect(const std::vector<NoteLabel>& labels, int height, double left,
                              double top, double right, double bottom) {
    // Swapping lets the rectangle be dragged in any direction; edges that only touch still count
    // as meeting.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    for (const NoteLabel& l : labels) {
        if (l.left <= right && l.left + l.width >= left && l.top <= bottom && l.top + height >= top)
            notes_.insert(l.tag);
    }
}

void NoteSelection::SelectAll(const ChainStore& store, int chain, int channel, int track) {
    notes_.clear();
    if (!ChainStore::IsDataChain(chain)) return;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        const ChainEvent& e = store.Event(p);
        if (store.IsNoteOn(p) && e.Status % 16 == channel && e.Track == track) notes_.insert(p);
    }
}

void NoteSelection::Prune(const ChainStore& store, int chain) {
    std::erase_if(notes_, [&](Pointer p) {
        return !store.IsLiveEvent(p) || !store.IsNoteOn(p) || store.Event(p).Chain != chain;
    });
}

std::vector<Pointer> NoteSelection::InChainOrder(const ChainStore& store, int chain) const {
    std::vector<Pointer> out;
    if (notes_.empty() || !ChainStore::IsDataChain(chain)) return out;
    out.reserve(notes_.size());
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        if (notes_.count(p) != 0) out.push_back(p);
    }
    return out;
}

}  // namespace elq::pianoroll
