/*
 * Copies chain events into a clipboard of plain values and pastes them back into a chain.
 * CopyEvents records each event's tick offset from the first event; for a note-on with a live
 * partner it also records the note-off's length, status and velocity. PasteEvents reinserts the
 * events from a given tick, placing each one beside the right neighbour and inserting a matching
 * note-off for each note.
 */
#include "ui/events/event_clipboard.h"

#include <algorithm>
#include <limits>

#include "chains/chain_store.h"

namespace elq::ui {

CopiedEvents CopyEvents(const ChainStore& store, std::span<const Pointer> events) {
    CopiedEvents clip;
    if (events.empty()) return clip;
    // Offsets are measured from the first given event, so with events in chain order the first has
    // offset 0 and none is negative.
    const int32_t first = store.Event(events.front()).Ticks;
    for (const Pointer p : events) {
        const ChainEvent& e = store.Event(p);
        ClipEvent c{.offset = e.Ticks - first,
                    .status = e.Status,
                    .data1 = e.Data1,
                    .data2 = e.Data2,
                    .text = e.Text,
                    .track = e.Track};
        const Pointer off = e.Partner;
        // A note-on whose partner is itself or is no longer live is copied as a plain event with
        // no note-off.
        if (store.IsNoteOn(p) && off != p && store.IsLiveEvent(off)) {
            c.note = true;
            c.length = store.Event(off).Ticks - e.Ticks;
            c.offStatus = store.Event(off).Status;
            c.offData2 = store.Event(off).Data2;
        }
        clip.events.push_back(std::move(c));
    }
    return clip;
}

namespace {

// The latest tick the paste reaches, note ends included, summed in 64 bits so it cannot wrap: at
// 100 with offsets 0 and 50, the second a note of length 30, gives 180.
int64_t LastTicks(int32_t at, const CopiedEvents& clipboard) {
    int64_t last = at;
    for (const ClipEvent& c : clipboard.events)
        last = std::max(last, int64_t{at} + c.offset + (c.note ? c.length : 0));
    return last;
}

}  // namespace

std::vector<Pointer> PasteEvents(ChainStore& store, int chain, int32_t at, Pointer before,
                                 const CopiedEvents& clipboard) {
    if (LastTicks(at, clipboard) > std::numeric_limits<int32_t>::max())
        throw TicksOverflowError("the pasted events would end after the last tick a chain holds");
    std::vector<Pointer> pasted;
    // Only the first pasted event can go directly above before, and only when before is a live
    // event of this chain at tick at.
    const bool aboveBefore = store.IsLiveEvent(before) && store.Event(before).Chain == chain &&
                             store.Event(before).Ticks == at;
    Pointer previous = kNoPointer;
    for (const ClipEvent& c : clipboard.events) {
        const int32_t ticks = at + c.offset;
        Pointer after = kNoPointer;
        // An event at the same tick as the one just pasted goes right after it, so events of one
        // time keep their copied order.
        if (previous != kNoPointer && store.Event(previous).Ticks == ticks) {
            after = previous;
        } else if (previous == kNoPointer && aboveBefore) {
            // Inserting after before's predecessor puts the event directly above before.
            after = store.Event(before).Prev;
        } else {
            after = store.FindPosition(ticks, chain);
            // Otherwise the event goes after those already at that tick, and NotePlace may then
            // adjust the position for a note-on.
            if (c.note) after = store.NotePlace(after, ticks, c.status, c.data1);
        }
        const Pointer p = store.InsertAfter(chain, after, ticks, c.status, c.data1, c.data2, c.text,
                                            kNoPointer, c.track, true);
        if (c.note) {
            const int32_t end = ticks + c.length;
            // The note-off place is found with status 128 + channel: note-on status 147 gives
            // channel 3 and searches as 131.
            const int channel = c.status % 16;
            const Pointer place =
                store.NotePlace(store.FindPosition(end, chain), end, 128 + channel, c.data1, p);
            // The note-off is inserted with p as its partner, and p's Partner is then set to it,
            // so the two point at each other.
            store.Event(p).Partner =
                store.InsertAfter(chain, place, end, c.offStatus, c.data1, c.offData2,
                                  std::string(), p, c.track, false);
        }
        pasted.push_back(p);
        previous = p;
    }
    return pasted;
}

}  // namespace elq::ui
