// elqworks run PROGRAM [options]: compiles and runs a program with the console on the terminal.
#include <sys/prctl.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/midi_session.h"
#include "app/run_options.h"
#include "app/terminal_host.h"
#include "chains/chain_store.h"
#include "lang/documents/program_load.h"
#include "lang/interpreter/interpreter.h"
#include "lang/interpreter/run_fault.h"

namespace elq::app {

// Steps run in this order: options, walk entries, MIDI API, program load, then the threads, the
// terminal and MIDI. Exit status is 1 for these setup failures, kExitCompileError,
// kExitRunTimeError or kExitFileFailed for the program's own outcome, and 0 otherwise.
int CmdRun(const Args& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    if (Status error = ParseRunOptions(args, options); !error.ok()) {
        err << "elqworks run: " << error.message() << "\n";
        // The usage text follows only for an unknown or wrong option, not for other option errors.
        if (CodeOf<RunOptionsFault>(error) == RunOptionsFault::kWrongOption) PrintRunUsage(err);
        return 1;
    }
    if (options.help) {
        PrintRunUsage(out);
        return 0;
    }
    if (Status error = CheckWalkEntries(options); !error.ok()) {
        err << "elqworks run: " << error.message() << "\n";
        return 1;
    }
    MidiApi midiApi = MidiApi::Alsa;
    if (Status error = ChooseMidiApi(options.midi.api, midiApi); !error.ok()) {
        err << "elqworks run: " << error.message() << "\n";
        return 1;
    }
    lang::ProgramDocument document;
    if (Status error = LoadProgram(options.programPath, document); !error.ok()) {
        err << "elqworks run: " << error.message() << "\n";
        return 1;
    }

    InterruptWatch interrupts;      // before anything starts a thread
    prctl(PR_SET_TIMERSLACK, 1UL);  // the internal clock's waits end close to their time
    StdinLines in(STDIN_FILENO, interrupts);
    // Records whether stdin and stderr are terminals, and the width of stderr, for the host's
    // console.
    const TerminalHost::Terminal terminal{out,
                                          err,
                                          in,
                                          interrupts,
                                          isatty(STDIN_FILENO) == 1,
                                          isatty(STDERR_FILENO) == 1,
                                          TerminalWidth(STDERR_FILENO)};
    TerminalPrompts midiPrompts(err);
    MidiSession midi(midiApi, midiPrompts, options.midi.soundFont);
    if (Status error = midi.Open(options.midi); !error.ok()) {
        err << "elqworks run: " << error.message() << "\n";
        return 1;
    }
    TerminalHost host(terminal, options, midi.WakingClock(), midi.Ports().Outputs());
    host.AttachMidiInput(midi.Ports());
    // Controls are numbered from 1 but stored from 0, so control n takes its initial value from
    // ControlSettings[n - 1].
    for (int n = 1; n <= lang::kControlCount; ++n) {
        host.SetControlValue(n, document.ControlSettings[static_cast<size_t>(n - 1)].Initial);
    }

    ChainStore store;
    // A value of 0 or less keeps the store's own event limit.
    if (options.maxEvents > 0) store.SetMaxEvents(options.maxEvents);
    lang::Interpreter interpreter(store, host);
    // The host and the interpreter refer to each other, so the host is attached only after the
    // interpreter is built.
    host.Attach(interpreter);
    // Ctrl-C must reach a section that loops without yielding; the forced end's silence comes
    // from the watching thread, since this one may be busy.
    interrupts.Watch({[&interpreter] { interpreter.Stop(); },
                      [&midi] { midi.Ports().Outputs().SilenceAllOpen(); }});
    const lang::CompileResult result = interpreter.CompileProgram(document.SectionTexts);
    if (result.ok()) {
        std::vector<lang::Interpreter::Preset> presets;
        for (const auto& [name, value] : options.presets)
            presets.push_back({name, value});
        // On a bad --set, the same cleanup as the normal path (stop watching, finish the host)
        // runs before the message, and the program never runs.
        if (Status error = interpreter.SetPresets(presets); !error.ok()) {
            interrupts.StopWatching();
            host.Finish();
            err << "elqworks run: --set: " << error.message() << "\n";
            return 1;
        }
        if (options.seed) interpreter.SetSeed(*options.seed);
        interpreter.SetMiddleC(options.middleC);
        interpreter.Run();
    }
    // Runs whether or not compiling succeeded, so the watch and the host are wound down on every
    // path that reaches here.
    interrupts.StopWatching();
    host.Finish();
    // After an interrupt the open ports are silenced once more from this thread, once the run has
    // ended.
    if (interrupts.Interrupted()) midi.Ports().Outputs().SilenceAllOpen();
    // A compile failure is reported first, then a run fault, then a failed save or load, so only
    // one non-zero status is returned.
    if (!result.ok()) {
        if (const std::string place = lang::CompileErrorLocation(result); !place.empty())
            err << place << "\n";
        return kExitCompileError;
    }
    if (const std::optional<lang::RunFault>& fault = interpreter.LastRunError()) {
        err << lang::FaultLocation(*fault) << "\n";
        return kExitRunTimeError;
    }
    if (interpreter.State().SaveFailed || interpreter.State().LoadFailed) return kExitFileFailed;
    return 0;
}

}  // namespace elq::app
