// Reading numbers from text and rounding them, the way the ELQ language does everywhere.
#pragma once

#include <string_view>

namespace elq {

// Rounds to the nearest whole number; an exact half goes to the even neighbour (2.5 -> 2).
double RoundHalfEven(double value);

// The value of the number that text begins with, after leading blanks: an optional sign, digits,
// an optional point and digits, an optional exponent of E or D with optional sign and digits.
// &H starts hexadecimal and &O octal digits. Whatever follows the number is ignored; text that
// does not begin with a number reads 0. A huge exponent gives an infinite result.
double ReadLeadingNumber(std::string_view text);

// Whether text begins with a number at all, after leading blanks: a digit after an optional sign
// and point, or "&" (of &H and &O). "0" does and "up" does not, although both read as 0.
bool StartsWithNumber(std::string_view text);

}  // namespace elq
