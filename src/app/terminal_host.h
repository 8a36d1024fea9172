// The language's surroundings for `elqworks run`: the console on standard output, INPUT and
// the overwrite question on standard input, message boxes on standard error, Ctrl-C as Stop,
// the selected folders from the options, and the on-screen controls as plain values that start
// at the program's initial values.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/console_echo.h"
#include "app/file_progress.h"
#include "app/interrupt_watch.h"
#include "app/run_options.h"
#include "app/stdin_lines.h"
#include "app/terminal_prompts.h"
#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"
#include "midi/midi_ports.h"

namespace elq::app {

class TerminalHost : public lang::Host {
  public:
    struct Terminal {
        std::ostream& out;
        std::ostream& err;
        StdinLines& in;
        InterruptWatch& interrupts;
        bool inIsTerminal = false;
        bool errIsTerminal = false;
        int errWidth = 80;
    };

    TerminalHost(const Terminal& terminal, const RunOptions& options, Clock& clock,
                 MidiSender& midi);

    // The interpreter that Ctrl-C stops and INPUT replies go to; set before running.
    void Attach(lang::Interpreter& interpreter) { interpreter_ = &interpreter; }
    // MIDI input from these ports goes to the program at every yield.
    void AttachMidiInput(MidiPorts& ports) { midi_ports_ = &ports; }
    // Shows control n's value; the program's initial values before a run.
    void SetControlValue(int control, int32_t value);
    // Writes out what is held back of the console and removes the progress line; reports MIDI
    // input lost to a full queue on standard error.
    void Finish();

    // lang::Host
    void ProcessEvents() override;
    Clock& GetClock() override { return clock_; }
    std::vector<std::string> SelectedFolders() override { return folders_; }
    int32_t ControlValue(int control) override;
    void ShowControlValue(int control, int32_t value) override { SetControlValue(control, value); }
    MidiSender& Midi() override { return midi_; }
    void ConsoleAppended(std::string_view text) override;

    // Prompts
    void ShowMessage(const std::string& text, const std::string& title) override;
    // SAVEFILE's overwrite question, answered as --overwrite says.
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

  private:
    void ReadInputReply();
    void BeforeOutput();

    Terminal terminal_;
    OverwriteMode overwrite_;
    std::vector<std::string> folders_;
    Clock& clock_;
    MidiSender& midi_;
    ConsoleEcho echo_;
    FileProgress progress_;
    TerminalPrompts prompts_;
    std::array<int32_t, 5> controls_{};
    lang::Interpreter* interpreter_ = nullptr;
    MidiPorts* midi_ports_ = nullptr;
    bool typing_ = false;  // the console is taking an INPUT reply
};

}  // namespace elq::app
