/*
 * Turns each SysEx event's packet into the hex text to send, holding the F0 start of a split
 * message in pending_ until an F7-form part containing F7 completes it.
 */
#include "playback/sysex_packet.h"

#include "base/hex_text.h"

namespace elq {

namespace {

constexpr char kSysExStart = static_cast<char>(0xF0);
constexpr char kSysExEnd = static_cast<char>(0xF7);
constexpr char kEscape = static_cast<char>(0xF7);  // first byte of a packet of the F7 form
constexpr unsigned char kStatusBit = 0x80;

bool Ends(const std::string& bytes) {
    return bytes.find(kSysExEnd) != std::string::npos;
}

}  // namespace

std::string SysExAssembler::Take(const std::string& text) {
    std::string bytes = HexTextToBytes(text);
    if (bytes.empty()) return {};
    const char first = bytes.front();
    if (first == kSysExStart) {
        // A new F0 drops any message left unfinished.
        pending_.clear();
        if (Ends(bytes)) return ToHexText(bytes);
        pending_ = std::move(bytes);
        return {};
    }
    if (first == kEscape) {
        bytes.erase(bytes.begin());
        if (pending_.empty()) return ToHexText(bytes);  // raw bytes
        pending_ += bytes;
        // Only the new part is searched for F7; the earlier parts had none when they were stored.
        if (!Ends(bytes)) return {};
        std::string whole = ToHexText(pending_);
        pending_.clear();
        return whole;
    }
    // Any other leading status byte is sent unchanged, and pending_ is left as it is.
    if ((static_cast<unsigned char>(first) & kStatusBit) != 0) return ToHexText(bytes);
    return ToHexText(kSysExStart + bytes + kSysExEnd);
}

}  // namespace elq
