#include "midi/short_message.h"

namespace elq {

size_t ShortMessageLength(int status) {
    if (status < 0x80 || status > 0xFF) return 0;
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
            return 1;
    }
}

size_t ShortMessageBytes(uint32_t packed, uint8_t (&bytes)[3]) {
    bytes[0] = static_cast<uint8_t>(ShortStatus(packed));
    bytes[1] = static_cast<uint8_t>(ShortData1(packed));
    bytes[2] = static_cast<uint8_t>(ShortData2(packed));
    return ShortMessageLength(ShortStatus(packed));
}

}  // namespace elq
