#include "playback/sysex_packet.h"

#include "base/hex_text.h"

namespace elq {

namespace {

constexpr unsigned char kSysExStart = 0xF0;
constexpr unsigned char kSysExEnd = 0xF7;
constexpr unsigned char kStatusBit = 0x80;

}  // namespace

std::string SysExPacket(const std::string& text) {
    std::string bytes = HexTextToBytes(text);
    if (bytes.empty()) return {};
    const auto first = static_cast<unsigned char>(bytes.front());
    if ((first & kStatusBit) == 0) {
        bytes.insert(bytes.begin(), static_cast<char>(kSysExStart));
        bytes.push_back(static_cast<char>(kSysExEnd));
    } else if (first == kSysExStart &&
               bytes.find(static_cast<char>(kSysExEnd)) == std::string::npos) {
        bytes.push_back(static_cast<char>(kSysExEnd));
    }
    return ToHexText(bytes);
}

}  // namespace elq
