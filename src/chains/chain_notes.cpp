// Note-level operations: pairing note-ons with note-offs, adding and changing notes, and
// putting track names in their place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chains/chain_store.h"
#include "chains/open_notes.h"

namespace elq {

namespace {

constexpr int kChannels = 16;

// Statuses 128..159 cover note-offs (128..143) and note-ons (144..159) on all 16 channels, so a
// note-on with velocity 0 counts here too.
bool IsNoteStatus(int status) {
    return status >= 128 && status <= 159;
}

// IsNoteOn for a record at hand.
bool OpensNote(const ChainEvent& e) {
    return e.Status >= 144 && e.Status <= 159 && e.Data2 > 0;
}

}  // namespace

// Walks the chain in time order, resetting every event's Scratch. Each note-on waits in OpenNotes
// until a note-off of its key and channel closes it, and then the two name each other as Partner.
// A note-off that closes nothing is removed. Notes still open at the end get a note-off from
// CloseNote.
void ChainStore::PairNotes(int chain) {
    OpenNotes open(*this);
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next) {
        ChainEvent& e = Event(p);
        e.Scratch = 0;
        if (!IsNoteStatus(e.Status) || !OpenNotes::Fits(e)) continue;
        if (OpensNote(e)) {
            open.Open(e, p);
            continue;
        }
        const Pointer on = open.Close(e);
        if (on == kNoPointer) {
            // RemoveEvent leaves p on the previous record, so the loop's Next step carries on with
            // the record that followed the orphan.
            RemoveEvent(p, true, true);  // an orphan; p becomes the record before it
            continue;
        }
        Event(on).Partner = p;
        e.Partner = on;
    }
    // The later of the last event's time and the header's EndTicks: with the last event at 960 and
    // EndTicks 1920, open notes end at 1920.
    const int32_t chainEnd = std::max(Event(Last(chain)).Ticks, Header(chain).EndTicks);
    // The latest note-on of a key first: read back, it takes the first of these note-offs.
    open.ForEachOpen([&](Pointer on) { CloseNote(chain, on, chainEnd); });
}

void ChainStore::CloseNote(int chain, Pointer on, int32_t chainEnd) {
    CloseOpenNote(*this, chain, on, chainEnd);
}

// The note ends at its track's end from TrackEnds when Track is 1..size, else at chainEnd, and
// never before the note-on itself. With Track 2, TrackEnds {480, 960} and the note-on at 1000, the
// note-off goes at 1000.
void CloseOpenNote(ChainStore& store, int chain, Pointer on, int32_t chainEnd) {
    const ChainEvent& e = store.Event(on);
    const std::vector<int32_t>& ends = store.Header(chain).TrackEnds;
    const bool known = e.Track >= 1 && static_cast<size_t>(e.Track) <= ends.size();
    const int32_t end =
        std::max(e.Ticks, known ? ends[static_cast<size_t>(e.Track) - 1] : chainEnd);
    // At its time it goes before the events of later tracks, where reading the saved file puts it.
    Pointer after = store.FindPosition(end, chain);
    // Steps back over events at that tick that belong to higher track numbers.
    while (ChainStore::IsEventPointer(after) && store.Event(after).Ticks == end &&
           store.Event(after).Track > e.Track)
        after = store.Event(after).Prev;
    // The note-off has velocity 0, the note-on's channel (128 + Status % 16) and key, and already
    // names the note-on as its Partner.
    const Pointer off = store.InsertAfter(chain, after, end, 128 + e.Status % 16, e.Data1, 0,
                                          std::string(), on, e.Track, false);
    store.Event(on).Partner = off;
}

