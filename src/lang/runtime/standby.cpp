#include "lang/runtime/standby.h"

#include <algorithm>

#include "base/hex_text.h"
#include "lang/interpreter/interpreter.h"
#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_types.h"
#include "lang/runtime/internal_clock.h"

namespace elq::lang {

namespace {

constexpr int kSysExStatus = 240;
constexpr int kMidiClock = 248;
constexpr int kMidiStart = 250;
constexpr int kMidiStop = 252;
constexpr int kClockOff = 0;
constexpr int kClockInternal = 1;
constexpr int kClockExternal = 2;
constexpr int64_t kPassUs = 1000;  // the longest sleep of one pass of the standby loop

// Events reach the program only while Main waits in standby and no INPUT waits, and not
// once the run is to end.
bool AcceptsInput(const RunState& run) {
    return run.InputDone && run.Running && run.Standby && !run.StopRequested;
}

void EnterMidiIn(RunContext& ctx, int port, int status, int data1, int data2) {
    VariableTable& vars = ctx.vars;
    vars.Number(kSlotMidiIn) = port + 1;
    // System messages belong to no channel.
    vars.Number(kSlotChannel) = status < 240 ? status % 16 + 1 : 0;
    vars.Number(kSlotType) = TypeOfIncoming(status, data2);
    vars.Number(kSlotDatabyte1) = data1;
    vars.Number(kSlotDatabyte2) = data2;
}

// Runs the MIDI Clocks section for the internal clock when a tick is due, then sleeps until
// the next tick or for one pass, whichever is sooner.
void InternalClockPass(RunContext& ctx, InternalClock& internal) {
    Clock& clock = ctx.host.GetClock();
    const int32_t tempo = ctx.vars.Number(kSlotTempo);
    if (tempo == 0) throw RunError("Tempo is 0: the internal clock of STARTCLOCK cannot beat");
    if (internal.TakeTick(clock.NowUs(), tempo)) {
        RunSection(ctx, kMidiClocksSection);
    }
    const int64_t now = clock.NowUs();
    // A negative Tempo ticks on every pass; the pass still sleeps.
    const int64_t due = tempo < 0 ? now + kPassUs : internal.NextDueUs(now, tempo);
    clock.SleepUntilUs(std::min(now + kPassUs, due));
}

}  // namespace

Status CompileStartClock(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStartClock);
}
Status CompileStartStandby(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStartStandby);
}
Status CompileStopStandby(CompileContext& ctx) {
    return CompileNoWords(ctx, Op::kStopStandby);
}

void ExecStartClock(RunContext& ctx, const Instruction&) {
    ctx.run.ClockState = kClockInternal;
}

void ExecStopStandby(RunContext& ctx, const Instruction&) {
    ctx.run.Standby = false;
}

void ExecStartStandby(RunContext& ctx, const Instruction&) {
    RunState& run = ctx.run;
    ctx.vars.Number(kSlotClock) = 0;
    const int32_t counter = run.ProgramCounter;
    InternalClock internal;  // its first tick comes on the first pass
    run.Standby = true;
    while (run.Standby && !run.MustStop()) {
        if (run.ClockState == kClockInternal) {
            InternalClockPass(ctx, internal);
        } else {
            ctx.host.GetClock().SleepUs(kPassUs);
        }
        ctx.host.ProcessEvents();
    }
    run.ProgramCounter = counter;
}

bool EnterSection(RunContext& ctx, int section, int a, int b, int c, int d) {
    VariableTable& vars = ctx.vars;
    RunState& run = ctx.run;
    switch (section) {
        case kMidiInSection:
            // Every message with a Type. Between a Start and its Stop a clock runs MIDI Clocks
            // instead; outside them it is a message like any other, so a thru passes it on.
            if (b == kMidiClock && run.ClockState == kClockExternal) return false;
            if (b >= 240 && TypeOfIncoming(b, d) == kTypeNone) return false;
            if (b == kMidiStart && run.ClockState == kClockOff) run.ClockState = kClockExternal;
            if (b == kMidiStop && run.ClockState == kClockExternal) run.ClockState = kClockOff;
            EnterMidiIn(ctx, a, b, c, d);
            return true;
        case kMidiClocksSection:
            // Wraps instead of overflowing after 2^31 ticks (over a year at 120 BPM).
            vars.Number(kSlotClock) =
                static_cast<int32_t>(static_cast<uint32_t>(vars.Number(kSlotClock)) + 1u);
            run.LastClockTime = ctx.host.GetClock().NowMs();
            return true;
        case kPcKeySection:
            vars.Number(kSlotKeyAction) = a;
            vars.Number(kSlotKeyNumber) = b;
            return true;
        case kMouseSection:
            vars.Number(kSlotControlAction) = a;
            vars.Number(kSlotControlNumber) = b;
            if (b >= 1 && b <= kControlCount) vars.Number(kSlotControlValue + b - 1) = c;
            return true;
        default:
            return true;
    }
}

void OnMidiInput(RunContext& ctx, int port, int status, int data1, int data2) {
    if (!AcceptsInput(ctx.run)) return;
    RunSection(ctx, kMidiInSection, port, status, data1, data2);
    if (status == kMidiClock && ctx.run.ClockState == kClockExternal) {
        RunSection(ctx, kMidiClocksSection);
    }
}

void OnMidiSysEx(RunContext& ctx, int port, std::string_view bytes) {
    if (!AcceptsInput(ctx.run)) return;
    ctx.vars.String(kSlotText) = ToHexText(bytes);
    RunSection(ctx, kMidiInSection, port, kSysExStatus, 0, 0);
}

bool OnKeyDown(RunContext& ctx, int key) {
    if (!AcceptsInput(ctx.run) || key < 0 || key > 255) return false;
    const auto k = static_cast<size_t>(key);
    if (!ctx.run.KeyDown[k]) RunSection(ctx, kPcKeySection, kKeyPressed, key);
    ctx.run.KeyDown[k] = true;
    return true;
}

bool OnKeyUp(RunContext& ctx, int key) {
    if (!AcceptsInput(ctx.run) || key < 0 || key > 255) return false;
    RunSection(ctx, kPcKeySection, kKeyReleased, key);
    ctx.run.KeyDown[static_cast<size_t>(key)] = false;
    return true;
}

void OnControlAction(RunContext& ctx, int action, int control, int value) {
    if (!ctx.run.Running || !ctx.run.Standby || ctx.run.StopRequested) return;
    RunSection(ctx, kMouseSection, action, control, value);
}

}  // namespace elq::lang
