/*
 * Turns bytes into hex text and back, and gives the value of single hex digits.
 */
#include "base/hex_text.h"

namespace elq {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string ToHexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // High half first, then low half, then a blank: the byte 0x4C gives "4C ".
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
        text += ' ';
    }
    return text;
}

std::string HexTextToBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 3 + 1);
    // Each pair takes three characters, and the blank after the last pair may be missing. "43 1"
    // gives only 0x43, because a lone last digit never forms a pair. A bad pair is skipped but
    // still uses its three characters, so the pairs after it stay in step.
    for (size_t i = 0; i + 1 < text.size(); i += 3) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) continue;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace elq
