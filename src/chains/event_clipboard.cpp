#include "chains/event_clipboard.h"

#include <algorithm>
#include <unordered_set>

#include "chains/chain_store.h"

namespace elq {

namespace {

// The events to copy: a note-off stands for its note, so it is taken as its note-on.
std::vector<Pointer> NoteOnsAndOthers(const ChainStore& store, const std::vector<Pointer>& events) {
    std::vector<Pointer> out;
    std::unordered_set<Pointer> seen;
    for (Pointer p : events) {
        if (!store.IsLiveEvent(p)) continue;
        Pointer q = p;
        if (store.IsNoteOff(p)) {
            const Pointer on = store.Event(p).Partner;
            if (store.IsLiveEvent(on) && store.IsNoteOn(on)) q = on;
        }
        if (seen.insert(q).second) out.push_back(q);
    }
    std::stable_sort(out.begin(), out.end(), [&](Pointer a, Pointer b) {
        return store.Event(a).Ticks < store.Event(b).Ticks;
    });
    return out;
}

}  // namespace

void EventClipboard::Copy(const ChainStore& store, const std::vector<Pointer>& events) {
    events_.clear();
    const std::vector<Pointer> taken = NoteOnsAndOthers(store, events);
    if (taken.empty()) return;
    const int32_t first = store.Event(taken.front()).Ticks;
    events_.reserve(taken.size());
    for (Pointer p : taken) {
        const ChainEvent& e = store.Event(p);
        ClipEvent c;
        c.offset = e.Ticks - first;
        c.Status = e.Status;
        c.Data1 = e.Data1;
        c.Data2 = e.Data2;
        c.Track = e.Track;
        c.Text = e.Text;
        if (store.IsNoteOn(p) && store.IsLiveEvent(e.Partner))
            c.length = std::max(0, store.Event(e.Partner).Ticks - e.Ticks);
        events_.push_back(std::move(c));
    }
}

std::vector<Pointer> EventClipboard::Paste(ChainStore& store, int chain, int32_t ticks) const {
    std::vector<Pointer> made;
    made.reserve(events_.size());
    for (const ClipEvent& c : events_) {
        const int64_t at = std::min<int64_t>(int64_t{ticks} + c.offset, INT32_MAX);
        const auto start = static_cast<int32_t>(at);
        if (c.length >= 0) {
            const auto end = static_cast<int32_t>(std::min<int64_t>(at + c.length, INT32_MAX));
            made.push_back(
                store.AddNote(chain, c.Status % 16, start, end, c.Data1, c.Data2, c.Track));
        } else {
            made.push_back(store.InsertAfter(chain, kNoPointer, start, c.Status, c.Data1, c.Data2,
                                             c.Text, kNoPointer, c.Track,
                                             c.Status == kMetaTimeSignature));
        }
    }
    return made;
}

}  // namespace elq
