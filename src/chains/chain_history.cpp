#include "chains/chain_history.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "chains/chain_store.h"

namespace elq {

namespace {

using Record = ChainHistory::Record;

std::vector<Pointer> EventsOf(const ChainStore& store, int chain) {
    std::vector<Pointer> out;
    if (chain == 0) return out;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next)
        out.push_back(p);
    return out;
}

Record Copy(const ChainEvent& e) {
    Record r;
    r.Ticks = e.Ticks;
    r.Status = e.Status;
    r.Data1 = e.Data1;
    r.Data2 = e.Data2;
    r.Track = e.Track;
    r.Text = e.Text;
    return r;
}

}  // namespace

ChainHistory::Snapshot ChainHistory::Take(const ChainStore& store, int chain) {
    Snapshot s;
    const ChainHeader& header = store.Header(chain);
    s.Division = header.Division;
    s.FileType = header.FileType;
    const std::vector<Pointer> events = EventsOf(store, chain);
    const std::vector<Pointer> map = EventsOf(store, ChainStore::MapChain(chain));
    std::unordered_map<Pointer, int32_t> index;
    index.reserve(events.size() + map.size());
    for (const auto& list : {&events, &map}) {
        for (Pointer p : *list)
            index.emplace(p, static_cast<int32_t>(index.size()));
    }
    auto copyList = [&](const std::vector<Pointer>& list, std::vector<Record>& out) {
        out.reserve(list.size());
        for (Pointer p : list) {
            Record r = Copy(store.Event(p));
            const auto partner = index.find(store.Event(p).Partner);
            if (partner != index.end()) r.Partner = partner->second;
            out.push_back(std::move(r));
        }
    };
    copyList(events, s.events);
    copyList(map, s.map);
    return s;
}

void ChainHistory::Restore(ChainStore& store, int chain, const Snapshot& s) {
    ChainHeader header = store.Header(chain);
    // chain: emptying the current chain skips realigning its time signatures at every removal
    const int current = store.CurrentChain();
    store.SetCurrentChain(chain);
    store.ClearChain(chain);
    store.SetCurrentChain(current);
    std::vector<Pointer> pointers;
    pointers.reserve(s.Size());
    auto append = [&](int target, const std::vector<Record>& records) {
        for (const Record& r : records) {
            pointers.push_back(store.InsertAfter(target, store.Last(target), r.Ticks, r.Status,
                                                 r.Data1, r.Data2, r.Text, 0, r.Track, false));
        }
    };
    append(chain, s.events);
    const int map = ChainStore::MapChain(chain);
    if (map != 0) append(map, s.map);
    size_t i = 0;
    for (const auto& list : {&s.events, &s.map}) {
        if (list == &s.map && map == 0) break;
        for (const Record& r : *list) {
            if (r.Partner >= 0 && static_cast<size_t>(r.Partner) < pointers.size())
                store.Event(pointers[i]).Partner = pointers[static_cast<size_t>(r.Partner)];
            ++i;
        }
    }
    header.Division = s.Division;
    header.FileType = s.FileType;
    header.Changed = true;
    header.Cursor = chain;
    store.Header(chain) = header;
}

ChainHistory::ChainSteps* ChainHistory::Steps(int chain) {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &chains_[static_cast<size_t>(chain)];
}

const ChainHistory::ChainSteps* ChainHistory::Steps(int chain) const {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &chains_[static_cast<size_t>(chain)];
}

void ChainHistory::Begin(const ChainStore& store, int chain) {
    if (ChainSteps* steps = Steps(chain)) steps->before = Take(store, chain);
}

void ChainHistory::Commit(const ChainStore& store, int chain) {
    ChainSteps* steps = Steps(chain);
    if (steps == nullptr || !steps->before) return;
    Snapshot before = std::move(*steps->before);
    steps->before.reset();
    if (before == Take(store, chain)) return;
    steps->undo.push_back(std::move(before));
    steps->redo.clear();
    Trim(*steps);
}

void ChainHistory::Trim(ChainSteps& steps) const {
    size_t total = 0;
    for (const auto& list : {&steps.undo, &steps.redo}) {
        for (const Snapshot& s : *list)
            total += s.Size();
    }
    // The steps furthest from now go first: the oldest undo steps, then the last redo ones.
    while (total > max_records_ && steps.undo.size() + steps.redo.size() > 1) {
        auto& from = !steps.undo.empty() ? steps.undo : steps.redo;
        total -= from.front().Size();
        from.pop_front();
    }
}

bool ChainHistory::Undo(ChainStore& store, int chain) {
    ChainSteps* steps = Steps(chain);
    if (steps == nullptr || steps->undo.empty()) return false;
    steps->before.reset();
    steps->redo.push_back(Take(store, chain));
    Restore(store, chain, steps->undo.back());
    steps->undo.pop_back();
    Trim(*steps);
    return true;
}

bool ChainHistory::Redo(ChainStore& store, int chain) {
    ChainSteps* steps = Steps(chain);
    if (steps == nullptr || steps->redo.empty()) return false;
    steps->before.reset();
    steps->undo.push_back(Take(store, chain));
    Restore(store, chain, steps->redo.back());
    steps->redo.pop_back();
    Trim(*steps);
    return true;
}

bool ChainHistory::CanUndo(int chain) const {
    const ChainSteps* steps = Steps(chain);
    return steps != nullptr && !steps->undo.empty();
}

bool ChainHistory::CanRedo(int chain) const {
    const ChainSteps* steps = Steps(chain);
    return steps != nullptr && !steps->redo.empty();
}

void ChainHistory::Drop(int chain) {
    if (ChainSteps* steps = Steps(chain)) *steps = ChainSteps{};
}

}  // namespace elq
