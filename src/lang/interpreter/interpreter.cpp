#include "lang/interpreter/interpreter.h"

#include <array>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "lang/interpreter/chain_walks.h"
#include "lang/interpreter/exec_routines.h"
#include "lang/interpreter/run_error.h"
#include "lang/interpreter/shortcuts.h"
#include "lang/runtime/event_instructions.h"
#include "lang/runtime/standby.h"

namespace elq::lang {

namespace {

// Why a --set value does not fit a NUMERIC variable: INPUT would round 1.5 to 2, but a value
// given on the command line is meant exactly, so a fraction is refused as a text is.
std::string NumberPresetFault(const std::string& name, const std::string& value) {
    const std::string prefix = name + " is NUMERIC: '" + value + "' ";
    const double number = ReadLeadingNumber(value);
    if (number == 0 && !StartsWithNumber(value)) return prefix + "is no number";
    if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0) {
        return prefix + "is outside -2147483648 to 2147483647";
    }
    if (number != std::trunc(number)) return prefix + "is no whole number";
    return "";
}

// Main asks the clock at every this many checkpoints, and after every instruction that may
// take long or wait; it yields when a millisecond has passed since the last yield. Sections
// look at the stop request at least as often.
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

// Where a section looks at the stop request and Main yields. After every instruction that
// runs a routine (which may reach the host, the store or the disk, or take long) the stop
// request is looked at at once; so a stop that the host or a failing event section requests
// ends the section before its next instruction. What runs inline (LET shortcuts, IF,
// DOWHILE, ENDIF, LABEL) cannot reach the host and jumps only forward, so every loop passes
// a LOOP or a GOTO, where the section looks every kYieldCheckInterval passes: a Stop from
// another thread ends any loop within microseconds.
class Checkpoint {
  public:
    Checkpoint(RunContext& ctx, int section)
        : ctx_(ctx), section_(section), yields_(section == kMainSection), gate_(ctx.host) {}
    // True when the section must end (and it has been ended). After an instruction that may
    // take long or wait, Main asks the clock at once.
    bool MustEndAfterRoutine(bool longWork) {
        if (longWork) budget_ = 1;
        if (--budget_ == 0) [[unlikely]]
            return MustEndNow();
        return MustStop();
    }
    // On LOOP and GOTO.
    bool MustEndOnJump() {
        if (--budget_ == 0) [[unlikely]]
            return MustEndNow();
        return false;
    }

  private:
    bool MustEndNow() {
        budget_ = kYieldCheckInterval;
        if (yields_) gate_.MaybeYield();
        return MustStop();
    }
    bool MustStop() {
        if (!ctx_.run.StopRequested.load(std::memory_order_relaxed)) [[likely]]
            return false;
        EndStopped(ctx_, section_);
        return true;
    }

