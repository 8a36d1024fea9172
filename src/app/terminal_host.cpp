/*
 * Serves the interpreter while `elqworks run` runs it. ProcessEvents is the hook called at each
 * yield: it turns Ctrl-C into Stop, passes pending MIDI input to the program, reads an INPUT reply
 * from standard input and redraws the progress line. Every path that writes console text or a
 * prompt first clears the progress line through BeforeOutput, so the two never share a line.
 * Nothing in ProcessEvents runs until Attach has set the interpreter; MIDI input is delivered only
 * after AttachMidiInput.
 */
#include "app/terminal_host.h"

#include <cctype>

#include "lang/runtime/program_input_sink.h"

namespace elq::app {

namespace {

// Takes the answer by value so lower-casing leaves the caller's string alone; "Y" and "YES" count
// as yes, anything else, empty included, as no.
bool IsYes(std::string answer) {
    for (char& c : answer)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "y" || answer == "yes";
}

}  // namespace

// An explicit --overwrite wins; otherwise the question is asked only when standard input is a
// terminal, and with piped input it is answered no without reading anything.
TerminalHost::TerminalHost(const Terminal& terminal, const RunOptions& options, Clock& clock,
                           MidiSender& midi)
    : terminal_(terminal),
      overwrite_(options.overwriteGiven  ? options.overwrite
                 : terminal.inIsTerminal ? OverwriteMode::kAsk
                                         : OverwriteMode::kNone),
      folders_(options.folders),
      clock_(clock),
      midi_(midi),
      echo_(terminal.out, options.quiet),
      progress_(terminal.err, terminal.errIsTerminal, terminal.errWidth),
      prompts_(terminal.err) {}

// Controls are numbered 1 to 5 and stored at 0 to 4; other numbers are ignored.
void TerminalHost::SetControlValue(int control, int32_t value) {
    if (control >= 1 && control <= static_cast<int>(controls_.size())) {
        controls_[static_cast<size_t>(control - 1)] = value;
    }
}

int32_t TerminalHost::ControlValue(int control) {
    // A control number outside 1 to 5 reads as 0.
    if (control < 1 || control > static_cast<int>(controls_.size())) return 0;
    return controls_[static_cast<size_t>(control - 1)];
}

void TerminalHost::ProcessEvents() {
    if (interpreter_ == nullptr) return;
    // Ctrl-C is checked before anything else, so a stop is requested before this call reads any
    // input.
    if (terminal_.interrupts.Interrupted()) interpreter_->Stop();
    if (midi_ports_ != nullptr) {
        lang::ProgramInputSink sink(*interpreter_);
        midi_ports_->DeliverPendingInput(sink);
    }
    // ReadLine blocks until a whole line, the end of input or Ctrl-C.
    if (interpreter_->IsWaitingForInput() && interpreter_->IsRunning()) ReadInputReply();
    progress_.Update(interpreter_->State().Walk);
}

void TerminalHost::ReadInputReply() {
    std::string reply;
    switch (terminal_.in.ReadLine(reply)) {
        case StdinLines::Outcome::kInterrupted:
            interpreter_->Stop();
            return;
        case StdinLines::Outcome::kEnd:
            interpreter_->InputEnded();
            return;
        case StdinLines::Outcome::kLine:
            break;
    }
    // A reply typed on the terminal shows there already; one from a pipe is printed.
    typing_ = true;
    interpreter_->GetConsole().Type(reply + "\r\n");
    typing_ = false;
    interpreter_->EnterPressed();
}

void TerminalHost::BeforeOutput() {
    progress_.Clear();
}

void TerminalHost::ConsoleAppended(std::string_view text) {
    BeforeOutput();
    // On a terminal the user's own typing already shows the reply, so it is not written again;
    // echo_ is only told that the line ended elsewhere.
    if (typing_ && terminal_.inIsTerminal) {
        echo_.LineEndedOutside();
        return;
    }
    echo_.Write(text);
}

void TerminalHost::Finish() {
    echo_.Finish();
    progress_.Clear();
    if (midi_ports_ == nullptr) return;
    // The lost-input report is taken once, at the end of the run.
    if (const std::string lost = midi_ports_->TakeLostInputReport(); !lost.empty()) {
        terminal_.err << lost << "\n";
    }
}

void TerminalHost::ShowMessage(const std::string& text, const std::string& title) {
    BeforeOutput();
    prompts_.ShowMessage(text, title);
}

bool TerminalHost::AskOkCancel(const std::string& text) {
    BeforeOutput();
    std::ostream& err = terminal_.err;
    // kAll answers yes without printing; kNone prints the question with its answer, so the log
    // shows it, and reads nothing.
    switch (overwrite_) {
        case OverwriteMode::kAll:
            return true;
        case OverwriteMode::kNone:
            err << text << " No (--overwrite=none)\n";
            return false;
        case OverwriteMode::kAsk:
            break;
    }
    err << text << " [y/N] " << std::flush;
    std::string answer;
    const StdinLines::Outcome outcome = terminal_.in.ReadLine(answer);
    // End of input or Ctrl-C counts as no; the newline closes the unanswered prompt line, and
    // Ctrl-C also stops the program.
    if (outcome != StdinLines::Outcome::kLine) {
        err << "\n";
        if (outcome == StdinLines::Outcome::kInterrupted && interpreter_) interpreter_->Stop();
        return false;
    }
    return IsYes(answer);
}

bool TerminalHost::AskYesNo(const std::string& text) {
    BeforeOutput();
    // prompts_ is built with only the error stream, so this question prints "(No)" and answers no
    // without reading.
    return prompts_.AskYesNo(text);
}

}  // namespace elq::app
