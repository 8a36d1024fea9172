// Which events the event list shows. The settings belong to the program, not to the window:
// they keep their values while the window is closed.
#pragma once

#include "chains/chain_event.h"

namespace elq {
class ChainStore;
}

namespace elq::ui {

struct EventFilter {
    static constexpr int kAll = -1;

    int TrackFilter = kAll;
    int ChannelFilter = kAll;  // 0..15
    int ControllerFilter = kAll;
    bool ShowNotes = true;
    bool ShowControllers = true;
    bool ShowPatches = true;
    bool ShowPolyAftertouch = true;
    bool ShowChannelAftertouch = true;
    bool ShowPitchBend = true;
    bool ShowSysEx = true;
    bool ShowTrackName = true;
    bool ShowTempo = true;
    bool ShowTimeSignature = true;
    bool ShowText = true;
    bool ShowCopyright = true;
    bool ShowLyrics = true;
    bool ShowMarker = true;
    bool ShowOtherMeta = true;

    bool operator==(const EventFilter&) const = default;
};

// Every kind on, every list on "All".
void ResetEventFilter(EventFilter& filter);

// True when the event p passes the filter. Note-offs and records that are not events never do.
bool ListedEvent(const ChainStore& store, const EventFilter& filter, Pointer p);

}  // namespace elq::ui