    RunContext& ctx_;
    int section_;
    bool yields_;
    YieldGate gate_;
    int budget_ = 1;  // Main yields after its first instruction
};

// The dispatch loop. Each activation keeps its own program counter, so event sections that
// run nested inside a yield never disturb the section they interrupt. The stop request is
// looked at on entry and at every checkpoint (a relaxed load: the request carries no data).
// A run-time error is caught here, where the failing instruction is known.
//
// The instruction list and the variable table keep their size during a run (no compile while
// running), so the loop holds plain pointers into them. Every section ends with a SectionEnd,
// so stepping on never leaves the list; only jumps are checked.
void Execute(RunContext& ctx, int section) {
    const Instruction* const code = &ctx.code[0];
    const int32_t last = ctx.code.Count();
    Variable* const slots = &ctx.vars[0];
    RunState& run = ctx.run;
    Checkpoint checkpoint(ctx, section);
    const int32_t start = ctx.SectionStart[static_cast<size_t>(section)];
    if (start < 1 || start > last) return;
    if (run.StopRequested.load(std::memory_order_relaxed)) {
        EndStopped(ctx, section);
        return;
    }
    const Instruction* ins = code + start;
    const auto index = [&] { return static_cast<int32_t>(ins - code); };
    // The compiler links every jump to an instruction of the list (blocks left open and
    // missing labels fail the compile), so targets need no check here.
    const auto jump = [&](int32_t target) { ins = code + target; };
    // The last LOOP taken and its DOWHILE. The next pass of that loop then goes back without
    // reading the LOOP's Link first: each pass would otherwise wait for that read.
    const Instruction* lastLoop = nullptr;
    const Instruction* lastLoopStart = nullptr;
    // Where each CALL of this activation returns to (the instruction after it). Parameters a
    // CALL saved are put back however the activation ends.
    std::array<const Instruction*, kMaxCallDepth> returns;
    size_t depth = 0;
    struct Unwind {
        RunContext& ctx;
        const std::array<const Instruction*, kMaxCallDepth>& returns;
        size_t& depth;
        ~Unwind() {
            while (depth > 0) {
                const Instruction& call = *(returns[--depth] - 1);
                if (call.FunctionCode != 0) ctx.run.Calls.Leave(ctx.vars, ctx.code[call.Link]);
            }
        }
    } unwind{ctx, returns, depth};
    ChainWalks walks;
    // Walks in a SUB or an event section give the event variables back at their end.
    const auto walkRestores = [&] { return section != kMainSection || depth > 0; };
    try {
        for (;;) {
            int32_t target = 0;  // of a jump; 0 goes on with the next instruction
            bool longWork = false;
            switch (ins->Opcode) {
                case Op::kNone:
                case Op::kEndIf:
                case Op::kLabel:
                    ++ins;
                    continue;
                case Op::kLet:
                    if (RunLetShortcut(ctx, slots, *ins)) [[likely]] {
                        ++ins;
                        continue;
                    }
                    run.ProgramCounter = index();
                    ExecLet(ctx, *ins);
                    break;
                case Op::kIf:
                case Op::kElseIf:
                    if (ConditionHolds(ctx, slots, *ins)) {
                        ++ins;
                    } else {
                        jump(ins->Link + 1);
                    }
                    continue;
                case Op::kElse:
                case Op::kSub:
                    jump(ins->Link + 1);
                    continue;
                case Op::kCall:
                    if (checkpoint.MustEndOnJump()) return;
                    if (depth == kMaxCallDepth) throw RunError("Too many nested CALLs");
                    if (ins->FunctionCode != 0) run.Calls.Enter(ctx.vars, *ins, code[ins->Link]);
                    returns[depth++] = ins + 1;
                    jump(ins->Link + 1);
                    continue;
                case Op::kEndSub:
                case Op::kReturn:
                    if (depth == 0) throw RunError("ENDSUB or RETURN reached without a CALL");
                    // A SUB that returns values gives 0 or '' when it ends without one.
                    if (const int32_t result = ins->OperandSlot[1]; result != 0) {
                        slots[result].NumberValue = 0;
                        slots[result].StringValue.clear();
                    }
                    ins = returns[--depth];
                    // ins - 1 is the CALL.
                    if (ins[-1].FunctionCode != 0) run.Calls.Leave(ctx.vars, code[ins[-1].Link]);
                    walks.LeaveCall(ctx, depth);
                    continue;
                case Op::kRandomize:
                    run.ProgramCounter = index();
                    ExecRandomize(ctx, *ins);
                    break;
                case Op::kLoop:
                    // Back to the DOWHILE, whose test runs here at once.
                    if (checkpoint.MustEndOnJump()) return;
                    if (ins == lastLoop) {
                        ins = lastLoopStart;
                    } else {
                        lastLoop = ins;
                        jump(ins->Link);
                        lastLoopStart = ins;
                    }
                    [[fallthrough]];
                case Op::kDoWhile:
                    if (ConditionHolds(ctx, slots, *ins)) {
                        ++ins;
                    } else {
                        jump(ins->Link + 1);
                    }
                    continue;
                case Op::kGoto:
                    if (checkpoint.MustEndOnJump()) return;
                    jump(ins->Link);
                    continue;
                case Op::kDisplay:
                    run.ProgramCounter = index();
                    ExecDisplay(ctx, *ins);
                    break;
                case Op::kForEachFile:
                    run.ProgramCounter = index();
                    target = ExecForEachFile(ctx, *ins, index() + 1);
                    longWork = true;
                    break;
                case Op::kNextFile:
                    run.ProgramCounter = index();
                    target = ExecNextFile(ctx, *ins, index() + 1);
                    longWork = true;
                    break;
                case Op::kForEachEvent:
                    run.ProgramCounter = index();
                    target = walks.Begin(ctx, index(), depth, walkRestores());
                    break;
                case Op::kNextEvent:
                    run.ProgramCounter = index();
                    target = walks.Next(ctx, ins->Link, depth);
                    break;
                case Op::kInput:
                    run.ProgramCounter = index();
                    ExecInput(ctx, *ins);
                    longWork = true;
                    break;
                case Op::kSetEvent:
                    run.ProgramCounter = index();
                    ExecSetEvent(ctx, *ins);
                    break;
                case Op::kSetNextEvent:
                    run.ProgramCounter = index();
                    ExecSetNextEvent(ctx, *ins);
                    break;
                case Op::kSetPreviousEvent:
                    run.ProgramCounter = index();
                    ExecSetPreviousEvent(ctx, *ins);
                    break;
                case Op::kInsertEvent:
                    run.ProgramCounter = index();
                    ExecInsertEvent(ctx, *ins);
                    break;
                case Op::kUpdateEvent:
                    run.ProgramCounter = index();
                    ExecUpdateEvent(ctx, *ins);
                    break;
                case Op::kDeleteEvent:
                    run.ProgramCounter = index();
                    ExecDeleteEvent(ctx, *ins);
                    break;
                case Op::kSaveFile:
                    run.ProgramCounter = index();
                    ExecSaveFile(ctx, *ins);
                    longWork = true;
                    break;
                case Op::kLoadFile:
                    run.ProgramCounter = index();
                    ExecLoadFile(ctx, *ins);
                    longWork = true;
                    break;
                case Op::kUpdateChains:
                    run.ProgramCounter = index();
                    ExecUpdateChains(ctx, *ins);
                    longWork = true;
                    break;
                case Op::kClearChain:
                    run.ProgramCounter = index();
                    ExecClearChain(ctx, *ins);
                    break;
                case Op::kSendEvent:
                    run.ProgramCounter = index();
                    ExecSendEvent(ctx, *ins);
                    break;
                case Op::kStartClock:
                    run.ProgramCounter = index();
                    ExecStartClock(ctx, *ins);
                    break;
                case Op::kStartStandby:
                    run.ProgramCounter = index();
                    ExecStartStandby(ctx, *ins);
                    longWork = true;
                    break;
                case Op::kStopStandby:
                    run.ProgramCounter = index();
                    ExecStopStandby(ctx, *ins);
                    break;
                case Op::kSectionEnd:
                    return;
            }
            if (checkpoint.MustEndAfterRoutine(longWork)) return;
            if (target == 0) {
                ++ins;
            } else {
                jump(target);
            }
        }
    } catch (const std::bad_alloc&) {
        EndFailed(ctx, index(), "Out of memory");
    } catch (const std::exception& error) {
        EndFailed(ctx, index(), error.what());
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
    RunStep([&] {
        const ChainHeader& header = ctx.store.Header(ctx.store.CurrentChain());
        vars.Number(kSlotDivision) = header.Division;
        vars.Number(kSlotPartialLoad) = header.PartialSource.empty() ? 0 : 1;
    });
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
    run.InputEnded = false;
    run.Fault.reset();
    run.Overwrite = OverwriteMemory();
    run.SaveFailed = false;
    run.LoadFailed = false;
    run.Walk = FileWalk();
    run.Tempos.ForgetAll();  // the windows may have changed the chains since the last run
    run.Random.seed(run.Seed
                        ? static_cast<std::mt19937::result_type>(static_cast<uint32_t>(*run.Seed))
                        : static_cast<std::mt19937::result_type>(ctx.host.GetClock().NowUs()));
    SetStartVariables(ctx);
    AssignPresets(ctx);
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
    if (in_run_) return RefusedCompile(texts);
    console_.Clear();
    console_.AppendLine(kCompilingLine);
    host_.ProcessEvents();
    CompileResult result = CompileSections(texts, !host_.SelectedFolders().empty(), program_);
    run_.Presets.clear();  // their slots belong to the program compiled before
    compiled_ = result.ok();
    if (compiled_) compiled_vars_ = program_.vars;
    if (!result.ok()) console_.AppendLine(kErrorPrefix + result.status.message());
    return result;
}

CompileResult Interpreter::RefusedCompile(const SectionTexts& texts) {
    CompileResult result;
    result.formatted = texts;
    result.status = Status::Error(kCompileWhileRunning);
    return result;
}

void Interpreter::Run() {
    if (!compiled_ || in_run_) return;
    struct InRun {
        bool& flag;
        explicit InRun(bool& f) : flag(f) { flag = true; }
        ~InRun() { flag = false; }
        InRun(const InRun&) = delete;
        InRun& operator=(const InRun&) = delete;
    } inRun(in_run_);
    program_.vars = compiled_vars_;
    run_.StopRequested = false;
    run_.Running = true;
    RunProgram(ctx_);
}

Status Interpreter::SetPresets(const std::vector<Preset>& presets) {
    run_.Presets.clear();
    if (!compiled_) return Status::Error("no program compiled");
    std::vector<std::pair<int32_t, std::string>> slots;
    for (const Preset& preset : presets) {
        const bool plainName = preset.name.find('@') == std::string::npos;
        const int32_t slot = plainName ? LookupVariable(compiled_vars_, preset.name).slot : 0;
        if (slot == 0) return Status::Error("no declared variable " + preset.name);
        if (slot <= kSystemVariableCount) {
            return Status::Error(preset.name +
                                 " is a system variable: only declared variables can be set");
        }
        if (compiled_vars_[slot].Type == VarType::kNumeric) {
            const std::string fault = NumberPresetFault(preset.name, preset.value);
            if (!fault.empty()) return Status::Error(fault);
        }
        slots.emplace_back(slot, preset.value);
    }
    run_.Presets = std::move(slots);
    return Status::Ok();
}

CompileResult Interpreter::CompileAndRun(const SectionTexts& texts) {
    CompileResult result = CompileProgram(texts);
    if (result.ok()) Run();
    return result;
}

}  // namespace elq::lang
