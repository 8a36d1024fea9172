// Merging the events of several tracks, each already in time order, into one sequence by time.
// A heap holds the next event of every track, so n events of k tracks cost O(n log k).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace elq {
namespace merge {

// Time and track in one number that orders by time first, then by track.
inline uint64_t Key(int32_t ticks, size_t track) {
    return static_cast<uint64_t>(static_cast<uint32_t>(ticks) ^ 0x8000'0000u) << 32 |
           static_cast<uint32_t>(track);
}
inline size_t TrackOf(uint64_t key) {
    return static_cast<size_t>(key & 0xFFFF'FFFFu);
}

// A heap of keys with the smallest on top. Its work lies on the path of every event read, so it
// stays here where the compiler can see it.
class KeyHeap {
  public:
    explicit KeyHeap(std::vector<uint64_t> keys) : keys_(std::move(keys)) {
        std::make_heap(keys_.begin(), keys_.end(), std::greater<>());
    }
    bool Empty() const { return keys_.empty(); }
    uint64_t Top() const { return keys_.front(); }
    void ReplaceTop(uint64_t key) { SiftDown(key); }
    void PopTop() {
        const uint64_t last = keys_.back();
        keys_.pop_back();
        if (!keys_.empty()) SiftDown(last);
    }

  private:
    // Puts key in the top's place. A key that leaves the top mostly belongs near the bottom, so
    // the hole goes down to a leaf along the smaller children first (no branch to mispredict on
    // the way) and key then rises from there. Keys never repeat.
    void SiftDown(uint64_t key) {
        const size_t size = keys_.size();
        size_t at = 0;
        for (size_t child = 1; child < size; child = 2 * at + 1) {
            if (child + 1 < size) child += static_cast<size_t>(keys_[child + 1] < keys_[child]);
            keys_[at] = keys_[child];
            at = child;
        }
        while (at > 0) {
            const size_t parent = (at - 1) / 2;
            if (keys_[parent] < key) break;
            keys_[at] = keys_[parent];
            at = parent;
        }
        keys_[at] = key;
    }

    std::vector<uint64_t> keys_;
};

}  // namespace merge

// Merges tracks by time: calls emit(track, source) whenever that source's current event is the
// earliest of all; among events of the same time the earlier track goes first, and within a
// track its own order holds. That is the order that reading the tracks one after another and
// inserting each event after all events of its time leaves. A source starts before its first
// event: Next() moves it to the next one and returns false when there is none; Ticks() is the
// time of the current one. emit may throw: the merge stops there. Fewer than 2^32 tracks.
template <typename Source, typename Emit>
void MergeTracks(std::vector<Source>& sources, Emit emit) {
    if (sources.size() == 1) {  // a format-0 file: nothing to merge
        while (sources.front().Next())
            emit(0, sources.front());
        return;
    }
    std::vector<uint64_t> keys;
    for (size_t t = 0; t < sources.size(); ++t) {
        if (sources[t].Next()) keys.push_back(merge::Key(sources[t].Ticks(), t));
    }
    merge::KeyHeap heap(std::move(keys));
    while (!heap.Empty()) {
        const size_t track = merge::TrackOf(heap.Top());
        Source& source = sources[track];
        emit(track, source);
        if (source.Next()) {
            heap.ReplaceTop(merge::Key(source.Ticks(), track));
        } else {
            heap.PopTop();
        }
    }
}

}  // namespace elq
