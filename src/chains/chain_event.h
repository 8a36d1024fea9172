// The records of the chain store: events, chain heads and free records share one layout.
#pragma once

#include <cstdint>
#include <string>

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

struct ChainEvent {
    Pointer Prev = 0;
    Pointer Next = 0;
    int32_t Ticks = 0;
    int16_t Status = 0;
    int16_t Data1 = 0;
    int16_t Data2 = 0;
    std::string Text;  // bytes exactly as read or given; hex text for SysEx and other meta
    Pointer Partner = 0;
    int32_t Scratch = 0;
    int32_t PendingLength = 0;
    int16_t Chain = 0;
    int16_t Track = 0;
    bool operator==(const ChainEvent&) const = default;
};

struct ChainHeader {
    bool Changed = false;
    Pointer Cursor = 0;
    std::string FileName;
    int16_t FileType = 0;
    int32_t Division = 480;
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
