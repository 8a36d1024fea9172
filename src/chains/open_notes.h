// The note-ons that wait for their note-offs while a chain is paired, per track, channel and key.
// A track rarely holds more than a few open notes at once, so each keeps a short list, searched
// from its latest entry, in one pool that all tracks share: the work stays in the cache however
// many tracks a file has. A track that comes to hold many at once gets a table of stacks instead,
// so that no file makes the search long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "chains/chain_store.h"

namespace elq {

// Gives the note-on at on, which pairing left open, a note-off where its track ends (at chainEnd
// when the track's end is not known).
void CloseOpenNote(ChainStore& store, int chain, Pointer on, int32_t chainEnd);

class OpenNotes {
  public:
    explicit OpenNotes(ChainStore& store) : store_(store) {}

    // Keys outside 0..127 cannot be real MIDI notes and take no part in pairing.
    static bool Fits(const ChainEvent& e) { return e.Data1 >= 0 && e.Data1 < kKeys; }

    // The note-on at on (whose record is e) waits for its note-off.
    void Open(const ChainEvent& e, Pointer on) { Open(TrackOf(e.Track), SlotOf(e), on); }
    // The latest waiting note-on of e's track, channel and key, which no longer waits; kNoPointer
    // when none does.
    Pointer Close(const ChainEvent& e) { return Close(TrackOf(e.Track), SlotOf(e)); }

    // Calls close(on) for every note-on still waiting: by track, channel and key, and the latest
    // first among those of one key.
    template <typename CloseNote>
    void ForEachOpen(CloseNote close) {
        std::vector<Pointer> order;
        for (TrackNotes& track : low_tracks_)
            TakeOpen(track, order);
        for (auto& [number, track] : other_tracks_)
            TakeOpen(track, order);
        for (const Pointer on : order)
            close(on);
    }

  private:
    static constexpr int kKeys = 128;
    static constexpr int kChannels = 16;
    static constexpr size_t kSlots = size_t{kKeys} * kChannels;
    // Tracks 0 .. this - 1 (every track a file can have) are found by index.
    static constexpr int32_t kLowTracks = 65536;

    static uint16_t SlotOf(const ChainEvent& e) {
        return static_cast<uint16_t>(e.Status % kChannels * kKeys + e.Data1);
    }

    // What waits in the list of a track: entries of one pool, each linked to the one that came
    // before it in its track.
    struct Waiting {
        uint16_t slot;
        Pointer on;
        int32_t earlier;  // index in the pool; -1 for none
    };
    struct TrackNotes {
        int32_t latest = -1;  // index of the latest entry in the pool; -1 for none
        uint32_t count = 0;
        // One stack per slot, linked through the note-ons' Scratch, once the list grew long.
        std::unique_ptr<std::array<Pointer, kSlots>> tops;
    };
    // Past this many open notes a track's list turns into stacks.
    static constexpr uint32_t kLongestList = 32;

    void Open(TrackNotes& track, uint16_t slot, Pointer on);
    Pointer Close(TrackNotes& track, uint16_t slot);
    void PushOnStack(TrackNotes& track, uint16_t slot, Pointer on);
    void TurnIntoStacks(TrackNotes& track);
    // Appends the track's waiting note-ons in closing order and forgets them.
    void TakeOpen(TrackNotes& track, std::vector<Pointer>& order);
    int32_t NewEntry(uint16_t slot, Pointer on, int32_t earlier);
    // Hands the entries of the track's list back to the pool.
    void FreeList(TrackNotes& track);

    TrackNotes& TrackOf(int32_t track) {
        if (track >= 0 && track < kLowTracks) [[likely]] {
            const auto index = static_cast<size_t>(track);
            if (index >= low_tracks_.size()) low_tracks_.resize(index + 1);
            return low_tracks_[index];
        }
        // Other tracks come only from programs; they close after the others, in the order of
        // their numbers read without sign.
        return other_tracks_[static_cast<uint32_t>(track)];
    }

    ChainStore& store_;
    std::vector<TrackNotes> low_tracks_;
    std::map<uint32_t, TrackNotes> other_tracks_;
    std::vector<Waiting> pool_;
    int32_t free_ = -1;  // the first unused entry of the pool, linked through earlier
};

inline void OpenNotes::Open(TrackNotes& track, uint16_t slot, Pointer on) {
    if (track.tops) {
        PushOnStack(track, slot, on);
        return;
    }
    track.latest = NewEntry(slot, on, track.latest);
    if (++track.count > kLongestList) TurnIntoStacks(track);
}

inline Pointer OpenNotes::Close(TrackNotes& track, uint16_t slot) {
    if (track.tops) {
        Pointer& top = (*track.tops)[slot];
        const Pointer on = top;
        if (on != kNoPointer) top = store_.Event(on).Scratch;
        return on;
    }
    for (int32_t* link = &track.latest; *link >= 0;
         link = &pool_[static_cast<size_t>(*link)].earlier) {
        const int32_t index = *link;
        Waiting& w = pool_[static_cast<size_t>(index)];
        if (w.slot != slot) continue;
        *link = w.earlier;
        w.earlier = free_;
        free_ = index;
        --track.count;
        return w.on;
    }
    return kNoPointer;
}

inline int32_t OpenNotes::NewEntry(uint16_t slot, Pointer on, int32_t earlier) {
    if (free_ < 0) {
        pool_.push_back({slot, on, earlier});
        return static_cast<int32_t>(pool_.size() - 1);
    }
    const int32_t index = free_;
    Waiting& w = pool_[static_cast<size_t>(index)];
    free_ = w.earlier;
    w = {slot, on, earlier};
    return index;
}

}  // namespace elq
