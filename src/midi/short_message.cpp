/*
 * Turns packed short messages into bytes, with the byte count taken from the status byte. Also
 * checks incoming bytes before packing them, and builds the fixed list of reset messages used for
 * silence.
 */
#include "midi/short_message.h"

namespace elq {

size_t ShortMessageLength(int status) {
    // A data byte, or a value outside a byte, has no length.
    if (status < 0x80 || status > 0xFF) return 0;
    // From 0x80 to 0xBF: note off, note on, key pressure and controller messages take 3 bytes.
    // Program change and channel pressure take 2, and pitch bend takes 3.
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
        case 0xF0:
            return 0;
        case 0xF1:
        case 0xF3:
            return 2;
        case 0xF2:
            return 3;
        default:
            // Every other system status is 1 byte, including 0xF7 and the real-time messages.
            return 1;
    }
}

size_t ShortMessageBytes(uint32_t packed, uint8_t (&bytes)[3]) {
    // All three bytes are always filled; callers send only the returned length.
    bytes[0] = static_cast<uint8_t>(ShortStatus(packed));
    bytes[1] = static_cast<uint8_t>(ShortData1(packed));
    bytes[2] = static_cast<uint8_t>(ShortData2(packed));
    return ShortMessageLength(ShortStatus(packed));
}

bool PackInputMessage(std::span<const uint8_t> bytes, uint32_t& packed) {
    if (bytes.empty() || bytes.size() > 3) return false;
    // Data bytes and the system exclusive start and end bytes are refused.
    if (bytes[0] < 0x80 || bytes[0] == 0xF0 || bytes[0] == 0xF7) return false;
    packed = PackShort(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0);
    return true;
}

std::array<uint32_t, 48> SilenceMessages() {
    std::array<uint32_t, 48> messages{};
    for (int channel = 0; channel < 16; ++channel) {
        const auto first = static_cast<size_t>(channel) * 3;
        messages[first] = PackShort(0xB0 + channel, 123, 0);
        messages[first + 1] = PackShort(0xB0 + channel, 120, 0);
        // Per channel: All Sound Off (controller 120), All Notes Off (controller 123), and pitch
        // bend centred at 0x40 << 7 = 8192.
        messages[first + 2] = PackShort(0xE0 + channel, 0x00, 0x40);
    }
    return messages;
}

}  // namespace elq
