// A run-time error and the line of the instruction that failed, for the console, `elqworks run`
// and the window's selection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/status.h"
#include "lang/compiler/compiler.h"

namespace elq::lang {

// A run-time error and where it happened. section, offset and length select the line in the
// section's re-indented text (the formatted text of the compile that made the program), as
// CompileError's do; line counts from 1.
struct RunFault {
    Status status;  // what went wrong, e.g. "Division by zero"
    int section = 0;
    int line = 0;
    size_t offset = 0;
    size_t length = 0;
    std::string lineText;  // the line without its indentation
};

// The fault of instruction `instruction` of program.
RunFault LocateFault(const CompiledProgram& program, int32_t instruction, std::string message);

// "Main line 2: LET X = DIVIDE 5 0".
std::string FaultLocation(const RunFault& fault);

// What the console shows after "***Error*** ": "Division by zero in Main line 2: LET X = ...".
std::string FaultText(const RunFault& fault);

}  // namespace elq::lang