// Refines a time-ordered place for a note event. For a note-off, it walks back over the tick,
// stopping at own. Each same-key note-on found there moves the place to just before it, so the
// note-off ends up ahead of the earliest of them. For a note-on, it walks forward over the tick,
// and the place moves onto the last same-key note-off found.
Pointer ChainStore::NotePlace(Pointer after, int32_t ticks, int status, int key,
                              Pointer own) const {
    const int channel = status % kChannels;
    auto sameNote = [&](const ChainEvent& e) {
        return IsNoteStatus(e.Status) && e.Status % kChannels == channel && e.Data1 == key;
    };
    // Events of other keys may stand between those of this key at one tick (a chord moved note
    // by note), so the whole tick is searched, not only the neighbours.
    Pointer place = after;
    if (status < 144) {
        for (Pointer q = after; IsEventPointer(q) && q != own && Event(q).Ticks == ticks;
             q = Event(q).Prev) {
            if (sameNote(Event(q)) && OpensNote(Event(q))) place = Event(q).Prev;
        }
    } else {
        for (Pointer q = Event(after).Next; IsEventPointer(q) && Event(q).Ticks == ticks;
             q = Event(q).Next) {
            if (sameNote(Event(q)) && !OpensNote(Event(q))) place = q;
        }
    }
    return place;
}

Pointer ChainStore::AddNote(int chain, int channel, int32_t onTicks, int32_t offTicks, int key,
                            int velocity, int track) {
    if (!IsDataChain(chain)) return kNoPointer;
    // Both records are reserved before either is linked: if the pool is full this throws, and the
    // chain gains neither end.
    EnsureFreeRecords(2);
    const Pointer on =
        InsertAfter(chain, NotePlace(FindPosition(onTicks, chain), onTicks, 144 + channel, key),
                    onTicks, 144 + channel, key, velocity, std::string(), kNoPointer, track, false);
    // Passing on as own stops the backward walk at the note's own note-on, so a zero-length note
    // never puts its note-off first.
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
    // Keeps the kind nibble and swaps the channel: status 147 (note-on, channel 3) with channel 5
    // becomes 149.
    const int status = channel + Event(on).Status / 16 * 16;
    if (status != Event(on).Status) {
        Event(on).Status = static_cast<int16_t>(status);
        if (off != kNoPointer)
            Event(off).Status = static_cast<int16_t>(channel + Event(off).Status / 16 * 16);
    }
    if (track != Event(on).Track) {
        Event(on).Track = track;
        if (off != kNoPointer) Event(off).Track = track;
    }
    // Both ends keep their records: Text, release velocity and selections stay with the note.
    if (onTicks != Event(on).Ticks) MoveEvent(on, onTicks);
    // The note-off is placed after the note-on has moved, with on as own, for the same reason as
    // in AddNote.
    if (off != kNoPointer && offTicks != Event(off).Ticks) MoveEvent(off, offTicks, on);
    return on;
}

void ChainStore::MoveEvent(Pointer p, int32_t ticks, Pointer own) {
    if (!IsLiveEvent(p)) return;
    const ChainStore& view = *this;
    const ChainEvent& e = view.Event(p);
    const int chain = e.Chain;
    if (!IsDataChain(chain)) return;
    // p is about to be unlinked, so a cursor resting on it falls back to the record before.
    if (view.Header(chain).Cursor == p) Header(chain).Cursor = e.Prev;
    Unlink(p);
    Pointer after = FindPosition(ticks, chain);
    if (IsNoteStatus(e.Status)) after = NotePlace(after, ticks, e.Status, e.Data1, own);
    LinkAfter(p, after);
    Event(p).Ticks = ticks;
    if (ticks > view.Header(chain).EndTicks) Header(chain).EndTicks = ticks;
}

// Moves a track-name event among the events at its tick. It goes after the non-channel events
// there, but before track names of higher tracks. The move inserts a copy and removes the
// original, so p is reset to the copy.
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
    // The walk stopped on p itself, so the event already stands where it belongs.
    if (q == p) return;
    const Pointer copy = InsertAfter(e.Chain, q, e.Ticks, kMetaTrackName, e.Data1, e.Data2, e.Text,
                                     e.Partner, e.Track, false);
    RemoveEvent(p, false, false);
    p = copy;
}

}  // namespace elq
