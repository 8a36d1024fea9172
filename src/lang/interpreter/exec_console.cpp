// Executing DISPLAY and INPUT.
#include <string>

#include "lang/compiler/words.h"
#include "lang/interpreter/exec_routines.h"
#include "lang/interpreter/run_error.h"

namespace elq::lang {

namespace {

constexpr int64_t kInputPollUs = 1000;

std::string ValueText(const Variable& variable) {
    if (variable.Type == VarType::kString) return Trim(variable.StringValue);
    return std::to_string(variable.NumberValue);
}

// The prompt must start its line for the reply to be read back.
void StartPromptLine(Console& console) {
    if (!console.Text().empty() && console.Text().back() != '\n') console.AppendLine("");
}

void WaitForEnter(RunContext& ctx) {
    Clock& clock = ctx.host.GetClock();
    while (!ctx.run.MustStop() && !ctx.run.InputDone) {
        clock.SleepUs(kInputPollUs);
        ctx.host.ProcessEvents();
    }
}

void AssignReply(Variable& variable, const std::string& reply) {
    if (variable.Type == VarType::kString) {
        variable.StringValue = reply;
    } else {
        variable.NumberValue = ReadWholeNumber(reply);
    }
}

}  // namespace

void AssignPresets(RunContext& ctx) {
    for (const auto& [slot, value] : ctx.run.Presets)
        AssignReply(ctx.vars[slot], value);
}

void ExecDisplay(RunContext& ctx, const Instruction& ins) {
    std::string line;
    for (int k = 1; k <= kMaxOperands; ++k) {
        if (ins.OperandSlot[static_cast<size_t>(k)] <= 0) continue;
        line += ValueText(ctx.vars[OperandValueSlot(ctx.vars, ins, k)]);
        line += ' ';
    }
    ctx.console.AppendLine(line);
}

// The variable is found again by its slot after the wait: the host runs in between.
void ExecInput(RunContext& ctx, const Instruction& ins) {
    const int32_t slot = OperandValueSlot(ctx.vars, ins, 1);
    for (const auto& [preset, value] : ctx.run.Presets) {
        if (preset == slot) {
            AssignReply(ctx.vars[slot], value);
            return;
        }
    }
    StartPromptLine(ctx.console);
    ctx.console.AppendText(ctx.vars[slot].Name + "? ");
    ctx.host.InputStarted();
    ctx.run.InputDone = false;
    WaitForEnter(ctx);
    ctx.run.InputDone = true;
    ctx.host.InputEnded();
    if (ctx.run.MustStop()) return;  // stopped: the variable keeps its value
    if (ctx.run.InputEnded.load(std::memory_order_acquire)) {
        // An empty value would pass unseen (a forgotten output folder becomes the current one).
        const std::string& name = ctx.vars[slot].Name;
        throw RunError("No value for " + name + ": standard input has ended (give it with --set " +
                       name + "=...)");
    }
    if (const auto reply = ctx.console.ReadInputReply()) AssignReply(ctx.vars[slot], *reply);
}

}  // namespace elq::lang
