// The shortcuts of a compiled program (see Shortcut in instruction.h): choosing them once the
// program has compiled, and running them in the interpreter's loop.
#pragma once

#include <cstdint>

#include "lang/compiler/expression.h"
#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"
#include "lang/interpreter/exec_routines.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {

// Sets Quick on every instruction that a shortcut runs with the routine's effect, and kNone on
// the others. Run once the program has compiled; the table's types do not change afterwards.
void ChooseShortcuts(InstructionList& code, const VariableTable& vars);

// The run-time forms work on the table's slots directly (slots = &vars[0]): a shortcut's
// operands have no @ index, and the table keeps its size during a run.

// The slow paths of the shortcuts, out of line: the dispatch loop then keeps no registers for
// the expression steps and the variable table beside its own.
int32_t EvalLetExpression(const RunContext& ctx, const Instruction& ins);
bool TestCondition(const RunContext& ctx, const Instruction& ins);

// The effect of writing Databyte1 (on a tempo event, its Microseconds and Text follow), after a
// shortcut wrote it; out of line, as it is rare.
void ApplyTempoShortcut(RunContext& ctx);

// Runs a LET's shortcut; false, doing nothing, when the LET needs its routine.
inline bool RunLetShortcut(RunContext& ctx, Variable* slots, const Instruction& ins) {
    switch (ins.Quick) {
        case Shortcut::kEvalNumber:
            slots[ins.OperandSlot[1]].NumberValue = EvalLetExpression(ctx, ins);
            break;
        case Shortcut::kNone:
        case Shortcut::kCompareNumbers:
            return false;
        case Shortcut::kCopyNumber:
            slots[ins.OperandSlot[1]].NumberValue = slots[ins.OperandSlot[2]].NumberValue;
            break;
        case Shortcut::kAddNumbers: {
            int32_t sum = 0;
            if (__builtin_add_overflow(slots[ins.OperandSlot[2]].NumberValue,
                                       slots[ins.OperandSlot[3]].NumberValue, &sum)) {
                ThrowOverflow("ADD");
            }
            slots[ins.OperandSlot[1]].NumberValue = sum;
            break;
        }
    }
    if (ins.FollowsTempo) [[unlikely]]
        ApplyTempoShortcut(ctx);
    return true;
}

// The test of an IF, ELSEIF or DOWHILE, by its shortcut when it has one.
inline bool ConditionHolds(const RunContext& ctx, const Variable* slots, const Instruction& ins) {
    if (ins.Quick == Shortcut::kCompareNumbers) {
        const int32_t a = slots[ins.OperandSlot[1]].NumberValue;
        const int32_t b = slots[ins.OperandSlot[2]].NumberValue;
        return CompareHolds(ins.Compare, (a > b) - (a < b));
    }
    return TestCondition(ctx, ins);
}

}  // namespace elq::lang
