// The shortcuts of a compiled program (see Shortcut in instruction.h): choosing them once the
// program has compiled, and running them in the interpreter's loop.
#pragma once

#include <cstdint>

#include "lang/compiler/expression.h"
#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"
#include "lang/interpreter/exec_routines.h"

namespace elq::lang {

// Sets Quick on every instruction that a shortcut runs with the routine's effect, and kNone on
// the others. Run once the program has compiled; the table's types do not change afterwards.
void ChooseShortcuts(InstructionList& code, const VariableTable& vars);

// The run-time forms work on the table's slots directly (slots = &vars[0]): a shortcut's
// operands have no @ index, and the table keeps its size during a run.

// Runs a LET's shortcut; false, doing nothing, when the LET needs its routine.
inline bool RunLetShortcut(const VariableTable& vars, Variable* slots, const ExprStep* steps,
                           const Instruction& ins) {
    switch (ins.Quick) {
        case Shortcut::kEvalNumber:
            slots[ins.OperandSlot[1]].NumberValue = EvalExpr(vars, steps, ins.Expr);
            return true;
        case Shortcut::kNone:
        case Shortcut::kCompareNumbers:
            return false;
        case Shortcut::kCopyNumber:
            slots[ins.OperandSlot[1]].NumberValue = slots[ins.OperandSlot[2]].NumberValue;
            return true;
        case Shortcut::kAddNumbers: {
            int32_t sum = 0;
            if (__builtin_add_overflow(slots[ins.OperandSlot[2]].NumberValue,
                                       slots[ins.OperandSlot[3]].NumberValue, &sum)) {
                ThrowOverflow("ADD");
            }
            slots[ins.OperandSlot[1]].NumberValue = sum;
            return true;
        }
    }
    return false;
}

// The test of an IF, ELSEIF or DOWHILE, by its shortcut when it has one.
inline bool ConditionHolds(const VariableTable& vars, const Variable* slots, const ExprStep* steps,
                           const Instruction& ins) {
    if (ins.Quick == Shortcut::kCompareNumbers) {
        const int32_t a = slots[ins.OperandSlot[1]].NumberValue;
        const int32_t b = slots[ins.OperandSlot[2]].NumberValue;
        return CompareHolds(ins.Compare, (a > b) - (a < b));
    }
    if (ins.Expr != 0) return EvalExpr(vars, steps, ins.Expr) != 0;
    return CompareOperands(vars, ins);
}

}  // namespace elq::lang
