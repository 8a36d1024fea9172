// Placeholders until standby mode is written.
#include "lang/standby.h"

namespace elq::lang {

// Each compile function passes its own Op to CompileNoWords and returns what that returns.
std::string CompileStartClock(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStartClock);
}
std::string CompileStartStandby(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStartStandby);
}
std::string CompileStopStandby(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStopStandby);
}

void ExecStartClock(RunContext& ctx, const Instruction&) {
    // Sets the run's ClockState to 1, while ExecStopStandby below clears Standby.
    ctx.run.ClockState = 1;
}
void ExecStartStandby(RunContext&, const Instruction&) {}
void ExecStopStandby(RunContext& ctx, const Instruction&) {
    ctx.run.Standby = false;
}

bool EnterSection(RunContext&, int, int, int, int, int) {
    return true;
}

}  // namespace elq::lang
