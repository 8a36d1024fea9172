// The functions of LET, by the FunctionCode stored in the LET instruction.
#pragma once

#include <cstdint>

namespace elq::lang {

enum FunctionCode : int16_t {
    kFnNone = 0,
    kFnAdd = 1,
    kFnSubtract = 2,
    kFnMultiply = 3,
    kFnDivide = 4,
    kFnModulus = 5,
    kFnRandom = 6,
    kFnConcatenate = 7,
    kFnSubstring = 8,
    kFnStringPosition = 9,
    kFnHexToNum = 10,
    kFnNumToHex = 11,
};

}  // namespace elq::lang
