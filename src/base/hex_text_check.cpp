/*
 * Checks and tidies typed hex text for an editor. The text is cut into characters, with blanks and
 * line ends dropped and ASCII letters upper-cased. The rest is rebuilt as pairs with a blank after
 * each, counting the characters of the rebuilt text as it grows, so that a selection can point at
 * the first bad digit or at a lone last digit. Empty input is accepted and gives empty text.
 */
#include "base/hex_text_check.h"

#include <vector>

namespace elq {

namespace {

// The text cut into characters: a UTF-8 lead byte with its continuation bytes stays together,
// so pairing never splits a character that cannot be a digit anyway.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (const char c : text) {
        // A continuation byte joins the character before it; one with no character before it
        // becomes a character of its own.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !out.empty()) {
            out.back().push_back(c);
        } else if (c != ' ' && c != '\r' && c != '\n') {
            // Only a to z are upper-cased; a multi-byte character stays as typed and fails
            // IsHexDigit by its size.
            const bool lower = c >= 'a' && c <= 'z';
            out.emplace_back(1, lower ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    return out;
}

bool IsHexDigit(const std::string& c) {
    return c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || (c[0] >= 'A' && c[0] <= 'F'));
}

}  // namespace

// The return after the switch covers a value outside the enum.
std::string HexTextCheck::Message() const {
    switch (outcome) {
        case Outcome::Accepted:
            return {};
        case Outcome::InvalidDigit:
            return kInvalidHexMessage;
        case Outcome::IncompleteByte:
            return kIncompleteByteMessage;
    }
    return {};
}

HexTextCheck HexTextOK(std::string_view typed) {
    const std::vector<std::string> chars = Characters(typed);
    HexTextCheck check;
    int position = 0;
    int firstInvalid = -1;
    for (size_t i = 0; i < chars.size(); ++i) {
        // position counts characters of check.text, so the selection lands where the character is
        // after tidying: "4g1" becomes "4G 1" with the G at 1.
        if (firstInvalid < 0 && !IsHexDigit(chars[i])) firstInvalid = position;
        check.text += chars[i];
        ++position;
        if (i % 2 == 1) {
            check.text += ' ';
            ++position;
        }
    }
    // A bad digit is reported before an incomplete byte.
    if (firstInvalid >= 0) {
        check.outcome = HexTextCheck::Outcome::InvalidDigit;
        check.selectionStart = firstInvalid;
        check.selectionLength = 1;
    } else if (chars.size() == 1) {
        check.outcome = HexTextCheck::Outcome::IncompleteByte;
        check.text = std::string(typed);
    } else if (chars.size() % 2 == 1) {
        check.outcome = HexTextCheck::Outcome::IncompleteByte;
        check.selectionStart = position - 1;
        check.selectionLength = 1;
    }
    return check;
}

}  // namespace elq
