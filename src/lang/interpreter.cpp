#include "lang/interpreter.h"

#include <exception>
#include <new>
#include <string>

#include "lang/event_instructions.h"
#include "lang/exec_routines.h"
#include "lang/standby.h"

namespace elq::lang {

namespace {

// Main asks the clock after this many plain instructions, and after every instruction that
// may take long or wait; it yields when a millisecond has passed since the last yield.
constexpr int kYieldCheckInterval = 256;
constexpr int64_t kYieldPeriodUs = 1000;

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

// A stop request ends every section it reaches; only Main, which the others interrupt, says so.
void EndStopped(RunContext& ctx, int section) {
    ctx.run.MustStop();
    if (section == kMainSection && !ctx.run.Fault) ctx.console.AppendLine(kStoppedLine);
}

// A run-time error at instruction pc ends the whole run: the sections that this one
// interrupted see the stop request.
void EndFailed(RunContext& ctx, int32_t pc, std::string what) {
    if (what.ends_with('.')) what.pop_back();  // the location follows
    RunState& run = ctx.run;
    run.Fault = LocateFault(ctx.program, pc, std::move(what));
    run.StopRequested = true;
    run.Running = false;
    ctx.console.AppendLine(kErrorPrefix + FaultText(*run.Fault));
}

// The dispatch loop. Each activation keeps its own program counter, so event sections that
// run nested inside a yield never disturb the section they interrupt. Only Main yields; every
// section looks at the stop request before each instruction (a relaxed load: the request
// carries no data). A run-time error is caught here, where the failing instruction is known.
void Execute(RunContext& ctx, int section) {
    const InstructionList& code = ctx.code;
    RunState& run = ctx.run;
    const bool yields = section == kMainSection;
    YieldGate gate(ctx.host);
    int budget = 1;
    int32_t pc = ctx.SectionStart[static_cast<size_t>(section)];
    try {
        while (pc >= 1 && pc <= code.Count()) {
            if (run.StopRequested.load(std::memory_order_relaxed)) [[unlikely]] {
                EndStopped(ctx, section);
                return;
            }
            // ins is not used after its routine: a routine may reach the host.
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
            }
            pc = next;
        }
    } catch (const std::bad_alloc&) {
        EndFailed(ctx, pc, "Out of memory");
    } catch (const std::exception& error) {
        EndFailed(ctx, pc, error.what());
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
        if (port >= 0) vars.Number(kSlotMidiOut) = port + 1;
    });
    vars.Number(kSlotTempo) = 120;
    RunStep([&] {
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
    if (section != kMainSection && !EnterSection(ctx, section, a, b, c, d)) return;
    Execute(ctx, section);
}

void RunProgram(RunContext& ctx) {
    RunState& run = ctx.run;
    ctx.console.AppendLine(kRunningLine);
    RunStep([&] { ctx.store.ClearChain(kPendingChain); });
    run.ProgramCounter = 1;
    run.ClockState = 0;
    run.Standby = false;
    run.InputDone = true;
    run.Fault.reset();
    run.Overwrite = OverwriteMemory();
    run.Walk = FileWalk();
    run.Random.seed(static_cast<std::mt19937::result_type>(ctx.host.GetClock().NowUs()));
    SetStartVariables(ctx);
    RunSection(ctx, kMainSection);
    run.Running = false;
    run.Standby = false;
    run.InputDone = true;
    ctx.console.AppendLine(kFinishedLine);
}

Interpreter::Interpreter(ChainStore& store, Host& host)
    : host_(host), ctx_{program_.vars, program_.code, program_.SectionStart, run_, store, host,
                        console_,      program_} {
    console_.SetObserver(&host);
}

CompileResult Interpreter::CompileProgram(const SectionTexts& texts) {
    if (inRun_) return RefusedCompile(texts);
    console_.Clear();
    console_.AppendLine(kCompilingLine);
    host_.ProcessEvents();
    CompileResult result = CompileSections(texts, !host_.SelectedFolders().empty(), program_);
    compiled_ = result.ok;
    if (compiled_) compiledVars_ = program_.vars;
    if (!result.ok) console_.AppendLine(kErrorPrefix + result.error.message);
    return result;
}

CompileResult Interpreter::RefusedCompile(const SectionTexts& texts) {
    CompileResult result;
    result.formatted = texts;
    result.error.message = kCompileWhileRunning;
    return result;
}

void Interpreter::Run() {
    if (!compiled_ || inRun_) return;
    struct InRun {
        bool& flag;
        explicit InRun(bool& f) : flag(f) { flag = true; }
        ~InRun() { flag = false; }
        InRun(const InRun&) = delete;
        InRun& operator=(const InRun&) = delete;
    } inRun(inRun_);
    program_.vars = compiledVars_;
    run_.StopRequested = false;
    run_.Running = true;
    RunProgram(ctx_);
}

CompileResult Interpreter::CompileAndRun(const SectionTexts& texts) {
    CompileResult result = CompileProgram(texts);
    if (result.ok) Run();
    return result;
}

}  // namespace elq::lang
