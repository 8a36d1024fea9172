/*
 * Reads the number a text begins with. After leading blanks and tabs, "&H" or "&O" chooses
 * hexadecimal or octal digits. Anything else is read as a decimal with an optional sign, fraction
 * and an E or D exponent. Reading stops at the first character that does not fit, and a text with
 * no number gives 0. Also rounds halves to even and tells whether a text starts like a number.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/hex_text.h"

namespace elq {

namespace {

std::string_view SkipBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double ReadRadix(std::string_view digits, int radix) {
    double value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        // Stops at the first digit outside the radix: "&O78" reads 7, "&HFFZ" reads 255, and "&H"
        // alone reads 0.
        if (d < 0 || d >= radix) break;
        // Summing in a double keeps long digit strings from overflowing; very long ones lose
        // precision instead.
        value = value * radix + d;
    }
    return value;
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Length of the longest leading part of text that forms a decimal number; 0 when none does.
size_t DecimalLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    i = SkipDigits(text, i);
    // Digits on either side of the point count, so ".5" and "5." are numbers but "." or "-" alone
    // give length 0.
    size_t mantissaDigits = i - intStart;
    if (i < text.size() && text[i] == '.') {
        const size_t fracEnd = SkipDigits(text, i + 1);
        mantissaDigits += fracEnd - (i + 1);
        i = fracEnd;
    }
    if (mantissaDigits == 0) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expEnd = SkipDigits(text, j);
        // The exponent is taken only when a digit follows it: in "1E+" the length stops after the
        // 1.
        if (expEnd > j) i = expEnd;
    }
    return i;
}

// For a number too large or too small for a double: true when it is too small.
bool Underflows(const std::string& number) {
    // Called only after a range error. A negative exponent means too small, as in "1E-400".
    // Otherwise the number is too small only when its integer part has no non-zero digit.
    const size_t e = number.find('E');
    if (e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-') return true;
    const size_t intEnd = number.find_first_of(".E");
    return number.substr(0, intEnd).find_first_of("123456789") == std::string::npos;
}

double ReadDecimal(std::string_view text) {
    const size_t length = DecimalLength(text);
    if (length == 0) return 0;
    // from_chars takes neither a leading '+' nor a D exponent, and needs no locale.
    std::string number(text.substr(text[0] == '+' ? 1 : 0, length - (text[0] == '+' ? 1 : 0)));
    for (char& c : number) {
        // D and e become E, so from_chars sees one exponent letter and Underflows can find it.
        if (c == 'D' || c == 'd' || c == 'e') c = 'E';
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value unchanged when out of range, so a signed zero or a signed HUGE_VAL
    // is returned in its place: "-1E400" gives -HUGE_VAL.
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = number[0] == '-';
        if (Underflows(number)) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

}  // namespace

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. For -2.5 the floor is -3, the rest
    // is 0.5 and -3 is odd, so the result is -2.
    if (rest < 0.5) return floor;
    if (rest > 0.5) return floor + 1;
    return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

double ReadLeadingNumber(std::string_view text) {
    text = SkipBlanks(text);
    // At least two characters are needed, so "&" alone, or "&X5", is read as a decimal and gives
    // 0.
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') return ReadRadix(text.substr(2), 16);
        if (text[1] == 'O' || text[1] == 'o') return ReadRadix(text.substr(2), 8);
    }
    return ReadDecimal(text);
}

bool StartsWithNumber(std::string_view text) {
    text = SkipBlanks(text);
    // Any '&' counts here, even when no H or O follows. A sign and a point may come before the
    // digit, so "-.5" counts but "-." or "+ 5" do not.
    if (!text.empty() && text.front() == '&') return true;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    return !text.empty() && IsDigit(text.front());
}

}  // namespace elq
