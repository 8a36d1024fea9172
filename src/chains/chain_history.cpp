#include "chains/chain_history.h"

#include <algorithm>
#include <exception>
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

namespace {

// Positions in a sorted list of pointers. The records one edit reaches mostly lie close
// together, so a table over their span finds them without hashing.
class PointerIndex {
  public:
    PointerIndex() = default;
    explicit PointerIndex(const std::vector<Pointer>& sorted) {
        if (sorted.empty()) return;
        first_ = sorted.front();
        const auto span = static_cast<size_t>(sorted.back() - first_) + 1;
        if (span <= 8 * sorted.size() + 4096) {
            dense_.assign(span, -1);
            for (size_t i = 0; i < sorted.size(); ++i)
                dense_[static_cast<size_t>(sorted[i] - first_)] = static_cast<int32_t>(i);
            return;
        }
        sparse_.reserve(sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            sparse_.emplace(sorted[i], static_cast<int32_t>(i));
    }
    // -1 when p is not in the list.
    int32_t Find(Pointer p) const {
        if (sparse_.empty()) {
            if (p < first_ || static_cast<size_t>(p - first_) >= dense_.size()) return -1;
            return dense_[static_cast<size_t>(p - first_)];
        }
        const auto it = sparse_.find(p);
        return it != sparse_.end() ? it->second : -1;
    }

  private:
    Pointer first_ = 0;
    std::vector<int32_t> dense_;
    std::unordered_map<Pointer, int32_t> sparse_;
};

// Everything of a record but its time, links and work value: an event whose record kept it
// only moved.
bool SameButTime(const ChainEvent& a, const ChainEvent& b) {
    ChainEvent x = b;
    x.Ticks = a.Ticks;
    x.Prev = a.Prev;
    x.Next = a.Next;
    x.Partner = a.Partner;
    x.Scratch = a.Scratch;
    return x == a;
}

}  // namespace

// Turns the journal of one edit into a step: the records of the chain and its map that the
// edit changed, as they were and as they are, in list order behind the unchanged event (or
// head) each run of them follows.
class ChainHistory::StepBuilder {
  public:
    StepBuilder(ChainSteps& steps, const ChainStore& store, int chain, const ChangeJournal& journal)
        : steps_(steps),
          store_(store),
          chain_(chain),
          map_(ChainStore::MapChain(chain)),
          journal_(journal) {}

