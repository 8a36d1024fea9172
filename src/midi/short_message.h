// Short MIDI messages packed into one 32-bit value: status + data1 * 256 + data2 * 65536.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace elq {

constexpr uint32_t PackShort(int status, int data1, int data2) {
    return static_cast<uint32_t>(status & 0xFF) | static_cast<uint32_t>(data1 & 0xFF) << 8 |
           static_cast<uint32_t>(data2 & 0xFF) << 16;
}
// Data bytes beyond 0..127 would read as status bytes on the wire: whatever is sent takes the
// nearest value in range, as the file writer does.
constexpr int ClampDataByte(int64_t value) {
    return value < 0 ? 0 : value > 127 ? 127 : static_cast<int>(value);
}
constexpr uint32_t ClampedShort(int status, int64_t data1, int64_t data2) {
    return PackShort(status, ClampDataByte(data1), ClampDataByte(data2));
}

constexpr int ShortStatus(uint32_t packed) {
    return static_cast<int>(packed & 0xFF);
}
constexpr int ShortData1(uint32_t packed) {
    return static_cast<int>((packed >> 8) & 0xFF);
}
constexpr int ShortData2(uint32_t packed) {
    return static_cast<int>((packed >> 16) & 0xFF);
}

// How many bytes a message with this status has on the wire: 1 to 3, or 0 for a byte that is
// no status (below 80h) or starts a system exclusive message.
size_t ShortMessageLength(int status);

// The wire bytes of a packed message; returns their count (0: nothing to send).
size_t ShortMessageBytes(uint32_t packed, uint8_t (&bytes)[3]);

// One message as a MIDI system delivered it, packed; missing data bytes count as 0. False for
// what is no short message: nothing, more than 3 bytes, a first byte below 80h, or system
// exclusive.
bool PackInputMessage(std::span<const uint8_t> bytes, uint32_t& packed);

// What Silence sends, in order: for each channel 0..15 all notes off, all sound off and pitch
// bend centre.
std::array<uint32_t, 48> SilenceMessages();

}  // namespace elq
