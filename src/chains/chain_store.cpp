#include "chains/chain_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace elq {

namespace {

void MarkFree(ChainEvent& e) {
    e.Status = kStatusFree;
    e.Chain = kFreeChain;
}

}  // namespace

ChainStore::ChainStore() {
    SetMaxEvents(DefaultMaxEvents());
    InitStore();
}

void ChainStore::SetMaxEvents(int64_t events) {
    pool_limit_ =
        static_cast<Pointer>(kFreeListHead + std::clamp<int64_t>(events, 0, kMaxStoreEvents));
}

void ChainStore::InitStore() {
    blocks_.clear();
    capacity_ = 0;
    free_count_ = 0;
    pool_top_ = kFreeListHead;
    current_chain_ = 1;
    GrowPool();
    for (int n = 1; n <= kFreeChain; ++n) {
        ChainHeader& h = Header(n);
        h = ChainHeader{};
        h.Cursor = n;
        ChainEvent& head = Event(n);
        head = ChainEvent{};
        head.Prev = head.Next = n;
        head.Status = kStatusHead;
        head.Chain = static_cast<int16_t>(n);
    }
}

void ChainStore::GrowPool() {
    const int64_t wanted = capacity_ + kCapacityStep;
    try {
        const auto end = static_cast<size_t>(wanted) + 1;  // records 0..wanted
        while (blocks_.size() * kBlockSize < end)
            blocks_.emplace_back(kBlockSize);
        for (size_t b = static_cast<size_t>(capacity_ + 1) / kBlockSize; b < blocks_.size(); ++b)
            blocks_[b].ConstructUpTo(std::min<size_t>(kBlockSize, end - b * kBlockSize));
    } catch (const std::bad_alloc&) {
        throw PoolFullError(kOutOfEventsMessage);
    }
    capacity_ = wanted;
}

// Makes sure that count records can be taken without failing, so that an operation which
// links several records either links them all or none.
void ChainStore::EnsureFreeRecords(int count) {
    const int64_t fresh = count - free_count_;
    if (fresh <= 0) return;
    if (pool_top_ + fresh > pool_limit_) {
        throw PoolFullError(kOutOfEventsMessage);
    }
    while (pool_top_ + fresh > capacity_)
        GrowPool();
}

// The caller has made sure with EnsureFreeRecords that a record is there.
Pointer ChainStore::TakeRecord() {
    Pointer p = Event(kFreeListHead).Next;
    if (p == kFreeListHead) return ++pool_top_;
    Unlink(p);
    --free_count_;
    return p;
}

void ChainStore::LinkAfter(Pointer p, Pointer after) {
    ChainEvent& e = Event(p);
    ChainEvent& a = Event(after);
    e.Prev = after;
    e.Next = a.Next;
    Event(a.Next).Prev = p;
    a.Next = p;
}

void ChainStore::Unlink(Pointer p) {
    ChainEvent& e = Event(p);
    Event(e.Prev).Next = e.Next;
    Event(e.Next).Prev = e.Prev;
}

bool ChainStore::IsLiveEvent(Pointer p) const {
    return IsEventPointer(p) && p <= pool_top_ && Event(p).Status != kStatusFree;
}

// Records of the pending chain carry the chain they target, so any live record may precede one
// of them.
bool ChainStore::CanLinkAfter(Pointer after, int chain) const {
    if (after == chain) return true;
    if (!IsLiveEvent(after)) return false;
    return chain == kPendingChain || Event(after).Chain == chain;
}

bool ChainStore::IsPlaceInChain(Pointer p, int chain) const {
    return p == chain || (IsLiveEvent(p) && Event(p).Chain == chain);
}

Pointer ChainStore::FindPosition(int32_t ticks, int chain) {
    if (!IsDataChain(chain)) return kNoPointer;
    // The walk only reads: through the const view it stays out of an open journal.
    const ChainStore& view = *this;
    const Pointer cursor = view.Header(chain).Cursor;
    // A cursor that another chain's event or a freed record took over would link the new
    // event into a foreign list.
    Pointer p = IsPlaceInChain(cursor, chain) ? cursor : chain;
    // The walk starts from the cursor or from either end of the chain, whichever is nearest in
    // time: adding near the end stays cheap however long the chain is, wherever the cursor was.
    auto distance = [&](Pointer q) {
        const int64_t at = IsEventPointer(q) ? view.Event(q).Ticks : view.Event(First(chain)).Ticks;
        return std::abs(int64_t{ticks} - at);
    };
    const Pointer last = view.Last(chain);
    if (IsEventPointer(last) && distance(last) < distance(p)) p = last;
    if (IsEventPointer(p) && distance(chain) < distance(p)) p = chain;
    if (IsEventPointer(p) && ticks < view.Event(p).Ticks) {
        do {
            p = view.Event(p).Prev;
        } while (IsEventPointer(p) && view.Event(p).Ticks > ticks);
    } else {
        for (Pointer q = view.Event(p).Next; IsEventPointer(q) && view.Event(q).Ticks <= ticks;
             q = view.Event(q).Next) {
            p = q;
        }
    }
    if (cursor != p) Header(chain).Cursor = p;
    return p;
}

