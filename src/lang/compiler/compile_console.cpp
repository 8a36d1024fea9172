// Compiling DISPLAY and INPUT.
#include "lang/compiler/compile_routines.h"

namespace elq::lang {

// Word k + 1 becomes operand k. A bad word does not stop the loop, so the remaining operands are
// still set and the last error found is returned. The instruction has already been emitted by
// then.
Status CompileDisplay(CompileContext& ctx) {
    if (ctx.Word(2).empty()) return Status::Error("Constant or variablename missing");
    // A twelfth value fits on the line but not in the instruction; it was once dropped unseen.
    if (const std::string extra = ctx.Word(kMaxOperands + 2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra + " (DISPLAY shows at most " +
                             std::to_string(kMaxOperands) + " values)");
    }
    const int32_t display = ctx.Emit(Op::kDisplay);
    Status error;
    for (int k = 1; k <= kMaxOperands; ++k) {
        const std::string word = ctx.Word(k + 1);
        // An empty word leaves its operand unset.
        if (word.empty()) continue;
        const OperandRef ref = ResolveOperand(ctx.vars, word);
        if (ref.slot == kConstantOpenQuote) {
            error = Status::Error("End quote (') missing: " + word);
        } else if (ref.slot == kConstantNotAConstant) {
            error = Status::Error("Unknown variable name: " + word);
        } else {
            ctx.code[display].SetOperand(k, ref);
        }
    }
    return error;
}

Status CompileInput(CompileContext& ctx) {
    const std::string name = ctx.Word(2);
    if (name.empty()) return Status::Error("Missing variable name");
    // Only declared variables are accepted, and slot 0 means not found. A constant is never a
    // target for input.
    const OperandRef ref = LookupVariable(ctx.vars, name);
    if (ref.slot == 0) return Status::Error("Unknown variable name");
    // The instruction is emitted before the extra word is checked.
    ctx.code[ctx.Emit(Op::kInput)].SetOperand(1, ref);
    if (const std::string extra = ctx.Word(3); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    return Status::Ok();
}

}  // namespace elq::lang
