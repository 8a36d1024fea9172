/*
 * Decides whether the event list shows an event. ListedEvent rejects pointers that are not events,
 * applies the track and channel filters, and then checks the event's kind. Note-ons are checked
 * first, channel messages go by status range in ListedChannelMessage, and meta and SysEx records
 * go through ListedMeta.
 */
#include "ui/events/event_filter.h"

#include "chains/chain_store.h"

namespace elq::ui {

void ResetEventFilter(EventFilter& filter) {
    filter = EventFilter{};
}

namespace {

bool ListedMeta(const EventFilter& f, int status) {
    switch (status) {
        case kMetaText:
            return f.ShowText;
        case kMetaCopyright:
            return f.ShowCopyright;
        case kMetaTrackName:
            return f.ShowTrackName;
        case kMetaLyric:
            return f.ShowLyrics;
        case kMetaMarker:
            return f.ShowMarker;
        case kMetaTempo:
            return f.ShowTempo;
        case kMetaTimeSignature:
            return f.ShowTimeSignature;
        case kStatusSysEx:
            return f.ShowSysEx;
        default:
            // Kinds with no own switch follow ShowOtherMeta only when their status is not
            // negative.
            return status >= 0 && f.ShowOtherMeta;  // heads and free records never
    }
}

bool ListedChannelMessage(const EventFilter& f, const ChainEvent& e) {
    if (e.Status < 160) return false;  // note-offs and note-ons of velocity 0
    // Ranges by status: 160 to 175 poly aftertouch, 176 to 191 controllers, 192 to 207 patches,
    // 208 to 223 channel aftertouch, and 224 to 239 pitch bend.
    if (e.Status < 176) return f.ShowPolyAftertouch;
    if (e.Status < 192) {
        // A controller passes only when its kind is on and the controller filter is All or equals
        // its controller number in Data1.
        return f.ShowControllers &&
               (f.ControllerFilter == EventFilter::kAll || f.ControllerFilter == e.Data1);
    }
    if (e.Status < 208) return f.ShowPatches;
    if (e.Status < 224) return f.ShowChannelAftertouch;
    return f.ShowPitchBend;
}

}  // namespace

bool ListedEvent(const ChainStore& store, const EventFilter& f, Pointer p) {
    if (!ChainStore::IsEventPointer(p)) return false;
    const ChainEvent& e = store.Event(p);
    if (f.TrackFilter != EventFilter::kAll && e.Track != f.TrackFilter) return false;
    if (f.ChannelFilter != EventFilter::kAll && !store.MatchesChannel(p, f.ChannelFilter))
        return false;
    // Note-ons are tested before the status ranges, so notes follow ShowNotes alone.
    if (store.IsNoteOn(p)) return f.ShowNotes;
    if (e.Status >= 128 && e.Status <= 239) return ListedChannelMessage(f, e);
    return ListedMeta(f, e.Status);
}

}  // namespace elq::ui
