// Note-level operations: pairing note-ons with note-offs, adding and changing notes, and
// putting track names in their place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chains/chain_store.h"

namespace elq {

namespace {

constexpr int kKeys = 128;
constexpr int kChannels = 16;
constexpr size_t kKeysPerTrack = size_t{kKeys} * kChannels;
// Tracks below this get a table of their own; the rare others share a hash map.
constexpr int32_t kTableTracks = 256;

// Stack tops of tracks without a table of their own: open addressing with linear probing, which
// costs far less per note than a node-based map when a file has thousands of tracks.
class FlatTops {
  public:
    Pointer& operator[](uint64_t key) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Slot& slot = Find(slots_, key + 1);
        if (slot.key == 0) {
            slot.key = key + 1;
            ++used_;
        }
        return slot.top;
    }
    // Calls visit(key, top) for every key that has one.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Slot& slot : slots_)
            if (slot.key != 0) visit(slot.key - 1, slot.top);
    }

  private:
    struct Slot {
        uint64_t key = 0;  // the key + 1; 0 for an empty slot
        Pointer top = kNoPointer;
    };
    static Slot& Find(std::vector<Slot>& slots, uint64_t stored) {
        const size_t mask = slots.size() - 1;
        size_t i = static_cast<size_t>(stored * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots[i].key != 0 && slots[i].key != stored)
            i = (i + 1) & mask;
        return slots[i];
    }
    void Grow() {
        std::vector<Slot> bigger(std::max<size_t>(64, 2 * slots_.size()));
        for (const Slot& slot : slots_)
            if (slot.key != 0) Find(bigger, slot.key) = slot;
        slots_.swap(bigger);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// One stack of unpaired note-ons per track, channel and key; the stack links run through
// Scratch.
class OpenNotes {
  public:
    // Keys outside 0..127 cannot be real MIDI notes and take no part in pairing.
    static bool Fits(const ChainEvent& e) { return e.Data1 >= 0 && e.Data1 < kKeys; }

    Pointer& Top(const ChainEvent& e) {
        const size_t index =
            static_cast<size_t>(e.Status % kChannels) * kKeys + static_cast<size_t>(e.Data1);
        if (e.Track >= 0 && e.Track < kTableTracks) return TableOf(e.Track)[index];
        return others_[static_cast<uint64_t>(static_cast<uint32_t>(e.Track)) * kKeysPerTrack +
                       index];
    }

    // Calls close(top) for every stack that is left, in the order of track, channel and key.
    template <typename Close>
    void ForEachOpen(Close close) const {
        for (int32_t track = 0; track < kTableTracks; ++track) {
            if (!tables_[static_cast<size_t>(track)]) continue;
            for (const Pointer top : *tables_[static_cast<size_t>(track)])
                if (top != kNoPointer) close(top);
        }
        std::vector<std::pair<uint64_t, Pointer>> others;
        others_.ForEach([&](uint64_t key, Pointer top) {
            if (top != kNoPointer) others.push_back({key, top});
        });
        std::sort(others.begin(), others.end());
        for (const auto& [key, top] : others)
            close(top);
    }

  private:
    using Table = std::array<Pointer, kKeysPerTrack>;
    Table& TableOf(int32_t track) {
        std::unique_ptr<Table>& table = tables_[static_cast<size_t>(track)];
        if (!table) table = std::make_unique<Table>(Table{});
        return *table;
    }

    std::array<std::unique_ptr<Table>, kTableTracks> tables_{};
    FlatTops others_;
};

bool IsNoteStatus(int status) {
    return status >= 128 && status <= 159;
}

// IsNoteOn for a record at hand.
bool OpensNote(const ChainEvent& e) {
    return e.Status >= 144 && e.Status <= 159 && e.Data2 > 0;
}

}  // namespace

void ChainStore::PairNotes(int chain) {
    // Scratch links the note-ons of a stack; the same walk clears it and pairs.
    OpenNotes open;
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next) {
        ChainEvent& e = Event(p);
        e.Scratch = 0;
        if (!IsNoteStatus(e.Status) || !OpenNotes::Fits(e)) continue;
        Pointer& top = open.Top(e);
        if (OpensNote(e)) {
            e.Scratch = top;
            top = p;
            continue;
        }
        if (top == kNoPointer) {
            RemoveEvent(p, true, true);  // an orphan; p becomes the record before it
            continue;
        }
        ChainEvent& on = Event(top);
        on.Partner = p;
        e.Partner = top;
        top = on.Scratch;
    }
    const int32_t chainEnd = std::max(Event(Last(chain)).Ticks, Header(chain).EndTicks);
    open.ForEachOpen([&](Pointer top) {
        // The latest note-on first: read back, it takes the first of these note-offs.
        for (Pointer on = top; on != kNoPointer; on = Event(on).Scratch)
            CloseNote(chain, on, chainEnd);
    });
}

// Gives a note-on that no note-off ends one of its own, where its track ends.
void ChainStore::CloseNote(int chain, Pointer on, int32_t chainEnd) {
    const ChainEvent& e = Event(on);
    const std::vector<int32_t>& ends = Header(chain).TrackEnds;
    const bool known = e.Track >= 1 && static_cast<size_t>(e.Track) <= ends.size();
    const int32_t end =
        std::max(e.Ticks, known ? ends[static_cast<size_t>(e.Track) - 1] : chainEnd);
    // At its time it goes before the events of later tracks, where reading the saved file puts it.
    Pointer after = FindPosition(end, chain);
    while (IsEventPointer(after) && Event(after).Ticks == end && Event(after).Track > e.Track)
        after = Event(after).Prev;
    const Pointer off = InsertAfter(chain, after, end, 128 + e.Status % 16, e.Data1, 0,
                                    std::string(), on, e.Track, false);
    Event(on).Partner = off;
}

