// The records of the chain store: events, chain heads and free records share one layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elq {

// Index of a record in the event pool. 0 means "none"; 1..98 are chain heads, 99 the free
// list's head, 100 and above events and free records.
using Pointer = int32_t;

constexpr Pointer kNoPointer = 0;
constexpr Pointer kFreeListHead = 99;
constexpr Pointer kFirstEventPointer = 100;

// Chain numbers.
constexpr int kFirstUserChain = 1;
constexpr int kLastUserChain = 20;
constexpr int kMapChainOffset = 20;  // chain n + 20 is the time-signature map of chain n
constexpr int kPendingChain = 98;
constexpr int kFreeChain = 99;
constexpr int kLastDataChain = 98;

// Status codes that are not MIDI status bytes.
constexpr int kStatusSysEx = -1;
constexpr int kStatusHead = -2;
constexpr int kStatusFree = -3;
constexpr int kMetaText = 1;
constexpr int kMetaCopyright = 2;
constexpr int kMetaTrackName = 3;
constexpr int kMetaLyric = 5;
constexpr int kMetaMarker = 6;
constexpr int kMetaTempo = 81;
constexpr int kMetaTimeSignature = 88;

// Kinds of pending operation, kept in Scratch of a PendingChain record.
constexpr int kPendingInsert = 1;
constexpr int kPendingUpdate = 2;
constexpr int kPendingDelete = 3;

// Chain sits beside the 16-bit values and Track at the end, so that a Track of 32 bits (a file
// may have 65535 tracks) costs no room: the pool holds millions of these.
//
// Text holds what a file brings beyond the shown values, so that every copy of an event keeps
// it: a text meta's characters; the hex text of other metas' data; for Tempo and TimeSign the
// hex text of the data bytes as read (the exact microseconds, clocks per click and 32nds); for
// SysEx the packet's hex text as sent, starting with F0 ("F0 43 10 F7 ", or without the F7 when
// later packets continue it) or, for a packet of the F7 form, with F7 before its bytes.
struct ChainEvent {
    Pointer Prev = 0;
    Pointer Next = 0;
    int32_t Ticks = 0;
    int16_t Status = 0;
    int16_t Data1 = 0;
    int16_t Data2 = 0;
    int16_t Chain = 0;
    std::string Text;
    Pointer Partner = 0;
    int32_t Scratch = 0;
    int32_t PendingLength = 0;
    int32_t Track = 0;
    bool operator==(const ChainEvent&) const = default;
};

struct ChainHeader {
    bool Changed = false;
    Pointer Cursor = 0;
    std::string FileName;
    int16_t FileType = 0;
    int32_t Division = 480;
    // The latest End of Track time the chain keeps; 0 for an empty chain. An event added after
    // it moves it there.
    int32_t EndTicks = 0;
    // End of Track time of track n + 1 as the file had it, for the format-1 save.
    std::vector<int32_t> TrackEnds;
    // The file the chain holds only part of (it was damaged or too large); a save onto it
    // would lose the rest, so it is refused. Empty when the chain came whole.
    std::string PartialSource;
    bool operator==(const ChainHeader&) const = default;
};

// True for the text meta kinds whose Text holds characters rather than hex text.
constexpr bool IsTextMeta(int status) {
    return status == kMetaText || status == kMetaCopyright || status == kMetaTrackName ||
           status == kMetaLyric || status == kMetaMarker;
}

// The display name of an event kind: "Note", "Controller", "TimeSign", "Meta", ...
const char* EventTypeName(int status);

}  // namespace elq
