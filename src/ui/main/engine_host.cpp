/*
 * Holds the engine-thread side of a run and the channel between it and the window. Other threads
 * reach it through the mutex-guarded command queue, the two atomic flags and the console buffer.
 * ProcessEvents, run at each yield, applies a pending Stop, runs queued commands, feeds pending
 * MIDI input to the program and refreshes the key flag.
 */
#include "ui/main/engine_host.h"

#include "lang/runtime/program_input_sink.h"
#include "lang/runtime/standby.h"

namespace elq::ui {

EngineHost::EngineHost(MidiPorts& ports, Clock& clock, Prompts& prompts, EngineEvents& events)
    : ports_(ports), clock_(clock), prompts_(prompts), events_(events) {}

void EngineHost::Post(Command command) {
    std::lock_guard lock(commands_mutex_);
    commands_.push_back(std::move(command));
}

void EngineHost::PrepareRun(std::vector<std::string> folders, std::array<int32_t, 5> controls) {
    folders_ = std::move(folders);
    controls_ = controls;
}

// A reply that arrives after the INPUT has ended is dropped. typing_ hides the typed echo from the
// window and is cleared before Enter, so output from Enter still reaches the window.
void EngineHost::EnterReply(const std::string& reply) {
    if (interpreter_ == nullptr || !interpreter_->IsWaitingForInput()) return;
    typing_ = true;
    interpreter_->GetConsole().Type(reply + "\r\n");
    typing_ = false;
    interpreter_->EnterPressed();
}

// Requests that never reached a yield are dropped here so they cannot fire in the next run.
void EngineHost::FinishRun() {
    {
        std::lock_guard lock(commands_mutex_);
        commands_.clear();
    }
    accepts_keys_.store(false, std::memory_order_relaxed);
}

void EngineHost::ProcessEvents() {
    if (interpreter_ == nullptr) return;
    // The flag is not cleared here, so every later yield stops again until ClearStop.
    if (stop_requested_.load()) interpreter_->Stop();
    RunCommands();
    lang::ProgramInputSink sink(*interpreter_);
    ports_.DeliverPendingInput(sink);
    UpdateAcceptsKeys();
}

void EngineHost::RunCommands() {
    // One at a time: a command may run an event section that yields and so comes back here.
    for (;;) {
        // Each command is popped under the lock but run outside it, so a command can Post more or
        // re-enter through a yield without locking the non-recursive mutex twice.
        Command command;
        {
            std::lock_guard lock(commands_mutex_);
            if (commands_.empty()) return;
            command = std::move(commands_.front());
            commands_.pop_front();
        }
        command();
    }
}

void EngineHost::UpdateAcceptsKeys() {
    accepts_keys_.store(interpreter_->ConsolePassesFocus(), std::memory_order_relaxed);
}

// Controls are numbered 1 to 5 and stored at index control minus 1; control 6 or 0 reads 0.
int32_t EngineHost::ControlValue(int control) {
    if (control < 1 || control > static_cast<int>(controls_.size())) return 0;
    return controls_[static_cast<size_t>(control - 1)];
}

void EngineHost::ShowControlValue(int control, int32_t value) {
    if (control >= 1 && control <= static_cast<int>(controls_.size())) {
        controls_[static_cast<size_t>(control - 1)] = value;
    }
    // A value for a control out of range is still reported, but it is not stored.
    events_.ControlValueShown(control, value);
}

void EngineHost::ConsoleAppended(std::string_view text) {
    if (typing_) return;
    // The window is signalled only when Append returns true, not for every append.
    if (buffer_.Append(text)) events_.ConsolePending();
}

void EngineHost::ConsoleCleared() {
    if (buffer_.Clear()) events_.ConsolePending();
}

}  // namespace elq::ui
