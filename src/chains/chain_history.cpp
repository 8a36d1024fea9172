#include "chains/chain_history.h"

#include <unordered_map>

#include "chains/chain_store.h"

namespace elq {

ChainHistory::Stacks* ChainHistory::StacksOf(int chain) {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &stacks_[static_cast<size_t>(chain)];
}

const ChainHistory::Stacks* ChainHistory::StacksOf(int chain) const {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &stacks_[static_cast<size_t>(chain)];
}

// The chain's events, then those of its time-signature map, so that twins keep their links.
ChainHistory::Snapshot ChainHistory::Take(const ChainStore& store, int chain) {
    Snapshot snapshot;
    std::unordered_map<Pointer, int32_t> index;
    std::vector<Pointer> pointers;
    for (int n : {chain, ChainStore::MapChain(chain)}) {
        if (n == 0) continue;
        for (Pointer p = store.First(n); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
            const ChainEvent& e = store.Event(p);
            index[p] = static_cast<int32_t>(snapshot.size());
            pointers.push_back(p);
            snapshot.push_back(
                {e.Ticks, e.Status, e.Data1, e.Data2, e.Track, -1, n != chain, e.Text});
        }
    }
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const auto found = index.find(store.Event(pointers[i]).Partner);
        if (found != index.end()) snapshot[i].partner = found->second;
    }
    return snapshot;
}

void ChainHistory::Restore(ChainStore& store, int chain, const Snapshot& snapshot) {
    const ChainHeader header = store.Header(chain);
    store.ClearChain(chain);
    std::vector<Pointer> pointers;
    pointers.reserve(snapshot.size());
    const int map = ChainStore::MapChain(chain);
    for (const Record& r : snapshot) {
        const int n = r.inMap ? map : chain;
        pointers.push_back(store.InsertAfter(n, store.Last(n), r.ticks, r.status, r.data1, r.data2,
                                             r.text, kNoPointer, r.track, false));
    }
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const int32_t partner = snapshot[i].partner;
        if (partner >= 0) store.Event(pointers[i]).Partner = pointers[static_cast<size_t>(partner)];
    }
    ChainHeader& restored = store.Header(chain);
    restored.FileName = header.FileName;
    restored.FileType = header.FileType;
    restored.Division = header.Division;
    restored.Changed = true;
    restored.Cursor = chain;
}

void ChainHistory::Begin(const ChainStore& store, int chain) {
    Stacks* s = StacksOf(chain);
    if (s == nullptr) return;
    s->pending = Take(store, chain);
    s->begun = true;
}

void ChainHistory::Commit(const ChainStore& store, int chain) {
    Stacks* s = StacksOf(chain);
    if (s == nullptr || !s->begun) return;
    s->begun = false;
    Snapshot before = std::move(s->pending);
    s->pending.clear();
    if (before == Take(store, chain)) return;
    s->undo.push_back(std::move(before));
    s->redo.clear();
}

bool ChainHistory::Undo(ChainStore& store, int chain) {
    Stacks* s = StacksOf(chain);
    if (s == nullptr || s->undo.empty()) return false;
    s->redo.push_back(Take(store, chain));
    Restore(store, chain, s->undo.back());
    s->undo.pop_back();
    return true;
}

bool ChainHistory::Redo(ChainStore& store, int chain) {
    Stacks* s = StacksOf(chain);
    if (s == nullptr || s->redo.empty()) return false;
    s->undo.push_back(Take(store, chain));
    Restore(store, chain, s->redo.back());
    s->redo.pop_back();
    return true;
}

bool ChainHistory::CanUndo(int chain) const {
    const Stacks* s = StacksOf(chain);
    return s != nullptr && !s->undo.empty();
}

bool ChainHistory::CanRedo(int chain) const {
    const Stacks* s = StacksOf(chain);
    return s != nullptr && !s->redo.empty();
}

void ChainHistory::Drop(int chain) {
    Stacks* s = StacksOf(chain);
    if (s != nullptr) *s = Stacks{};
}

}  // namespace elq
