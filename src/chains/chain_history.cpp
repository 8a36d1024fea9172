#include "chains/chain_history.h"

#include <algorithm>
#include <unordered_set>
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

// The record without its links and work value: what an event is, wherever it stands.
ChainEvent Content(ChainEvent e) {
    e.Prev = e.Next = e.Partner = kNoPointer;
    e.Scratch = 0;
    return e;
}

// Scratch is a work value (pairing, piano-roll labels): a change of it alone is no edit.
bool SameRecord(const ChainEvent& a, const ChainEvent& b) {
    return a.Prev == b.Prev && a.Next == b.Next && a.Partner == b.Partner &&
           Content(a) == Content(b);
}

// The header without what moves on its own (the search cursor, the changed flag).
bool SameHeader(ChainHeader a, ChainHeader b) {
    a.Cursor = b.Cursor = 0;
    a.Changed = b.Changed = false;
    return a == b;
}

// Bytes of a text beyond the string itself.
size_t HeapBytes(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// What a placed event keeps beside its record: its two entries in the id maps.
constexpr size_t kIdEntryBytes = 64;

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

// Turns the journal of one edit into a step: the records of the chain and its map that the
// edit changed, as they were and as they are, in list order behind the unchanged event (or
// head) each run of them follows.
class ChainHistory::StepBuilder {
  public:
    StepBuilder(ChainHistory& history, ChainSteps& steps, const ChainStore& store, int chain,
                const ChangeJournal& journal)
        : history_(history),
          steps_(steps),
          store_(store),
          chain_(chain),
          map_(ChainStore::MapChain(chain)),
          journal_(journal) {}

    Step Build() {
        CollectChanged();
        Step step;
        for (Pointer p : changed_) {
            if (InChain(Now(p)) && !InChain(Was(p))) Unmap(p);  // a stale id of a new event
        }
        step.before = Side(true);
        for (Pointer p : changed_) {
            if (InChain(Was(p)) && !InChain(Now(p))) Unmap(p);
        }
        step.after = Side(false);
        const auto header = journal_.headers.find(chain_);
        if (header != journal_.headers.end() &&
            !SameHeader(header->second, store_.Header(chain_))) {
            step.header_before = header->second;
            step.header_after = store_.Header(chain_);
        }
        return step;
    }

  private:
    bool InChain(const ChainEvent& e) const {
        return e.Status != kStatusFree && e.Status != kStatusHead &&
               (e.Chain == chain_ || (map_ != 0 && e.Chain == map_));
    }
    const ChainEvent& Now(Pointer p) const { return store_.Event(p); }
    const ChainEvent& Was(Pointer p) const {
        const auto it = journal_.events.find(p);
        return it != journal_.events.end() ? it->second : store_.Event(p);
    }
    const ChainEvent& At(Pointer p, bool before) const { return before ? Was(p) : Now(p); }

    void CollectChanged() {
        for (const auto& [p, was] : journal_.events) {
            if (!ChainStore::IsEventPointer(p) || SameRecord(was, Now(p))) continue;
            if (InChain(was) || InChain(Now(p))) changed_.insert(p);
        }
        // An event that one side lacks comes back in a new record: an unchanged partner that
        // points at it goes into the step too, so that its Partner follows.
        std::vector<Pointer> partners;
        for (Pointer p : changed_) {
            const bool was = InChain(Was(p));
            if (was == InChain(Now(p))) continue;
            const Pointer q = At(p, was).Partner;
            if (ChainStore::IsEventPointer(q) && store_.IsValidPointer(q) &&
                !changed_.contains(q) && InChain(Now(q)) && Now(q).Partner == p) {
                partners.push_back(q);
            }
        }
        changed_.insert(partners.begin(), partners.end());
        order_.assign(changed_.begin(), changed_.end());
        std::sort(order_.begin(), order_.end());
    }

    std::vector<Placed> Side(bool before) {
        std::unordered_set<Pointer> side;
        for (Pointer p : order_) {
            if (InChain(At(p, before))) side.insert(p);
        }
        std::vector<Placed> out;
        out.reserve(side.size());
        for (Pointer start : order_) {
            if (!side.contains(start) || side.contains(At(start, before).Prev)) continue;
            Ref after = RefTo(At(start, before).Prev, before);
            for (Pointer p = start; side.contains(p); p = At(p, before).Next) {
                Placed x;
                x.id = IdOf(p);
                x.after = after;
                // Pairs and twins lie within the chain and its map; a Partner pointing
                // elsewhere is stale and comes back as none.
                const Ref partner = RefTo(At(p, before).Partner, before);
                x.partner = partner >= kFirstId ? partner : 0;
                x.record = Content(At(p, before));
                after = x.id;
                out.push_back(std::move(x));
            }
        }
        return out;
    }

    // An event of the chain in that state by its id; anything else as the pointer it is.
    Ref RefTo(Pointer p, bool before) {
        if (ChainStore::IsEventPointer(p) && store_.IsValidPointer(p) && InChain(At(p, before)))
            return IdOf(p);
        return p;
    }

    Ref IdOf(Pointer p) {
        const auto [it, fresh] = steps_.id_of.try_emplace(p, 0);
        if (fresh) {
            it->second = history_.next_id_++;
            steps_.pointer_of[it->second] = p;
        }
        return it->second;
    }

    void Unmap(Pointer p) {
        const auto it = steps_.id_of.find(p);
        if (it == steps_.id_of.end()) return;
        steps_.pointer_of.erase(it->second);
        steps_.id_of.erase(it);
    }

    ChainHistory& history_;
    ChainSteps& steps_;
    const ChainStore& store_;
    const int chain_;
    const int map_;
    const ChangeJournal& journal_;
    std::unordered_set<Pointer> changed_;
    std::vector<Pointer> order_;  // changed_ in a fixed order
};

ChainHistory::ChainSteps* ChainHistory::Steps(int chain) {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &chains_[static_cast<size_t>(chain)];
}

const ChainHistory::ChainSteps* ChainHistory::Steps(int chain) const {
    if (chain < kFirstUserChain || chain > kLastUserChain) return nullptr;
    return &chains_[static_cast<size_t>(chain)];
}

void ChainHistory::Begin(ChainStore& store, int chain) {
    store.CloseJournal();
    open_chain_ = 0;
    if (Steps(chain) == nullptr) return;
    store.OpenJournal();
    open_chain_ = chain;
}

void ChainHistory::Commit(ChainStore& store, int chain) {
    const std::unique_ptr<ChangeJournal> journal = store.CloseJournal();
    const bool followed = open_chain_ == chain;
    open_chain_ = 0;
    ChainSteps* steps = Steps(chain);
    if (journal == nullptr || !followed || steps == nullptr) return;
    Step step = StepBuilder(*this, *steps, store, chain, *journal).Build();
    if (step.before.empty() && step.after.empty() && !step.header_before) return;
    step.age = next_age_++;
    step.bytes = sizeof(Step);
    for (const auto* side : {&step.before, &step.after}) {
        for (const Placed& x : *side)
            step.bytes += sizeof(Placed) + kIdEntryBytes + HeapBytes(x.record.Text);
    }
    while (!steps->redo.empty())
        Forget(steps->redo, false);
    bytes_ += step.bytes;
    steps->undo.push_back(std::move(step));
    Trim(&steps->undo.back());
}

bool ChainHistory::Apply(ChainStore& store, int chain, ChainSteps& steps,
                         const std::vector<Placed>& remove, const std::vector<Placed>& place,
                         const std::optional<ChainHeader>& header) {
    const int map = ChainStore::MapChain(chain);
    auto pointerOf = [&](Ref r) -> Pointer {
        if (r < kFirstId) return static_cast<Pointer>(r);
        const auto it = steps.pointer_of.find(r);
        return it != steps.pointer_of.end() ? it->second : kNoPointer;
    };
    auto isChainEvent = [&](Pointer p) {
        return store.IsLiveEvent(p) &&
               (store.Event(p).Chain == chain || (map != 0 && store.Event(p).Chain == map));
    };
    // The chain must hold what the step removes, as the step has it, and what it places
    // follows events that are there.
    std::unordered_set<Ref> removed;
    std::unordered_set<Ref> placed;
    for (const Placed& x : remove) {
        const Pointer p = pointerOf(x.id);
        if (!isChainEvent(p) || Content(std::as_const(store).Event(p)) != x.record) return false;
        removed.insert(x.id);
    }
    int fresh = 0;
    for (const Placed& x : place) {
        const bool known = x.after < kFirstId || placed.contains(x.after) ||
                           (!removed.contains(x.after) && isChainEvent(pointerOf(x.after)));
        if (!known) return false;
        if (!removed.contains(x.id)) ++fresh;
        placed.insert(x.id);
    }
    store.EnsureFreeRecords(fresh);  // may throw; nothing is changed yet

    for (const Placed& x : remove) {
        const Pointer p = pointerOf(x.id);
        store.Unlink(p);
        if (placed.contains(x.id)) continue;  // it comes back in its other form
        ChainEvent& e = store.Event(p);
        e.Status = kStatusFree;
        e.Chain = kFreeChain;
        store.LinkAfter(p, kFreeListHead);
        ++store.free_count_;
        steps.pointer_of.erase(x.id);
        steps.id_of.erase(p);
    }
    for (const Placed& x : place) {
        Pointer p = pointerOf(x.id);
        if (!removed.contains(x.id)) {
            p = store.TakeRecord();
            steps.pointer_of[x.id] = p;
            steps.id_of[p] = x.id;
        }
        store.Event(p) = x.record;
        store.LinkAfter(p, pointerOf(x.after));
    }
    for (const Placed& x : place)
        store.Event(pointerOf(x.id)).Partner = pointerOf(x.partner);

    // The search cursor stays near the edit: FindPosition starts from its head instead when
    // the record it names has left the chain.
    ChainHeader restored = header ? *header : store.Header(chain);
    restored.Changed = true;
    restored.Cursor = store.Header(chain).Cursor;
    store.Header(chain) = restored;
    return true;
}

Result<bool> ChainHistory::Move(ChainStore& store, int chain, bool undo) {
    store.CloseJournal();
    open_chain_ = 0;
    ChainSteps* steps = Steps(chain);
    if (steps == nullptr) return false;
    std::deque<Step>& from = undo ? steps->undo : steps->redo;
    std::deque<Step>& to = undo ? steps->redo : steps->undo;
    if (from.empty()) return false;
    Step& step = from.back();
    bool applied = false;
    try {
        applied = undo ? Apply(store, chain, *steps, step.after, step.before, step.header_before)
                       : Apply(store, chain, *steps, step.before, step.after, step.header_after);
    } catch (const PoolFullError& full) {
        return Status::Error(full.what());  // Apply changes nothing before it has the room
    }
    if (!applied) {
        Drop(chain);
        return false;
    }
    to.push_back(std::move(step));
    from.pop_back();
    return true;
}

Result<bool> ChainHistory::Undo(ChainStore& store, int chain) {
    return Move(store, chain, true);
}

Result<bool> ChainHistory::Redo(ChainStore& store, int chain) {
    return Move(store, chain, false);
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
    ChainSteps* steps = Steps(chain);
    if (steps == nullptr) return;
    while (!steps->undo.empty())
        Forget(steps->undo, true);
    while (!steps->redo.empty())
        Forget(steps->redo, true);
    ReleaseIdsIfIdle(*steps);
    if (open_chain_ == chain) open_chain_ = 0;  // the edit under way makes no step
}

// Removes the oldest (front) or newest step of a list.
void ChainHistory::Forget(std::deque<Step>& from, bool front) {
    bytes_ -= front ? from.front().bytes : from.back().bytes;
    if (front) {
        from.pop_front();
    } else {
        from.pop_back();
    }
}

// A chain without steps lets go of its ids.
void ChainHistory::ReleaseIdsIfIdle(ChainSteps& steps) {
    if (!steps.undo.empty() || !steps.redo.empty()) return;
    steps.pointer_of = {};
    steps.id_of = {};
}

// Undo steps go oldest first, whatever their chain; then redo steps, the furthest first.
void ChainHistory::Trim(const Step* keep) {
    while (bytes_ > max_bytes_) {
        ChainSteps* victim = nullptr;
        bool fromUndo = true;
        for (bool undo : {true, false}) {
            for (ChainSteps& steps : chains_) {
                std::deque<Step>& list = undo ? steps.undo : steps.redo;
                if (list.empty() || &list.front() == keep) continue;
                if (victim == nullptr ||
                    list.front().age < (undo ? victim->undo : victim->redo).front().age) {
                    victim = &steps;
                }
            }
            if (victim != nullptr) {
                fromUndo = undo;
                break;
            }
        }
        if (victim == nullptr) return;
        Forget(fromUndo ? victim->undo : victim->redo, true);
        ReleaseIdsIfIdle(*victim);
    }
}

}  // namespace elq
