/*
 * Copies chosen events out of a chain as plain values and pastes them into a chain at a new time.
 * Copy reduces the selection to note-ons and other events sorted by tick. It keeps each event's
 * offset from the first one and, for a note, its length and note-off values. Paste first checks
 * that the whole span fits in int32 ticks. It then inserts the events in order and rebuilds each
 * note's note-off with FindPosition and NotePlace.
 */
#include "chains/event_clipboard.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "chains/chain_store.h"

namespace elq {

namespace {

// The events to copy: a note-off stands for its note, so it is taken as its note-on.
std::vector<Pointer> NoteOnsAndOthers(const ChainStore& store, const std::vector<Pointer>& events) {
    std::vector<Pointer> out;
    // seen keeps a note picked by both its note-on and its note-off from being copied twice.
    std::unordered_set<Pointer> seen;
    for (Pointer p : events) {
        if (!store.IsLiveEvent(p)) continue;
        Pointer q = p;
        if (store.IsNoteOff(p)) {
            const Pointer on = store.Event(p).Partner;
            // A note-off whose partner is not a live note-on is copied as a plain event with
            // length -1.
            if (store.IsLiveEvent(on) && store.IsNoteOn(on)) q = on;
        }
        if (seen.insert(q).second) out.push_back(q);
    }
    // stable_sort keeps the given order among events of the same tick.
    std::stable_sort(out.begin(), out.end(), [&](Pointer a, Pointer b) {
        return store.Event(a).Ticks < store.Event(b).Ticks;
    });
    return out;
}

int64_t LastTicks(int32_t at, const std::vector<ClipEvent>& events) {
    int64_t last = at;
    for (const ClipEvent& c : events)
        last = std::max(last, int64_t{at} + c.offset + std::max(c.length, 0));
    return last;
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
        const Pointer off = e.Partner;
        // A note-on whose Partner is itself or not live keeps length -1 and is pasted without a
        // note-off.
        if (store.IsNoteOn(p) && off != p && store.IsLiveEvent(off)) {
            const ChainEvent& o = store.Event(off);
            // A note-off lying before its note-on gives length 0.
            c.length = std::max(0, o.Ticks - e.Ticks);
            c.off_status = o.Status;
            c.off_data2 = o.Data2;
        }
        events_.push_back(std::move(c));
    }
}

std::vector<Pointer> EventClipboard::Paste(ChainStore& store, int chain, int32_t at,
                                           Pointer before) const {
    // The sum is taken in int64 before anything is inserted, so nothing is linked when this
    // throws.
    if (LastTicks(at, events_) > std::numeric_limits<int32_t>::max())
        throw TicksOverflowError("the pasted events would end after the last tick a chain holds");
    std::vector<Pointer> pasted;
    pasted.reserve(events_.size());
    const bool aboveBefore = store.IsLiveEvent(before) && store.Event(before).Chain == chain &&
                             store.Event(before).Ticks == at;
    Pointer previous = kNoPointer;
    for (const ClipEvent& c : events_) {
        const bool note = c.length >= 0;
        const int32_t ticks = at + c.offset;
        Pointer after = kNoPointer;
        // An event at the same tick as the one just pasted goes right after it, so the copied
        // order holds within a tick.
        if (previous != kNoPointer && store.Event(previous).Ticks == ticks) {
            after = previous;
        } else if (previous == kNoPointer && aboveBefore) {
            // The first event goes directly above before by linking it after before's predecessor.
            after = store.Event(before).Prev;
        } else {
            after = store.FindPosition(ticks, chain);
        }
        // Wherever the paste starts, the note-offs of a key stay before its note-ons.
        if (c.Status >= 128 && c.Status <= 159) {
            // A note-on with velocity 0 is placed as a note-off. Example: status 148 with velocity
            // 0 is placed as 132.
            const bool off = c.Status < 144 || c.Data2 == 0;
            after = store.NotePlace(after, ticks, off ? 128 + c.Status % 16 : c.Status, c.Data1);
        }
        const Pointer p = store.InsertAfter(chain, after, ticks, c.Status, c.Data1, c.Data2, c.Text,
                                            kNoPointer, c.Track, true);
        if (note) {
            const int32_t end = ticks + c.length;
            const int channel = c.Status % 16;
            const Pointer place =
                store.NotePlace(store.FindPosition(end, chain), end, 128 + channel, c.Data1, p);
            store.Event(p).Partner =
                store.InsertAfter(chain, place, end, c.off_status, c.Data1, c.off_data2,
                                  std::string(), p, c.Track, false);
        }
        pasted.push_back(p);
        previous = p;
    }
    return pasted;
}

}  // namespace elq
