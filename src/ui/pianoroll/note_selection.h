// The notes the user has selected in the piano roll, by their note-ons. An edit that makes new
// records for a note (a move) hands the new pointer over with Replace; undo and redo, which
// bring back records under new pointers, clear it.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "chains/chain_event.h"

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

struct NoteLabel;

class NoteSelection {
  public:
    void Clear() { notes_.clear(); }
    void Add(Pointer on) { notes_.insert(on); }
    void Remove(Pointer on) { notes_.erase(on); }
    void Toggle(Pointer on);
    void Replace(Pointer from, Pointer to);
    bool Contains(Pointer on) const { return notes_.count(on) != 0; }
    bool Empty() const { return notes_.empty(); }
    size_t Size() const { return notes_.size(); }

    // Adds the notes whose labels meet the rectangle (twips of the grid).
    void AddInRect(const std::vector<NoteLabel>& labels, int height, double left, double top,
                   double right, double bottom);
    // Every note of the chain on the track and channel.
    void SelectAll(const ChainStore& store, int chain, int channel, int track);
    // Drops what is no longer a note-on of chain.
    void Prune(const ChainStore& store, int chain);
    // The note-ons in the chain's order.
    std::vector<Pointer> InChainOrder(const ChainStore& store, int chain) const;

  private:
    std::unordered_set<Pointer> notes_;
};

}  // namespace elq::pianoroll
