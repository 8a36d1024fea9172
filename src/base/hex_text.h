// Hex text: byte strings held as two upper-case hexadecimal digits and one space per byte, as
// in "43 10 4C ". SysEx and binary meta events keep their data this way.
#pragma once

#include <string>
#include <string_view>

namespace elq {

std::string ToHexText(std::string_view bytes);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int HexDigitValue(char c);

// Reads the digit pairs at character positions 1, 4, 7, ... (one separator after each pair).
// Lower-case digits are read too. A pair that is not two hexadecimal digits, such as "4G" or a
// lone digit at the end, gives no byte.
std::string HexTextToBytes(std::string_view text);

}  // namespace elq
