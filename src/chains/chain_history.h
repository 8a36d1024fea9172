// Undo and redo of edits to the user chains, one history per chain, shared by the windows that
// edit chains. A step is a copy of the chain as it was: its events and its time-signature map
// with the links between them, its division and its file type.
//
//   history.Begin(store, chain);   // before the edit
//   ... change the chain ...
//   history.Commit(store, chain);  // one undo step, none when nothing changed
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "chains/chain_event.h"

namespace elq {

class ChainStore;

class ChainHistory {
  public:
    // Steps are kept while all the records they copy together stay within maxRecords per chain;
    // the oldest go first, but the newest step is always kept.
    explicit ChainHistory(size_t maxRecords = 4'000'000) : max_records_(maxRecords) {}

    void Begin(const ChainStore& store, int chain);
    void Commit(const ChainStore& store, int chain);
    // Put the chain back as it was before the last step (after the undone one); the chain is
    // marked changed. False, and the chain untouched, when there is nothing to undo (redo).
    bool Undo(ChainStore& store, int chain);
    bool Redo(ChainStore& store, int chain);
    bool CanUndo(int chain) const;
    bool CanRedo(int chain) const;
    // Forgets the chain's steps: call it when the chain is cleared or loaded.
    void Drop(int chain);

    // A copy of one chain. Partners are indices into events followed by map (-1 for none).
    struct Record {
        int32_t Ticks = 0;
        int16_t Status = 0;
        int16_t Data1 = 0;
        int16_t Data2 = 0;
        int16_t Track = 0;
        int32_t Partner = -1;
        std::string Text;
        bool operator==(const Record&) const = default;
    };
    struct Snapshot {
        std::vector<Record> events;
        std::vector<Record> map;
        int32_t Division = 0;
        int16_t FileType = 0;
        bool operator==(const Snapshot&) const = default;
        size_t Size() const { return events.size() + map.size(); }
    };
    static Snapshot Take(const ChainStore& store, int chain);
    static void Restore(ChainStore& store, int chain, const Snapshot& snapshot);

  private:
    struct ChainSteps {
        std::optional<Snapshot> before;  // between Begin and Commit
        std::deque<Snapshot> undo;
        std::deque<Snapshot> redo;
    };
    ChainSteps* Steps(int chain);
    const ChainSteps* Steps(int chain) const;
    void Trim(ChainSteps& steps) const;

    size_t max_records_;
    std::array<ChainSteps, kLastUserChain + 1> chains_;
};

}  // namespace elq
