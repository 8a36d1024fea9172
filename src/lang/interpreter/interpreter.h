// Running a compiled program, and the object that the window and the run command drive.
//
// Typical use:
//     Interpreter interpreter(store, host);
//     CompileResult result = interpreter.CompileProgram(texts);  // show result.formatted; on
//     if (result.ok()) interpreter.Run();                // error, select result.error's line
//     if (interpreter.LastRunError()) ...                // a run-time error: select its line
// Run returns when Main has finished, was stopped or met a run-time error.
//
// Threads. The interpreter, the chain store and the console belong to the thread that calls
// Run (the engine thread); CompileProgram, Run, RunSection, the input handlers of standby.h,
// LastRunError, GetConsole and State are for that thread only, and the host's methods are
// called on it (event sections run nested inside Host::ProcessEvents). Stop and EnterPressed
// only set atomic flags and may be called from any thread; IsRunning, IsStandby,
// IsWaitingForInput and ConsolePassesFocus may be read from any thread (their answer may be
// out of date by the time it arrives). The engine thread sees a Stop before the next
// instruction that could make a difference (any that reaches the host, the store or the
// disk), within microseconds in any loop, and on the next pass of the INPUT and STARTSTANDBY
// waits; then it clears Running itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chains/chain_store.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/run_context.h"
#include "lang/interpreter/run_fault.h"
#include "lang/interpreter/run_state.h"
#include "lang/runtime/console.h"
#include "lang/runtime/host.h"

namespace elq::lang {

// The console lines of a run.
inline constexpr const char* kCompilingLine = "========== Compiling... ========";
inline constexpr const char* kRunningLine = "========== Running... ==========";
inline constexpr const char* kStoppedLine = "========== Stopped =============";
inline constexpr const char* kFinishedLine = "========== Finished ============";
inline constexpr const char* kErrorPrefix = "***Error*** ";
// CompileProgram's answer while a run is going.
inline constexpr const char* kCompileWhileRunning = "Stop the program before compiling it again";

// Runs one section from its first instruction to its SectionEnd. Sections 1 to 4 first set
// their entry variables from a to d. Main yields to the host as it goes; event sections do
// not. A stop request ends any section before its next instruction that runs a routine, and
// any loop within 256 passes (see Checkpoint in interpreter.cpp). A run-time error ends
// the whole run: the console shows "***Error*** " + what went wrong and where, and
// RunState::Fault keeps it.
void RunSection(RunContext& ctx, int section, int a = 0, int b = 0, int c = 0, int d = 0);

// The run sequence: resets the run state, sets the system variables, runs Main and writes the
// running, (stopped) and finished lines. Running must be set by the caller.
void RunProgram(RunContext& ctx);

class Interpreter {
  public:
    Interpreter(ChainStore& store, Host& host);
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Empties the console, writes the compiling line, compiles; on an error writes
    // "***Error*** " + message. The program stays runnable only after a successful compile.
    // While a run is going (also from inside the host's calls during it) nothing is compiled
    // and nothing changes: the result is not ok, with the message kCompileWhileRunning and no
    // line, and the texts unchanged in formatted.
    CompileResult CompileProgram(const SectionTexts& texts);
    // Runs the program of the last successful compile, from the variable values the compile
    // left (so every run starts fresh); returns at once when there is none or a run is going.
    void Run();
    // run --set Name=Value: after a successful compile, gives declared variables their values
    // before Main of every later Run (an INPUT of such a variable then takes its value without
    // asking). Fails unless every name is a declared variable and every value fits its type;
    // on a failure no preset is kept.
    struct Preset {
        std::string name;
        std::string value;  // read as INPUT reads a reply
    };
    Status SetPresets(const std::vector<Preset>& presets);
    // run --seed N: every later Run starts RANDOM as RANDOMIZE N would.
    void SetSeed(int32_t seed) { run_.Seed = seed; }
    // run --middle-c, or the window's setting: the octave NOTENAME counts key 60 in.
    void SetMiddleC(MiddleC middle) { run_.Middle = middle; }

    // Compile, and Run when that succeeded.
    CompileResult CompileAndRun(const SectionTexts& texts);

    // The Stop button, from any thread: requests the end of the run. It takes effect after
    // the instruction that is executing, in whichever section (instructions that only set
    // variables or test them may run on briefly, unseen), and ends the INPUT and
    // STARTSTANDBY waits; IsRunning turns false when the engine thread has seen it. A Stop
    // while no run is going does not reach the next run.
    void Stop() { run_.StopRequested.store(true, std::memory_order_release); }
    // Enter pressed in the console: ends INPUT's wait. It may be called from any thread, but
    // the reply (ending in CR LF) must be in the console first, and the console is the engine
    // thread's: a window hands the reply to the engine thread, which types it (in
    // ProcessEvents) before EnterPressed is called.
    void EnterPressed() { run_.InputDone.store(true, std::memory_order_release); }
    // No reply will ever come (standard input has ended): ends INPUT's wait with a run-time
    // error in place of a value.
    void InputEnded() {
        run_.InputEnded.store(true, std::memory_order_release);
        run_.InputDone.store(true, std::memory_order_release);
    }

    bool IsRunning() const { return run_.Running; }
    bool IsStandby() const { return run_.Standby; }
    bool IsWaitingForInput() const { return !run_.InputDone; }
    // In standby with no INPUT waiting, the console hands the focus on to the Stop button so
    // that typing reaches the PC Key section.
    bool ConsolePassesFocus() const { return run_.InputDone && run_.Standby && run_.Running; }

    Console& GetConsole() { return console_; }
    const Console& GetConsole() const { return console_; }
    const CompiledProgram& Program() const { return program_; }
    // The run-time error that ended the last run, with its section and line; empty after a
    // run that finished or was stopped. Valid until the next Run.
    const std::optional<RunFault>& LastRunError() const { return run_.Fault; }
    RunState& State() { return run_; }
    // The context the execute routines work on (also for RunSection from input handlers).
    RunContext& Context() { return ctx_; }

  private:
    static CompileResult RefusedCompile(const SectionTexts& texts);

    Host& host_;
    CompiledProgram program_;
    VariableTable compiled_vars_;  // the table as the compile left it
    RunState run_;
    Console console_;
    RunContext ctx_;
    bool compiled_ = false;
    bool in_run_ = false;  // from the start of Run to its end, however the run ends
};

}  // namespace elq::lang
