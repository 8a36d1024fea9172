// Reading hex text (two hexadecimal digits and a blank per byte, as events hold system
// exclusive data) into the MIDI messages it spells out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elq {

// One message of a hex text: a packed short message, or a whole system exclusive message
// from its F0 to its F7 (then sysEx is not empty and packed is unused).
struct HexTextMessage {
    uint32_t packed = 0;
    std::vector<uint8_t> sysEx;
};

// The messages in the order the text spells them. Bytes are read at character positions
// 0, 3, 6, ... A status byte takes at most two data bytes (missing ones are 0), data bytes
// without a status are dropped, there is no running status, and a system exclusive message
// counts only when both its F0 and its F7 are there.
std::vector<HexTextMessage> ParseHexText(const std::string& text);

}  // namespace elq
