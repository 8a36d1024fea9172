// Compile routines of the event instructions.
#include "lang/runtime/event_instructions.h"

namespace elq::lang {

namespace {

// The operand of SETEVENT and INSERTEVENT: a variable or a constant.
std::string CompileOneOperand(CompileContext& ctx, Op op, const std::string& word) {
    const OperandRef operand = ResolveOperand(ctx.vars, word);
    if (operand.slot <= 0) return "Unknown variable " + word;
    if (!ctx.Word(3).empty()) return "Unexpected extra word: " + ctx.Word(3);
    const int32_t index = ctx.Emit(op);
    ctx.code[index].SetOperand(1, operand);
    return {};
}

}  // namespace

std::string CompileSetEvent(CompileContext& ctx) {
    if (ctx.Word(2).empty()) return "Instruction incomplete";
    return CompileOneOperand(ctx, Op::kSetEvent, ctx.Word(2));
}

std::string CompileInsertEvent(CompileContext& ctx) {
    const std::string word = ctx.Word(2);
    return CompileOneOperand(ctx, Op::kInsertEvent, word.empty() ? "0" : word);
}

std::string CompileSetNextEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetNextEvent);
}
std::string CompileSetPreviousEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetPreviousEvent);
}
std::string CompileUpdateEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kUpdateEvent);
}
std::string CompileDeleteEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kDeleteEvent);
}
std::string CompileSaveFile(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSaveFile);
}
std::string CompileLoadFile(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kLoadFile);
}
std::string CompileUpdateChains(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kUpdateChains);
}
std::string CompileClearChain(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kClearChain);
}
std::string CompileSendEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSendEvent);
}

}  // namespace elq::lang
