/*
 * Compiles section texts into the Interpreter's program and runs them. The Interpreter keeps a
 * copy of the variable table the compile produced, and Run restores it before RunProgram resets
 * the run state, sets the system variables and runs Main. Execute is the dispatch loop for every
 * section: it hands most opcodes to the execute routines and follows Link for jumps. Main alone
 * yields to the host, which may then call Stop, EnterPressed or RunSection for event sections on
 * the same thread.
 */
#include "lang/interpreter.h"

#include <exception>

#include "lang/event_instructions.h"
#include "lang/exec_routines.h"
#include "lang/standby.h"

namespace elq::lang {

namespace {

// Main asks the clock after this many plain instructions, and after every instruction that
// may take long or wait; it yields when a millisecond has passed since the last yield.
constexpr int kYieldCheckInterval = 256;
constexpr int64_t kYieldPeriodUs = 1000;

// Calls the host's ProcessEvents at most once per kYieldPeriodUs of the host clock. The first call
// always yields, because yielded_ starts false.
class YieldGate {
  public:
    explicit YieldGate(Host& host) : host_(host), clock_(host.GetClock()) {}
    void MaybeYield() {
        const int64_t now = clock_.NowUs();
        if (yielded_ && now - last_ < kYieldPeriodUs) return;
        yielded_ = true;
        last_ = now;
        host_.ProcessEvents();
    }

