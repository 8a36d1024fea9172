// Choosing the shortcuts of a compiled program (see Shortcut in instruction.h).
#pragma once

#include "lang/instruction.h"
#include "lang/variables.h"

namespace elq::lang {

// Sets Quick on every instruction that a shortcut runs with the routine's effect, and kNone on
// the others. Run once the program has compiled; the table's types do not change afterwards.
void ChooseShortcuts(InstructionList& code, const VariableTable& vars);

}  // namespace elq::lang
