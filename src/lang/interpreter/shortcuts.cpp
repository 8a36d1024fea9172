/*
 * Chooses a fast path (Quick) for each LET, IF, ELSEIF and DOWHILE whose operands and variable
 * types allow one, once per compiled program. It also provides the out-of-line slow paths that the
 * inline runners in shortcuts.h fall back on. ChooseShortcuts walks instructions 1 to Count, and
 * ChooseShortcut dispatches on the opcode; every other opcode gets kNone.
 */
#include "lang/interpreter/shortcuts.h"

#include "lang/compiler/functions.h"
#include "lang/interpreter/exec_routines.h"

namespace elq::lang {

namespace {

bool HasOperand(const Instruction& ins, int k) {
    return ins.OperandSlot[static_cast<size_t>(k)] > 0;
}

// Operands 1 .. last are present and none has an @ index.
bool PlainOperands(const Instruction& ins, int last) {
    for (int k = 1; k <= last; ++k) {
        if (!HasOperand(ins, k) || ins.OperandIndex[static_cast<size_t>(k)] != 0) return false;
    }
    return true;
}

Shortcut LetShortcut(const Instruction& ins, const VariableTable& vars) {
    const int32_t target = ins.OperandSlot[1];
    // Databyte1's effect touches only tempo events: the shortcut runs it when one is loaded.
    if (target <= 0 || (HasAssignmentEffects(target) && target != kSlotDatabyte1))
        return Shortcut::kNone;
    if (ins.FunctionCode == kFnNone && PlainOperands(ins, 2) &&
        vars[target].Type == VarType::kNumeric) {
        return Shortcut::kCopyNumber;
    }
    // An expression LET qualifies only when its target has no @ index; EvalExpr evaluates the
    // expression itself.
    if (ins.FunctionCode == kFnExpression && ins.OperandIndex[1] == 0 &&
        vars[target].Type == VarType::kNumeric) {
        return Shortcut::kEvalNumber;
    }
    // ADD reads and writes the numbers whatever the types.
    if (ins.FunctionCode == kFnAdd && PlainOperands(ins, 3) && !HasOperand(ins, 4)) {
        return Shortcut::kAddNumbers;
    }
    return Shortcut::kNone;
}

Shortcut TestShortcut(const Instruction& ins, const VariableTable& vars) {
    // Only a comparison of two numeric variables without @ indexes qualifies; a condition with an
    // expression (Expr != 0) keeps TestCondition.
    if (ins.Expr != 0 || !PlainOperands(ins, 2) ||
        vars[ins.OperandSlot[1]].Type != VarType::kNumeric) {
        return Shortcut::kNone;
    }
    return Shortcut::kCompareNumbers;
}

Shortcut ChooseShortcut(const Instruction& ins, const VariableTable& vars) {
    switch (ins.Opcode) {
        case Op::kLet:
            return LetShortcut(ins, vars);
        case Op::kIf:
        case Op::kElseIf:
        case Op::kDoWhile:
            return TestShortcut(ins, vars);
        default:
            return Shortcut::kNone;
    }
}

}  // namespace

int32_t EvalLetExpression(const RunContext& ctx, const Instruction& ins) {
    return EvalExpr(ctx.vars, ctx.code.Steps(), ins.Expr);
}

void ApplyTempoShortcut(RunContext& ctx) {
    ApplyAssignmentEffects(ctx, kSlotDatabyte1);
}

bool TestCondition(const RunContext& ctx, const Instruction& ins) {
    if (ins.Expr != 0) return EvalExpr(ctx.vars, ctx.code.Steps(), ins.Expr) != 0;
    return CompareOperands(ctx.vars, ins);
}

void ChooseShortcuts(InstructionList& code, const VariableTable& vars) {
    for (int32_t i = 1; i <= code.Count(); ++i) {
        Instruction& ins = code[i];
        ins.Quick = ChooseShortcut(ins, vars);
        // FollowsTempo is set only for a LET that writes Databyte1 by a shortcut, so that
        // RunLetShortcut applies the tempo effect after its write.
        ins.FollowsTempo = ins.Opcode == Op::kLet && ins.Quick != Shortcut::kNone &&
                           ins.OperandSlot[1] == kSlotDatabyte1;
    }
}

}  // namespace elq::lang
