// Event instructions: the cursor (SETEVENT, SETNEXTEVENT, SETPREVIOUSEVENT), the pending-change
// queue (INSERTEVENT, UPDATEEVENT, DELETEEVENT, UPDATECHAINS), whole chains (LOADFILE,
// SAVEFILE, CLEARCHAIN) and SENDEVENT. Compile routines read CompileContext::words; execute
// routines get the instruction being executed and throw RunError on a run-time error.
#pragma once

#include <string>

#include "lang/compiler/compiler.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {

Status CompileSetEvent(CompileContext& ctx);
Status CompileSetNextEvent(CompileContext& ctx);
Status CompileSetPreviousEvent(CompileContext& ctx);
Status CompileInsertEvent(CompileContext& ctx);
Status CompileUpdateEvent(CompileContext& ctx);
Status CompileDeleteEvent(CompileContext& ctx);
Status CompileSaveFile(CompileContext& ctx);
Status CompileLoadFile(CompileContext& ctx);
Status CompileUpdateChains(CompileContext& ctx);
Status CompileClearChain(CompileContext& ctx);
Status CompileSendEvent(CompileContext& ctx);

void ExecSetEvent(RunContext& ctx, const Instruction& ins);
void ExecSetNextEvent(RunContext& ctx, const Instruction& ins);
void ExecSetPreviousEvent(RunContext& ctx, const Instruction& ins);
void ExecInsertEvent(RunContext& ctx, const Instruction& ins);
void ExecUpdateEvent(RunContext& ctx, const Instruction& ins);
void ExecDeleteEvent(RunContext& ctx, const Instruction& ins);
void ExecSaveFile(RunContext& ctx, const Instruction& ins);
void ExecLoadFile(RunContext& ctx, const Instruction& ins);
void ExecUpdateChains(RunContext& ctx, const Instruction& ins);
void ExecClearChain(RunContext& ctx, const Instruction& ins);
void ExecSendEvent(RunContext& ctx, const Instruction& ins);

// Copies the record at Pointer into the event variables (Pointer 0 becomes 1, the head of
// chain 1) and makes its chain the CurrentChain.
void LoadEventVariables(RunContext& ctx);

}  // namespace elq::lang
