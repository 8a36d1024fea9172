/*
 * Reads and writes MIDI variable-length quantities: writing splits a value into 7-bit groups, most
 * significant first, with the high bit on all but the last byte; reading gathers groups until a
 * byte without it.
 */
#include "chains/smf_varlen.h"

#include <algorithm>

namespace elq::smf {

void AppendVarLen(std::string& out, uint32_t value) {
    value = std::min(value, kMaxVarLen);
    char groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // Groups were gathered lowest first, so they go out reversed: 200 gives groups 0x48, 0x01 and
    // the bytes 81 48.
    while (count > 1)
        out.push_back(static_cast<char>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

bool ReadVarLen(std::string_view bytes, size_t& pos, uint64_t& value) {
    constexpr uint64_t kRoomForAGroup = UINT64_MAX >> 7;
    uint64_t result = 0;
    for (size_t at = pos; at < bytes.size(); ++at) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        // Another shift past this point would lose high bits, so later groups are skipped and the
        // value stays where it was.
        if (result <= kRoomForAGroup) result = (result << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0) {
            pos = at + 1;
            value = result;
            return true;
        }
    }
    return false;
}

}  // namespace elq::smf