    Step Build() {
        CollectChanged();
        steps_.id_of.reserve(steps_.id_of.size() + order_.size());
        Step step;
        for (size_t i = 0; i < order_.size(); ++i) {
            if (in_now_[i] && !in_was_[i]) Unmap(order_[i]);  // a stale id of a new event
        }
        step.before = Side(true, step.contents);
        for (size_t i = 0; i < order_.size(); ++i) {
            if (in_was_[i] && !in_now_[i]) Unmap(order_[i]);
        }
        step.after = Side(false, step.contents);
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
    // A record outside the changed ones is the same in both states.
    const ChainEvent& Was(Pointer p) const {
        const int32_t i = index_.Find(p);
        return i >= 0 ? *was_[static_cast<size_t>(i)] : store_.Event(p);
    }
    const ChainEvent& At(Pointer p, bool before) const { return before ? Was(p) : Now(p); }

    void CollectChanged() {
        std::vector<std::pair<Pointer, const ChainEvent*>> changed;
        changed.reserve(journal_.events.size());
        for (const auto& [p, was] : journal_.events) {
            if (!ChainStore::IsEventPointer(p) || SameRecord(was, Now(p))) continue;
            if (InChain(was) || InChain(Now(p))) changed.emplace_back(p, &was);
        }
        std::sort(changed.begin(), changed.end());
        Index(changed);
        // An event that one side lacks comes back in a new record: an unchanged partner that
        // points at it goes into the step too, so that its Partner follows.
        size_t partners = 0;
        for (size_t i = 0; i < order_.size(); ++i) {
            if (in_was_[i] == in_now_[i]) continue;
            const Pointer p = order_[i];
            const Pointer q = At(p, in_was_[i]).Partner;
            if (ChainStore::IsEventPointer(q) && store_.IsValidPointer(q) && index_.Find(q) < 0 &&
                InChain(Now(q)) && Now(q).Partner == p) {
                changed.emplace_back(q, &Now(q));
                ++partners;
            }
        }
        if (partners == 0) return;
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        Index(changed);
    }

    void Index(const std::vector<std::pair<Pointer, const ChainEvent*>>& changed) {
        order_.clear();
        was_.clear();
        for (const auto& [p, was] : changed) {
            order_.push_back(p);
            was_.push_back(was);
        }
        index_ = PointerIndex(order_);
        in_was_.assign(order_.size(), false);
        in_now_.assign(order_.size(), false);
        time_only_.assign(order_.size(), false);
        ids_.assign(order_.size(), 0);
        for (size_t i = 0; i < order_.size(); ++i) {
            in_was_[i] = InChain(*was_[i]);
            in_now_[i] = InChain(Now(order_[i]));
            time_only_[i] = in_was_[i] && in_now_[i] && SameButTime(*was_[i], Now(order_[i]));
        }
    }

    std::vector<Placed> Side(bool before, std::vector<ChainEvent>& contents) {
        const std::vector<bool>& in = before ? in_was_ : in_now_;
        auto inSide = [&](Pointer p) {
            const int32_t i = index_.Find(p);
            return i >= 0 && in[static_cast<size_t>(i)];
        };
        std::vector<Placed> out;
        out.reserve(static_cast<size_t>(std::count(in.begin(), in.end(), true)));
        for (size_t start = 0; start < order_.size(); ++start) {
            if (!in[start] || inSide(At(order_[start], before).Prev)) continue;
            Ref after = RefTo(At(order_[start], before).Prev, before);
            for (int32_t i = static_cast<int32_t>(start); i >= 0 && in[static_cast<size_t>(i)];) {
                const auto k = static_cast<size_t>(i);
                const ChainEvent& e = before ? *was_[k] : Now(order_[k]);
                Placed x;
                x.id = IdAt(k);
                x.after = after;
                // Pairs and twins lie within the chain and its map; a Partner pointing
                // elsewhere is stale and comes back as none.
                const Ref partner = RefTo(e.Partner, before);
                x.partner = partner >= kFirstId ? partner : 0;
                x.ticks = e.Ticks;
                if (!time_only_[k]) {
                    x.content = static_cast<int32_t>(contents.size());
                    contents.push_back(Content(e));
                }
                after = x.id;
                out.push_back(x);
                i = index_.Find(e.Next);
            }
        }
        return out;
    }

    // An event of the chain in that state by its id; anything else as the pointer it is.
    Ref RefTo(Pointer p, bool before) {
        if (!ChainStore::IsEventPointer(p) || !store_.IsValidPointer(p)) return p;
        const int32_t i = index_.Find(p);
        if (i >= 0) {
            const auto k = static_cast<size_t>(i);
            return (before ? in_was_[k] : in_now_[k]) ? IdAt(k) : p;
        }
        return InChain(Now(p)) ? IdOf(p) : p;
    }

    Ref IdAt(size_t k) {
        if (ids_[k] == 0) ids_[k] = IdOf(order_[k]);
        return ids_[k];
    }

    Ref IdOf(Pointer p) {
        const auto [it, fresh] = steps_.id_of.try_emplace(p, 0);
        if (fresh) {
            it->second = steps_.NextId();
            steps_.pointer_of.push_back(p);
        }
        return it->second;
    }

    void Unmap(Pointer p) { steps_.Unname(p); }

    ChainSteps& steps_;
    const ChainStore& store_;
    const int chain_;
    const int map_;
    const ChangeJournal& journal_;
    // The changed records in a fixed order, with what each was, where it stands, and its id.
    std::vector<Pointer> order_;
    std::vector<const ChainEvent*> was_;
    PointerIndex index_;
    std::vector<bool> in_was_;
    std::vector<bool> in_now_;
    std::vector<bool> time_only_;
    std::vector<Ref> ids_;
};

void ChainHistory::ChainSteps::Name(Pointer p, Ref id) {
    Unname(p);
    pointer_of[static_cast<size_t>(id - kFirstId)] = p;
    id_of[p] = id;
}

void ChainHistory::ChainSteps::Unname(Pointer p) {
    const auto it = id_of.find(p);
    if (it == id_of.end()) return;
    pointer_of[static_cast<size_t>(it->second - kFirstId)] = kNoPointer;
    id_of.erase(it);
}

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
    Step step = StepBuilder(*steps, store, chain, *journal).Build();
    if (step.before.empty() && step.after.empty() && !step.header_before) return;
    step.age = next_age_++;
    step.bytes =
        sizeof(Step) + (step.before.size() + step.after.size()) * (sizeof(Placed) + kIdEntryBytes);
    for (const ChainEvent& e : step.contents)
        step.bytes += sizeof(ChainEvent) + HeapBytes(e.Text);
    while (!steps->redo.empty())
        Forget(steps->redo, false);
    bytes_ += step.bytes;
    steps->undo.push_back(std::move(step));
    Trim(&steps->undo.back());
    Tell(chain);
}

bool ChainHistory::Abandon(ChainStore& store, int chain) {
    const bool followed = open_chain_ == chain && Steps(chain) != nullptr;
    const uint64_t age = next_age_;
    Commit(store, chain);
    // No step: the edit changed nothing, and Undo would take back the edit before it.
    if (next_age_ == age) return followed;
    try {
        const Result<bool> undone = Undo(store, chain);
        return undone.ok() && undone.value();
    } catch (const std::exception&) {
        return false;  // the chain keeps what the store's operations left, a sound chain
    }
}

std::string ChainHistory::AbandonedMessage(const std::string& reason, bool restored) {
    return "The edit could not be made: " + reason +
           (restored ? ". The chain is as it was before it."
                     : ". Taking it back failed as well: the chain keeps the part of the edit "
                       "that was made.");
}

bool ChainHistory::Apply(ChainStore& store, int chain, ChainSteps& steps, const Step& step,
                         bool undo) {
    const std::vector<Placed>& remove = undo ? step.after : step.before;
    const std::vector<Placed>& place = undo ? step.before : step.after;
    const int map = ChainStore::MapChain(chain);
    auto pointerOf = [&](Ref r) -> Pointer {
        return r < kFirstId ? static_cast<Pointer>(r) : steps.PointerOf(r);
    };
    auto isChainEvent = [&](Pointer p) {
        return store.IsLiveEvent(p) &&
               (store.Event(p).Chain == chain || (map != 0 && store.Event(p).Chain == map));
    };
    // The chain must hold what the step removes, as the step has it, and what it places
    // follows events that are there. An event kept by its time alone stays in its record.
    std::unordered_set<Ref> removed;
    std::unordered_set<Ref> placed;
    removed.reserve(remove.size());
    placed.reserve(place.size());
    for (const Placed& x : remove) {
        const Pointer p = pointerOf(x.id);
        if (!isChainEvent(p)) return false;
        const ChainEvent& now = std::as_const(store).Event(p);
        if (x.content == kTimeOnly ? now.Ticks != x.ticks
                                   : Content(now) != step.contents[static_cast<size_t>(x.content)])
            return false;
        removed.insert(x.id);
    }
    int fresh = 0;
    for (const Placed& x : place) {
        const bool known = x.after < kFirstId || placed.contains(x.after) ||
                           (!removed.contains(x.after) && isChainEvent(pointerOf(x.after)));
        if (!known) return false;
        if (!removed.contains(x.id)) {
            if (x.content == kTimeOnly) return false;
            ++fresh;
        }
        placed.insert(x.id);
    }
    store.EnsureFreeRecords(fresh);  // may throw; nothing is changed yet
    touched_.clear();

    for (const Placed& x : remove) {
        const Pointer p = pointerOf(x.id);
        store.Unlink(p);
        if (placed.contains(x.id)) continue;  // it comes back in its other form
        ChainEvent& e = store.Event(p);
        e.Status = kStatusFree;
        e.Chain = kFreeChain;
        store.LinkAfter(p, kFreeListHead);
        ++store.free_count_;
        steps.Unname(p);
    }
    for (const Placed& x : place) {
        Pointer p = pointerOf(x.id);
        const bool newRecord = !removed.contains(x.id);
        if (newRecord) {
            p = store.TakeRecord();
            steps.Name(p, x.id);
        }
        if (newRecord || x.content != kTimeOnly || store.Event(p).Ticks != x.ticks)
            touched_.push_back(p);
        if (x.content == kTimeOnly) {
            store.Event(p).Ticks = x.ticks;
        } else {
            store.Event(p) = step.contents[static_cast<size_t>(x.content)];
        }
        store.LinkAfter(p, pointerOf(x.after));
    }
    for (const Placed& x : place)
        store.Event(pointerOf(x.id)).Partner = pointerOf(x.partner);

    // The search cursor stays near the edit: FindPosition starts from its head instead when
    // the record it names has left the chain.
    const std::optional<ChainHeader>& header = undo ? step.header_before : step.header_after;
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
        applied = Apply(store, chain, *steps, step, undo);
    } catch (const PoolFullError& full) {
        return Status::Error(full.what());  // Apply changes nothing before it has the room
    }
    if (!applied) {
        Drop(chain);
        return false;
    }
    to.push_back(std::move(step));
    from.pop_back();
    Tell(chain);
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
    Tell(chain);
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
