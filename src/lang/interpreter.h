// Running a compiled program, and the object that the window and the run command drive.
//
// Typical use:
//     Interpreter interpreter(store, host);
//     CompileResult result = interpreter.CompileProgram(texts);  // show result.formatted; on
//     error, if (result.ok) interpreter.Run();                    // show result.error.section and
//                                                          // select its line
// Run returns when Main has finished, was stopped or met a run-time error. While it runs, the
// host's ProcessEvents may call Stop, EnterPressed, and (in standby) RunSection for the event
// sections; all on the same thread.
#pragma once

#include <cstdint>

#include "chains/chain_store.h"
#include "lang/compiler.h"
#include "lang/console.h"
#include "lang/host.h"
#include "lang/run_context.h"
#include "lang/run_state.h"

namespace elq::lang {

// The console lines of a run.
inline constexpr const char* kCompilingLine = "========== Compiling... ========";
inline constexpr const char* kRunningLine = "========== Running... ==========";
inline constexpr const char* kStoppedLine = "========== Stopped =============";
inline constexpr const char* kFinishedLine = "========== Finished ============";
inline constexpr const char* kErrorPrefix = "***Error*** ";

// Runs one section from its first instruction to its SectionEnd. Sections 1 to 4 first set
// their entry variables from a to d. Main yields to the host as it goes; event sections do
// not. A run-time error ends the section silently; in an event section it ends the whole run.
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
    CompileResult CompileProgram(const SectionTexts& texts);
    // Runs the program of the last successful compile, from the variable values the compile
    // left (so every run starts fresh); returns at once when there is none or a run is going.
    void Run();
    // Compile, and Run when that succeeded.
    CompileResult CompileAndRun(const SectionTexts& texts);

    // The Stop button: takes effect after the instruction that is executing and ends the
    // INPUT and STARTSTANDBY waits.
    void Stop() { run_.Running = false; }
    // Enter pressed in the console: ends INPUT's wait. The host types the reply (ending in
    // CR LF) into the console first.
    void EnterPressed() { run_.InputDone = true; }

    bool IsRunning() const { return run_.Running; }
    bool IsStandby() const { return run_.Standby; }
    bool IsWaitingForInput() const { return !run_.InputDone; }
    // In standby with no INPUT waiting, the console hands the focus on to the Stop button so
    // that typing reaches the PC Key section.
    bool ConsolePassesFocus() const { return run_.InputDone && run_.Standby && run_.Running; }

    Console& GetConsole() { return console_; }
    const Console& GetConsole() const { return console_; }
    const CompiledProgram& Program() const { return program_; }
    RunState& State() { return run_; }
    // The context the execute routines work on (also for RunSection from input handlers).
    RunContext& Context() { return ctx_; }

  private:
    Host& host_;
    CompiledProgram program_;
    VariableTable compiledVars_;  // the table as the compile left it
    RunState run_;
    Console console_;
    RunContext ctx_;
    bool compiled_ = false;
};

}  // namespace elq::lang