Pointer ChainStore::NotePlace(Pointer after, int32_t ticks, int status, int key,
                              Pointer own) const {
    const int channel = status % kChannels;
    auto sameNote = [&](Pointer q) {
        if (!IsEventPointer(q) || q == own) return false;
        const ChainEvent& e = Event(q);
        return e.Ticks == ticks && IsNoteStatus(e.Status) && e.Status % kChannels == channel &&
               e.Data1 == key;
    };
    const bool noteOff = status < 144;
    if (noteOff) {
        while (sameNote(after) && IsNoteOn(after))
            after = Event(after).Prev;
    } else {
        for (Pointer next = Event(after).Next; sameNote(next) && IsNoteOff(next);
             next = Event(next).Next)
            after = next;
    }
    return after;
}

Pointer ChainStore::AddNote(int chain, int channel, int32_t onTicks, int32_t offTicks, int key,
                            int velocity, int track) {
    if (!IsDataChain(chain)) return kNoPointer;
    EnsureFreeRecords(2);
    const Pointer on =
        InsertAfter(chain, NotePlace(FindPosition(onTicks, chain), onTicks, 144 + channel, key),
                    onTicks, 144 + channel, key, velocity, std::string(), kNoPointer, track, false);
    const Pointer off = InsertAfter(
        chain, NotePlace(FindPosition(offTicks, chain), offTicks, 128 + channel, key, on), offTicks,
        128 + channel, key, velocity, std::string(), on, track, false);
    Event(on).Partner = off;
    return on;
}

Pointer ChainStore::UpdateNote(Pointer on, int32_t onTicks, int32_t offTicks, int key, int velocity,
                               int channel, int track) {
    if (!IsLiveEvent(on)) return on;
    const int chain = Event(on).Chain;
    if (!IsDataChain(chain)) return on;
    Pointer off = Event(on).Partner;
    if (!IsLiveEvent(off) || off == on) off = kNoPointer;  // a note-on without its note-off
    if (key != Event(on).Data1) {
        Event(on).Data1 = static_cast<int16_t>(key);
        if (off != kNoPointer) Event(off).Data1 = static_cast<int16_t>(key);
    }
    if (velocity != Event(on).Data2) Event(on).Data2 = static_cast<int16_t>(velocity);
    const int status = channel + Event(on).Status / 16 * 16;
    if (status != Event(on).Status) {
        Event(on).Status = static_cast<int16_t>(status);
        if (off != kNoPointer)
            Event(off).Status = static_cast<int16_t>(channel + Event(off).Status / 16 * 16);
    }
    if (onTicks != Event(on).Ticks) {
        RemoveEvent(on, false, false);
        on = InsertAfter(chain, NotePlace(FindPosition(onTicks, chain), onTicks, status, key),
                         onTicks, status, key, velocity, std::string(), off, track, false);
        if (off != kNoPointer) Event(off).Partner = on;
    }
    if (off != kNoPointer && offTicks != Event(off).Ticks) {
        const int offStatus = channel + Event(off).Status / 16 * 16;
        const int release = Event(off).Data2;  // the note keeps its own release velocity
        RemoveEvent(off, false, false);
        off = InsertAfter(chain,
                          NotePlace(FindPosition(offTicks, chain), offTicks, offStatus, key, on),
                          offTicks, offStatus, key, release, std::string(), on, track, false);
        Event(on).Partner = off;
    }
    return on;
}

void ChainStore::MoveEvent(Pointer p, int32_t ticks, Pointer own) {
    if (!IsLiveEvent(p)) return;
    const ChainStore& view = *this;
    const ChainEvent& e = view.Event(p);
    const int chain = e.Chain;
    if (!IsDataChain(chain)) return;
    if (view.Header(chain).Cursor == p) Header(chain).Cursor = e.Prev;
    Unlink(p);
    Pointer after = FindPosition(ticks, chain);
    if (IsNoteStatus(e.Status)) after = NotePlace(after, ticks, e.Status, e.Data1, own);
    LinkAfter(p, after);
    Event(p).Ticks = ticks;
    if (ticks > view.Header(chain).EndTicks) Header(chain).EndTicks = ticks;
}

void ChainStore::PlaceTrackName(Pointer& p) {
    if (!IsLiveEvent(p)) return;
    const ChainEvent& e = Event(p);
    Pointer q = e.Prev;
    while (IsEventPointer(q) && Event(q).Ticks == e.Ticks)
        q = Event(q).Prev;
    for (;;) {
        const Pointer next = Event(q).Next;
        if (next == p) {
            q = next;
            continue;
        }
        const ChainEvent& n = Event(next);
        const bool before = IsEventPointer(next) && n.Ticks == e.Ticks && n.Status < 128 &&
                            !(n.Status == kMetaTrackName && n.Track > e.Track);
        if (!before) break;
        q = next;
    }
    if (q == p) return;
    const Pointer copy = InsertAfter(e.Chain, q, e.Ticks, kMetaTrackName, e.Data1, e.Data2, e.Text,
                                     e.Partner, e.Track, false);
    RemoveEvent(p, false, false);
    p = copy;
}

}  // namespace elq
