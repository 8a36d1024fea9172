// Note-level operations: pairing note-ons with note-offs, adding and changing notes, and
// putting track names in their place.
#include <array>

#include "chains/chain_store.h"

namespace elq {

namespace {

constexpr int kKeys = 128;
constexpr int kChannels = 16;

// One stack of unpaired note-ons per key and channel; the stack links run through Scratch.
class OpenNotes {
  public:
    // Keys outside 0..127 cannot be real MIDI notes and take no part in pairing.
    static bool Fits(const ChainEvent& e) { return e.Data1 >= 0 && e.Data1 < kKeys; }
    Pointer& Top(const ChainEvent& e) { return Top(e.Status % kChannels, e.Data1); }
    Pointer& Top(int channel, int key) { return tops_[static_cast<size_t>(channel * kKeys + key)]; }

  private:
    std::array<Pointer, kKeys * kChannels> tops_{};
};

}  // namespace

void ChainStore::PairNotes(int chain) {
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next)
        Event(p).Scratch = 0;
    OpenNotes open;
    for (Pointer p = First(chain); IsEventPointer(p); p = Event(p).Next) {
        ChainEvent& e = Event(p);
        if (!OpenNotes::Fits(e)) continue;
        if (IsNoteOn(p)) {
            Pointer& top = open.Top(e);
            e.Scratch = top;
            top = p;
        } else if (IsNoteOff(p)) {
            Pointer& top = open.Top(e);
            if (top == kNoPointer) {
                RemoveEvent(p, true, true);  // an orphan; p becomes the record before it
                continue;
            }
            ChainEvent& on = Event(top);
            on.Partner = p;
            e.Partner = top;
            top = on.Scratch;
        }
    }
    const Pointer last = Last(chain);
    for (int channel = 0; channel < kChannels; ++channel) {
        for (int key = 0; key < kKeys; ++key) {
            const Pointer on = open.Top(channel, key);
            if (on == kNoPointer) continue;
            const Pointer closing = InsertAfter(chain, last, Event(last).Ticks, Event(on).Status,
                                                key, 0, std::string(), on, Event(on).Track, false);
            for (Pointer q = on; q != kNoPointer; q = Event(q).Scratch)
                Event(q).Partner = closing;
        }
    }
}

Pointer ChainStore::AddNote(int chain, int channel, int32_t onTicks, int32_t offTicks, int key,
                            int velocity, int track) {
    if (!IsDataChain(chain)) return kNoPointer;
    EnsureFreeRecords(2);
    const Pointer on = InsertAfter(chain, FindPosition(onTicks, chain), onTicks, 144 + channel, key,
                                   velocity, std::string(), kNoPointer, track, false);
    const Pointer off = InsertAfter(chain, FindPosition(offTicks, chain), offTicks, 128 + channel,
                                    key, velocity, std::string(), on, track, false);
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
        on = InsertAfter(chain, FindPosition(onTicks, chain), onTicks, status, key, velocity,
                         std::string(), off, track, false);
        if (off != kNoPointer) Event(off).Partner = on;
    }
    if (off != kNoPointer && offTicks != Event(off).Ticks) {
        const int offStatus = channel + Event(off).Status / 16 * 16;
        RemoveEvent(off, false, false);
        off = InsertAfter(chain, FindPosition(offTicks, chain), offTicks, offStatus, key, 0,
                          std::string(), on, track, false);
        Event(on).Partner = off;
    }
    return on;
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
