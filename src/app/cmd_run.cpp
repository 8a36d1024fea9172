// elqworks run PROGRAM [options]: compiles and runs a program with the console on the terminal.
#include <sys/prctl.h>
#include <unistd.h>

#include <ostream>

#include "app/commands.h"
#include "app/run_options.h"
#include "app/terminal_host.h"
#include "chains/chain_store.h"
#include "chains/clock.h"
#include "lang/interpreter.h"
#include "lang/program_load.h"

namespace elq::app {

namespace {

constexpr int kExitCompileError = 2;

// Until ports are chosen on the command line, nothing is sent anywhere.
class NoMidiOutputs : public MidiSender {
  public:
    int CurrentOutPort() const override { return current_; }
    void SetCurrentOutPort(int index) override { current_ = index; }
    int FirstSelectedOutPort() const override { return -1; }
    void SendShort(uint32_t) override {}
    void SendHexText(const std::string&) override {}
    void Silence() override {}

  private:
    int current_ = 0;
};

// "<section> line <n>: <the line>" for the line a compile error selects.
void PrintErrorLine(const lang::CompileResult& result, std::ostream& err) {
    const lang::CompileError& error = result.error;
    if (!error.hasLine) return;
    const std::string& text = result.formatted[static_cast<size_t>(error.section)];
    int line = 1;
    for (size_t i = 0; i < error.offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
    }
    err << lang::kSectionNames[static_cast<size_t>(error.section)] << " line " << line << ": "
        << text.substr(error.offset, error.length) << "\n";
}

}  // namespace

int CmdRun(const Args& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    if (std::string error = ParseRunOptions(args, options); !error.empty()) {
        err << "elqworks run: " << error << "\n";
        PrintRunUsage(err);
        return 1;
    }
    if (options.help) {
        PrintRunUsage(out);
        return 0;
    }
    lang::ProgramDocument document;
    if (std::string error = LoadProgram(options.programPath, document); !error.empty()) {
        err << "elqworks run: " << error << "\n";
        return 1;
    }

    InterruptWatch interrupts;      // before anything starts a thread
    prctl(PR_SET_TIMERSLACK, 1UL);  // the internal clock's waits end close to their time
    StdinLines in(STDIN_FILENO, interrupts);
    const TerminalHost::Terminal terminal{out,
                                          err,
                                          in,
                                          interrupts,
                                          isatty(STDIN_FILENO) == 1,
                                          isatty(STDERR_FILENO) == 1,
                                          TerminalWidth(STDERR_FILENO)};
    SystemClock clock;
    NoMidiOutputs midi;
    TerminalHost host(terminal, options, clock, midi);
    for (int n = 1; n <= lang::kControlCount; ++n) {
        host.SetControlValue(n, document.ControlSettings[static_cast<size_t>(n - 1)].Initial);
    }

    ChainStore store;
    lang::Interpreter interpreter(store, host);
    host.Attach(interpreter);
    const lang::CompileResult result = interpreter.CompileAndRun(document.SectionTexts);
    host.Finish();
    if (!result.ok) {
        PrintErrorLine(result, err);
        return kExitCompileError;
    }
    return 0;
}

}  // namespace elq::app
