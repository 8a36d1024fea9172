// Undo and redo for the editors: per chain, a stack of the chain's events as they were before
// each edit and one of the states that undo replaced. An edit is bracketed by Begin and Commit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chains/chain_event.h"

namespace elq {

class ChainStore;

class ChainHistory {
  public:
    // Before an edit of chain: remembers its events.
    void Begin(const ChainStore& store, int chain);
    // After the edit: one undo step, unless the events are as Begin found them.
    void Commit(const ChainStore& store, int chain);
    // Put the chain back to the state before the last step (after the last undone one); false
    // when there is none.
    bool Undo(ChainStore& store, int chain);
    bool Redo(ChainStore& store, int chain);
    bool CanUndo(int chain) const;
    bool CanRedo(int chain) const;
    // Forgets every step of chain (a new file was loaded into it, or it was cleared).
    void Drop(int chain);

  private:
    // An event with its partner given as an index into the same snapshot (-1: none).
    struct Record {
        int32_t ticks = 0;
        int16_t status = 0;
        int16_t data1 = 0;
        int16_t data2 = 0;
        int16_t track = 0;
        int32_t partner = -1;
        bool inMap = false;
        std::string text;
        bool operator==(const Record&) const = default;
    };
    using Snapshot = std::vector<Record>;
    struct Stacks {
        std::vector<Snapshot> undo;
        std::vector<Snapshot> redo;
        Snapshot pending;
        bool begun = false;
    };

    static Snapshot Take(const ChainStore& store, int chain);
    static void Restore(ChainStore& store, int chain, const Snapshot& snapshot);
    Stacks* StacksOf(int chain);
    const Stacks* StacksOf(int chain) const;

    std::array<Stacks, kLastUserChain + 1> stacks_{};
};

}  // namespace elq
