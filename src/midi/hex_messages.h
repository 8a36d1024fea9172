// The MIDI messages that a hex text spells out (two hexadecimal digits and a blank per byte, as
// events hold system exclusive data), for sending it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace elq {

// One message of a hex text: a packed short message, or a whole system exclusive message
// from its F0 to its F7 (then sysEx is not empty and packed is unused).
struct HexMessage {
    uint32_t packed = 0;
    std::vector<uint8_t> sysEx;
};

// The messages in the order the text spells them. The bytes are those HexTextToBytes reads
// (base/hex_text.h). A status byte takes at most two data bytes (missing ones are 0), data
// bytes without a status are dropped, there is no running status, and a system exclusive
// message counts only when both its F0 and its F7 are there.
std::vector<HexMessage> ParseHexMessages(std::string_view text);

}  // namespace elq
