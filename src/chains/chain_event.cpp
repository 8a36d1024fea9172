/*
 * Names event kinds for display: the meta and SysEx codes by their exact value, then MIDI channel
 * messages by the range of their status byte, and anything else as "Meta".
 */
#include "chains/chain_event.h"

namespace elq {

const char* EventTypeName(int status) {
    switch (status) {
        case kMetaText:
            return "Text";
        case kMetaCopyright:
            return "Copyright";
        case kMetaTrackName:
            return "TrackName";
        case kMetaLyric:
            return "Lyric";
        case kMetaMarker:
            return "Marker";
        case kMetaTempo:
            return "Tempo";
        case kMetaTimeSignature:
            return "TimeSign";
        case kStatusSysEx:
            return "SysEx";
        default:
            break;
    }
    // Each range is one message kind over 16 channels; 128..159 joins note-off and note-on, so 147
    // (note-on, channel 4) reads "Note".
    if (status >= 128 && status <= 159) return "Note";
    if (status >= 160 && status <= 175) return "KeyAft";
    if (status >= 176 && status <= 191) return "Controller";
    if (status >= 192 && status <= 207) return "Patch";
    if (status >= 208 && status <= 223) return "ChanAft";
    if (status >= 224 && status <= 239) return "PitchBend";
    return "Meta";
}

}  // namespace elq
