// Standby mode: STARTCLOCK, STARTSTANDBY, STOPSTANDBY, and the entry step of the event
// sections (MIDI In, MIDI Clocks, PC Key, Mouse).
#pragma once

#include <string>

#include "lang/compiler.h"
#include "lang/run_context.h"

namespace elq::lang {

std::string CompileStartClock(CompileContext& ctx);
std::string CompileStartStandby(CompileContext& ctx);
std::string CompileStopStandby(CompileContext& ctx);

void ExecStartClock(RunContext& ctx, const Instruction& ins);
void ExecStartStandby(RunContext& ctx, const Instruction& ins);
void ExecStopStandby(RunContext& ctx, const Instruction& ins);

// Sets the entry variables of event section 1..4 from a to d before it runs. Returns false
// when the section must not run (MIDI In with a system status other than Start and Stop).
bool EnterSection(RunContext& ctx, int section, int a, int b, int c, int d);

}  // namespace elq::lang
