// Execute routines of the language core's instructions. Each gets the instruction being
// executed and throws RunError on a run-time error. Routines that may jump return the index of
// the instruction to run next, given next (the one after them) when they do not jump.
#pragma once

#include <cstdint>

#include "lang/interpreter/run_context.h"

namespace elq::lang {

// LET in both forms, then the assignment effects of the written slot.
void ExecLet(RunContext& ctx, const Instruction& ins);
// The function forms of LET; returns the written slot.
int32_t ExecFunction(RunContext& ctx, const Instruction& ins);
// RANDOMIZE: the random numbers start over from the seed op1.
void ExecRandomize(RunContext& ctx, const Instruction& ins);
// What writing a system variable with LET does (FolderName's "/", Chain's header values, the
// bar position of Ticks and back, the on-screen control values).
void ApplyAssignmentEffects(RunContext& ctx, int32_t slot);
// True when ApplyAssignmentEffects does something for the slot.
bool HasAssignmentEffects(int32_t slot);

// The run-time error of a function whose result leaves the 32-bit range.
[[noreturn]] void ThrowOverflow(const char* function);

// The test of IF, ELSEIF and DOWHILE (its comparison or its steps). Texts compare by byte value.
bool CompareOperands(const VariableTable& vars, const Instruction& ins);

int32_t ExecForEachFile(RunContext& ctx, const Instruction& ins, int32_t next);
int32_t ExecNextFile(RunContext& ctx, const Instruction& ins, int32_t next);

void ExecDisplay(RunContext& ctx, const Instruction& ins);
void ExecInput(RunContext& ctx, const Instruction& ins);
// Gives the variables of RunState::Presets their values, as INPUT reads a reply.
void AssignPresets(RunContext& ctx);

}  // namespace elq::lang
