// Constants of the Standard MIDI File format, as the reader and writer use them.
#pragma once

#include <cstdint>
#include <string_view>

namespace elq::smf {

constexpr std::string_view kHeaderTag = "MThd";
constexpr std::string_view kTrackTag = "MTrk";
constexpr int kTagSize = 4;
constexpr int kChunkLengthSize = 4;
// Format, number of tracks and division; longer headers are skipped past these.
constexpr uint32_t kHeaderLength = 6;

constexpr int kHighestFormat = 1;
// A division with this bit set counts SMPTE frames rather than ticks per quarter note.
constexpr uint32_t kSmpteDivisionBit = 0x8000;

constexpr uint8_t kStatusBit = 0x80;
constexpr uint8_t kFirstSystemStatus = 0xF0;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kMetaEvent = 0xFF;
// Program change (C0..CF) and channel aftertouch (D0..DF) carry one data byte.
constexpr uint8_t kFirstOneDataByteStatus = 0xC0;
constexpr uint8_t kLastOneDataByteStatus = 0xDF;
constexpr bool HasOneDataByte(int status) {
    return status >= kFirstOneDataByteStatus && status <= kLastOneDataByteStatus;
}
constexpr uint8_t kNoteOffBase = 0x80;
constexpr uint8_t kNoteOnBase = 0x90;
constexpr uint8_t kHighestDataByte = 0x7F;

// Meta types. The chain keeps tempo and time signature under these same numbers.
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kHighestMetaType = 0x7F;

constexpr int64_t kMicrosecondsPerMinute = 60'000'000;

// The header counts track chunks in 16 bits.
constexpr int kMaxTrackChunks = 0xFFFF;

}  // namespace elq::smf
