// Compile routines of the event instructions.
#include "lang/runtime/event_instructions.h"

namespace elq::lang {

namespace {

// The operand of SETEVENT and INSERTEVENT: a variable or a constant.
Status CompileOneOperand(CompileContext& ctx, Op op, const std::string& word) {
    // A slot of zero or below means the word resolved to no variable or constant, and the line is
    // rejected.
    const OperandRef operand = ResolveOperand(ctx.vars, word);
    if (operand.slot <= 0) return Status::Error("Unknown variable " + word);
    // Word 2 is the operand; a further word makes the line fail instead of being silently ignored.
    if (!ctx.Word(3).empty()) return Status::Error("Unexpected extra word: " + ctx.Word(3));
    // Emit returns the index of the new instruction, which then gets the operand in position 1.
    const int32_t index = ctx.Emit(op);
    ctx.code[index].SetOperand(1, operand);
    return Status::Ok();
}

}  // namespace

Status CompileSetEvent(CompileContext& ctx) {
    if (ctx.Word(2).empty()) return Status::Error("Instruction incomplete");
    return CompileOneOperand(ctx, Op::kSetEvent, ctx.Word(2));
}

Status CompileInsertEvent(CompileContext& ctx) {
    const std::string word = ctx.Word(2);
    // With no operand the hint is 0, which names no place in a chain, so at UPDATECHAINS the event
    // goes where its time belongs.
    return CompileOneOperand(ctx, Op::kInsertEvent, word.empty() ? "0" : word);
}

Status CompileSetNextEvent(CompileContext& ctx) {
    // The remaining instructions take no words; CompileNoWords emits their op alone.
    return CompileNoWords(ctx, Op::kSetNextEvent);
}
Status CompileSetPreviousEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetPreviousEvent);
}
Status CompileUpdateEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kUpdateEvent);
}
Status CompileDeleteEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kDeleteEvent);
}
Status CompileSaveFile(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSaveFile);
}
Status CompileLoadFile(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kLoadFile);
}
Status CompileUpdateChains(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kUpdateChains);
}
Status CompileClearChain(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kClearChain);
}
Status CompileSendEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSendEvent);
}

}  // namespace elq::lang