Pointer ChainStore::InsertAfter(int chain, Pointer after, int32_t ticks, int status, int data1,
                                int data2, const std::string& text, Pointer partner, int track,
                                bool makeTwin) {
    if (status == kStatusHead || !IsDataChain(chain)) return kNoPointer;
    // A predecessor that is not in this chain (a stale or foreign pointer a program gave as a
    // hint) would tear two lists apart; such an event is placed by its time instead.
    if (!CanLinkAfter(after, chain)) after = FindPosition(ticks, chain);
    const bool withTwin = makeTwin && status == kMetaTimeSignature && MapChain(chain) != 0;
    EnsureFreeRecords(withTwin ? 2 : 1);
    const Pointer p = TakeRecord();
    LinkAfter(p, after);
    ChainEvent& e = Event(p);
    e.Ticks = ticks;
    e.Status = static_cast<int16_t>(status);
    e.Data1 = static_cast<int16_t>(data1);
    e.Data2 = static_cast<int16_t>(data2);
    e.Text = text;
    e.Partner = partner;
    e.Scratch = 0;
    e.PendingLength = 0;
    e.Chain = static_cast<int16_t>(chain);
    e.Track = track;
    ChainHeader& h = Header(chain);
    h.EndTicks = std::max(h.EndTicks, ticks);
    if (withTwin) e.Partner = InsertTwin(p);
    return p;
}

void ChainStore::RemoveEvent(Pointer& p, bool withPartner, bool withTwin) {
    // Heads, free records and pointers outside the pool are left alone: unlinking them would
    // tear a chain or the free list apart.
    if (!IsLiveEvent(p)) return;
    ChainEvent& e = Event(p);
    if (withPartner && IsNoteOn(p) && e.Partner != p) {
        Pointer partner = e.Partner;
        RemoveEvent(partner, false, false);
    }
    if (withTwin && e.Status == kMetaTimeSignature) {
        Pointer twin = TwinOf(p);
        if (twin != kNoPointer) RemoveEvent(twin, false, false);
    }
    const int chain = e.Chain;
    if (IsDataChain(chain) && Header(chain).Cursor == p) Header(chain).Cursor = e.Prev;
    const Pointer prev = e.Prev;
    Unlink(p);
    MarkFree(e);
    LinkAfter(p, kFreeListHead);
    ++free_count_;
    p = prev;
}

void ChainStore::ClearChain(int chain) {
    if (!IsDataChain(chain)) return;
    ChainHeader& h = Header(chain);
    h = ChainHeader{};
    h.Cursor = chain;
    const int map = MapChain(chain);
    for (int n : {chain, map}) {
        if (n != 0) ReleaseChain(n, chain, map);
    }
}

// Frees every event of chain n at once: the list moves whole to the front of the free list, in
// its own order, so a chain filled again takes the same records in the same order. A
// signature's twin in a chain other than a and b goes the usual way.
void ChainStore::ReleaseChain(int n, int a, int b) {
    const Pointer first = First(n);
    const Pointer last = Last(n);
    if (!IsEventPointer(first)) return;
    int64_t count = 0;
    for (Pointer p = first; p != n; p = Event(p).Next) {
        ChainEvent& e = Event(p);
        if (e.Status == kMetaTimeSignature) {
            Pointer twin = TwinOf(p);
            const int twinChain = twin != kNoPointer ? Event(twin).Chain : 0;
            if (twinChain != 0 && twinChain != a && twinChain != b) RemoveEvent(twin, false, false);
        }
        if (IsDataChain(e.Chain) && Header(e.Chain).Cursor == p) Header(e.Chain).Cursor = e.Chain;
        MarkFree(e);
        ++count;
    }
    ChainEvent& head = Event(n);
    head.Prev = head.Next = n;
    Header(n).Cursor = n;
    ChainEvent& freeHead = Event(kFreeListHead);
    Event(first).Prev = kFreeListHead;
    Event(last).Next = freeHead.Next;
    Event(freeHead.Next).Prev = last;
    freeHead.Next = first;
    free_count_ += count;
}

Pointer ChainStore::SeekFrom(int chain, int32_t ticks,
                             const std::function<void(const ChainEvent&)>& visit) {
    if (!IsDataChain(chain)) return kNoPointer;
    auto handOver = [&](Pointer p) {
        if (visit && IsEventPointer(p)) visit(Event(p));
    };
    Pointer p = chain;
    while (IsEventPointer(Event(p).Next)) {
        handOver(p);
        p = Event(p).Next;
        if (Event(p).Ticks >= ticks) {
            handOver(p);
            break;
        }
    }
    return p;
}

bool ChainStore::IsNoteOn(Pointer p) const {
    if (!IsValidPointer(p)) return false;
    const ChainEvent& e = Event(p);
    return e.Status >= 144 && e.Status <= 159 && e.Data2 > 0;
}

bool ChainStore::IsNoteOff(Pointer p) const {
    if (!IsValidPointer(p)) return false;
    const ChainEvent& e = Event(p);
    return e.Status >= 128 && e.Status <= 159 && !IsNoteOn(p);
}

bool ChainStore::MatchesChannel(Pointer p, int channel) const {
    if (!IsValidPointer(p)) return false;
    const ChainEvent& e = Event(p);
    if (e.Status < 128) return true;
    return channel == -1 || e.Status % 16 == channel;
}

}  // namespace elq