  private:
    Host& host_;
    Clock& clock_;
    bool yielded_ = false;
    int64_t last_ = 0;
};

// The dispatch loop. Each activation keeps its own program counter, so event sections that
// run nested inside a yield never disturb the section they interrupt.
void Execute(RunContext& ctx, int section) {
    const InstructionList& code = ctx.code;
    RunState& run = ctx.run;
    const bool yields = section == kMainSection;
    YieldGate gate(ctx.host);
    // A start of 1 runs the check right after the first instruction. Opcodes that may wait or take
    // long set it back to 1, so the check follows them at once; otherwise it runs once every
    // kYieldCheckInterval instructions.
    int budget = 1;
    int32_t pc = ctx.SectionStart[static_cast<size_t>(section)];
    // A pc outside 1..Count ends the section as SectionEnd would, for example a Link of 0 reached
    // by a jump.
    while (pc >= 1 && pc <= code.Count()) {
        const Instruction& ins = code[pc];
        run.ProgramCounter = pc;
        int32_t next = pc + 1;
        switch (ins.Opcode) {
            case Op::kNone:
            case Op::kEndIf:
            case Op::kLabel:
                break;
            case Op::kLet:
                ExecLet(ctx, ins);
                break;
            case Op::kIf:
                if (!CompareOperands(ctx.vars, ins)) next = ins.Link;
                break;
            case Op::kDoWhile:
                if (!CompareOperands(ctx.vars, ins)) next = ins.Link + 1;
                break;
            case Op::kLoop:
            case Op::kGoto:
                next = ins.Link;
                break;
            case Op::kDisplay:
                ExecDisplay(ctx, ins);
                break;
            case Op::kForEachFile:
                next = ExecForEachFile(ctx, ins, next);
                budget = 1;
                break;
            case Op::kNextFile:
                next = ExecNextFile(ctx, ins, next);
                budget = 1;
                break;
            case Op::kInput:
                ExecInput(ctx, ins);
                budget = 1;
                break;
            case Op::kSetEvent:
                ExecSetEvent(ctx, ins);
                break;
            case Op::kSetNextEvent:
                ExecSetNextEvent(ctx, ins);
                break;
            case Op::kSetPreviousEvent:
                ExecSetPreviousEvent(ctx, ins);
                break;
            case Op::kInsertEvent:
                ExecInsertEvent(ctx, ins);
                break;
            case Op::kUpdateEvent:
                ExecUpdateEvent(ctx, ins);
                break;
            case Op::kDeleteEvent:
                ExecDeleteEvent(ctx, ins);
                break;
            case Op::kSaveFile:
                ExecSaveFile(ctx, ins);
                budget = 1;
                break;
            case Op::kLoadFile:
                ExecLoadFile(ctx, ins);
                budget = 1;
                break;
            case Op::kUpdateChains:
                ExecUpdateChains(ctx, ins);
                budget = 1;
                break;
            case Op::kClearChain:
                ExecClearChain(ctx, ins);
                break;
            case Op::kSendEvent:
                ExecSendEvent(ctx, ins);
                break;
            case Op::kStartClock:
                ExecStartClock(ctx, ins);
                break;
            case Op::kStartStandby:
                ExecStartStandby(ctx, ins);
                budget = 1;
                break;
            case Op::kStopStandby:
                ExecStopStandby(ctx, ins);
                break;
            case Op::kSectionEnd:
                return;
        }
        if (--budget == 0) {
            budget = kYieldCheckInterval;
            if (yields) gate.MaybeYield();
            // Running is read only here, so a Stop from the host or a failed event section is
            // noticed at the next check. Event sections check it too, though they never yield.
            if (!run.Running) {
                // Event sections run nested inside Main's standby, which checks next: the line
                // is Main's to write, once.
                if (section == kMainSection && !run.EndedByError)
                    ctx.console.AppendLine(kStoppedLine);
                return;
            }
        }
        pc = next;
    }
}

// A step of the run sequence: a fault in it is skipped and the next step runs.
template <typename Step>
void RunStep(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

void SetStartVariables(RunContext& ctx) {
    VariableTable& vars = ctx.vars;
    RunStep([&] {
        const int port = ctx.host.Midi().FirstSelectedOutPort();
        // A port of 0 is stored as 1, and a negative port leaves the slot as the compile set it.
        if (port >= 0) vars.Number(kSlotMidiOut) = port + 1;
    });
    vars.Number(kSlotTempo) = 120;
    RunStep([&] {
        // Control n goes to slot kSlotControlValue + n - 1, so control 3 lands two slots after
        // kSlotControlValue.
        for (int n = 1; n <= kControlCount; ++n) {
            vars.Number(kSlotControlValue + n - 1) = ctx.host.ControlValue(n);
        }
    });
    ctx.run.KeyDown.fill(false);
    RunStep([&] { LoadEventVariables(ctx); });
    const PathParts parts = SplitPath(ctx.run.CurrentFilePath);
    vars.String(kSlotFileName) = parts.fileName;
    vars.String(kSlotFolderName) = parts.folderName;
    RunStep(
        [&] { vars.Number(kSlotDivision) = ctx.store.Header(ctx.store.CurrentChain()).Division; });
}

}  // namespace

void RunSection(RunContext& ctx, int section, int a, int b, int c, int d) {
    try {
        if (section != kMainSection && !EnterSection(ctx, section, a, b, c, d)) return;
        Execute(ctx, section);
    } catch (const std::exception&) {
        // Main just ends; an event section ends the whole run, without a message either way.
        if (section != kMainSection) {
            // Main sees Running false at its next budget check and returns; EndedByError keeps it
            // from writing the stopped line.
            ctx.run.Running = false;
            ctx.run.EndedByError = true;
        }
    }
}

void RunProgram(RunContext& ctx) {
    RunState& run = ctx.run;
    ctx.console.AppendLine(kRunningLine);
    RunStep([&] { ctx.store.ClearChain(kPendingChain); });
    run.ProgramCounter = 1;
    run.ClockState = 0;
    run.Standby = false;
    run.InputDone = true;
    run.EndedByError = false;
    run.Overwrite = OverwriteMemory();
    run.Walk = FileWalk();
    // Seeded from the clock's microseconds, so runs started in different microseconds draw
    // different random numbers.
    run.Random.seed(static_cast<std::mt19937::result_type>(ctx.host.GetClock().NowUs()));
    SetStartVariables(ctx);
    RunSection(ctx, kMainSection);
    // Cleared here as well as by Stop, so IsRunning and ConsolePassesFocus report false once Main
    // has finished, been stopped or thrown.
    run.Running = false;
    run.Standby = false;
    run.InputDone = true;
    ctx.console.AppendLine(kFinishedLine);
}

// ctx_ holds references to program_, run_ and console_, which are declared before it and so
// already exist, and to the given store and host.
Interpreter::Interpreter(ChainStore& store, Host& host)
    : host_(host), ctx_{program_.vars, program_.code, program_.SectionStart, run_, store,
                        host,          console_} {
    console_.SetObserver(&host);
}

CompileResult Interpreter::CompileProgram(const SectionTexts& texts) {
    console_.Clear();
    console_.AppendLine(kCompilingLine);
    host_.ProcessEvents();
    CompileResult result = CompileSections(texts, !host_.SelectedFolders().empty(), program_);
    compiled_ = result.ok;
    // Run restores this copy, so values a run assigns do not carry into the next run. A failed
    // compile leaves compiled_ false, and Run then does nothing, even after an earlier success.
    if (compiled_) compiledVars_ = program_.vars;
    if (!result.ok) console_.AppendLine(kErrorPrefix + result.error.message);
    return result;
}

void Interpreter::Run() {
    // A call made while a run is going, for example from the host during a yield, returns without
    // touching the state.
    if (!compiled_ || run_.Running) return;
    program_.vars = compiledVars_;
    run_.Running = true;
    RunProgram(ctx_);
}

CompileResult Interpreter::CompileAndRun(const SectionTexts& texts) {
    CompileResult result = CompileProgram(texts);
    if (result.ok) Run();
    return result;
}

}  // namespace elq::lang
