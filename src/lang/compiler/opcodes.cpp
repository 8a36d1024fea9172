/*
 * Gives each opcode the keyword shown for it. kOpcodeNames is indexed by the opcode's numeric
 * value, so its order must follow the Op enum, and the static_assert stops the build when the
 * array's length differs from kOpcodeCount.
 */
#include "lang/compiler/opcodes.h"

#include <array>
#include <cstddef>

namespace elq::lang {

namespace {

constexpr std::array kOpcodeNames = {
    "",
    "LET",
    "FOREACHFILE",
    "NEXTFILE",
    "SETEVENT",
    "SETNEXTEVENT",
    "SETPREVIOUSEVENT",
    "INSERTEVENT",
    "UPDATEEVENT",
    "DELETEEVENT",
    "IF",
    "ENDIF",
    "DISPLAY",
    "DOWHILE",
    "LOOP",
    "SAVEFILE",
    "LOADFILE",
    "UPDATECHAINS",
    "CLEARCHAIN",
    "LABEL",
    "GOTO",
    "INPUT",
    "SENDEVENT",
    "STARTCLOCK",
    "STARTSTANDBY",
    "STOPSTANDBY",
    "SectionEnd",
    "ELSE",
    "ELSEIF",
    "SUB",
    "ENDSUB",
    "CALL",
    "RETURN",
    "RANDOMIZE",
    "FOREACHEVENT",
    "NEXTEVENT",
};
static_assert(kOpcodeNames.size() == kOpcodeCount);

}  // namespace

const char* OpcodeName(Op op) {
    const auto index = static_cast<size_t>(op);
    // A value outside the table gets the empty name instead of a read past the array; a negative
    // Op also lands here, because it converts to a very large size_t.
    return index < kOpcodeNames.size() ? kOpcodeNames[index] : "";
}

}  // namespace elq::lang
