// Where a batch of changes reached the notes of the chains: for each chain, the span of ticks
// and the streams (track, channel and key) whose note-ons and note-offs were added, removed or
// changed. Pairing again only there gives what pairing the whole chain gives, as long as the
// chain was paired before the batch.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>

#include "chains/chain_event.h"

namespace elq {

class ChainStore;

struct NoteSpan {
    int32_t first = INT32_MAX;
    int32_t last = INT32_MIN;
    std::unordered_set<uint64_t> streams;
};

class NoteChanges {
  public:
    // The stream of a note event; note events of one stream pair with each other only.
    static uint64_t StreamOf(const ChainEvent& e) {
        return uint64_t{static_cast<uint32_t>(e.Track)} << 11 |
               static_cast<uint64_t>(e.Status % 16 * 128 + e.Data1);
    }

    // Notes p and its partner as they stand now (before a removal, after an insert or a change).
    void Touch(const ChainStore& store, Pointer p);
    const std::map<int, NoteSpan>& Chains() const { return chains_; }

  private:
    void Add(const ChainEvent& e);

    std::map<int, NoteSpan> chains_;
};

// Pairs again only the streams and ticks of span in chain, which was paired before the changes
// span holds were made: the chain ends as ChainStore::PairNotes would leave it. False when that
// cannot be told from the span (a note-off of it would close a note begun before it, or none);
// only partners have changed then, and the caller pairs the whole chain.
bool PairNotesAround(ChainStore& store, int chain, const NoteSpan& span);

}  // namespace elq
