// Placeholders until the event instructions are written: they compile like instructions
// without words and do nothing when executed.
#include "lang/event_instructions.h"

namespace elq::lang {

// Each compile function passes its own op to CompileNoWords, so the instructions differ only in
// the op recorded.
std::string CompileSetEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetEvent);
}
std::string CompileSetNextEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetNextEvent);
}
std::string CompileSetPreviousEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kSetPreviousEvent);
}
std::string CompileInsertEvent(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kInsertEvent);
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

// Each of these runs without touching the run context, so an instruction with one of these ops
// executes as a no-op.
void ExecSetEvent(RunContext&, const Instruction&) {}
void ExecSetNextEvent(RunContext&, const Instruction&) {}
void ExecSetPreviousEvent(RunContext&, const Instruction&) {}
void ExecInsertEvent(RunContext&, const Instruction&) {}
void ExecUpdateEvent(RunContext&, const Instruction&) {}
void ExecDeleteEvent(RunContext&, const Instruction&) {}
void ExecSaveFile(RunContext&, const Instruction&) {}
void ExecLoadFile(RunContext&, const Instruction&) {}
void ExecUpdateChains(RunContext&, const Instruction&) {}
void ExecClearChain(RunContext&, const Instruction&) {}
void ExecSendEvent(RunContext&, const Instruction&) {}

// Only a pointer slot holding exactly 0 is moved to 1; any other value, negative ones included, is
// kept.
void LoadEventVariables(RunContext& ctx) {
    if (ctx.vars.Number(kSlotPointer) == 0) ctx.vars.Number(kSlotPointer) = 1;
}

}  // namespace elq::lang
