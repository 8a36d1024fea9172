// The functions of LET, by the FunctionCode stored in the LET instruction.
#pragma once

#include <cstdint>
#include <string_view>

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
    kFnMin = 12,
    kFnMax = 13,
    kFnChainEnd = 14,
    kFnTrackCount = 15,
    kFnText = 16,       // decimal text of a number
    kFnNumber = 17,     // number of a text, as INPUT reads it
    kFnNoteName = 18,   // "C4" for key 60 (the octave follows the middle-C setting)
    kFnTicksToMs = 19,  // milliseconds of a tick through chain Chain's tempo map
    kFnMsToTicks = 20,  // and back
    // Not a function of the table: LET target = an expression (Instruction::Expr).
    kFnExpression = 21,
};

constexpr int kFunctionCount = 21;  // the named functions are 1 .. kFunctionCount - 1

// The name of a function as the user writes it after LET target = ("ADD", "NUMTOHEX", ...);
// "" for kFnNone and codes outside the table.
std::string_view FunctionName(FunctionCode code);

}  // namespace elq::lang
