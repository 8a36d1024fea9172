// The language's surroundings on the engine thread. A run happens there; the window reaches it
// only through this object's command queue (keys, control actions, console replies, Silence),
// which ProcessEvents drains, and hears from it through EngineEvents (console text waiting,
// control values, INPUT starting and ending, standby taking the keys). MIDI input is drained
// here too, straight from the input queue, so it never waits for the window.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"
#include "midi/midi_ports.h"
#include "ui/main/console_buffer.h"

namespace elq::ui {

// What the engine tells the window; called on the engine thread.
class EngineEvents {
  public:
    virtual ~EngineEvents() = default;
    virtual void ConsolePending() = 0;
    virtual void ControlValueShown(int control, int32_t value) = 0;
    virtual void InputStarted() = 0;
    virtual void InputEnded() = 0;
};

class EngineHost : public lang::Host {
  public:
    using Command = std::function<void()>;

    // prompts must be safe to call from the engine thread (the window's answer comes back
    // to the waiting engine).
    EngineHost(MidiPorts& ports, Clock& clock, Prompts& prompts, EngineEvents& events);

    void Attach(lang::Interpreter& interpreter) { interpreter_ = &interpreter; }

    // Any thread: runs command on the engine thread at its next yield, in posting order.
    void Post(Command command);
    // Any thread: Stop pressed. The run ends at its next yield, even one that starts after the
    // request (a Stop pressed while the program compiles). ClearStop before each run.
    void RequestStop() { stop_requested_.store(true); }
    void ClearStop() { stop_requested_.store(false); }
    // Any thread: true while keys belong to the program (running, standby, no INPUT waiting).
    bool AcceptsKeys() const { return accepts_keys_.load(std::memory_order_relaxed); }
    ConsoleBuffer& Buffer() { return buffer_; }

    // Engine thread, before a compile: what the window showed when Run was pressed.
    void PrepareRun(std::vector<std::string> folders, std::array<int32_t, 5> controls);
    // Engine thread: the user's reply to INPUT, typed into the console without echoing back to
    // the window (which shows it already), then Enter.
    void EnterReply(const std::string& reply);
    // Engine thread: commands left over after a run are dropped; the key flag clears.
    void FinishRun();

    // lang::Host
    void ProcessEvents() override;
    Clock& GetClock() override { return clock_; }
    std::vector<std::string> SelectedFolders() override { return folders_; }
    int32_t ControlValue(int control) override;
    void ShowControlValue(int control, int32_t value) override;
    void InputStarted() override { events_.InputStarted(); }
    void InputEnded() override { events_.InputEnded(); }
    MidiSender& Midi() override { return ports_.Outputs(); }
    void ConsoleAppended(std::string_view text) override;
    void ConsoleCleared() override;
    void ShowMessage(const std::string& text, const std::string& title) override {
        prompts_.ShowMessage(text, title);
    }
    bool AskOkCancel(const std::string& text) override { return prompts_.AskOkCancel(text); }
    bool AskYesNo(const std::string& text) override { return prompts_.AskYesNo(text); }

  private:
    void RunCommands();
    void UpdateAcceptsKeys();

    MidiPorts& ports_;
    Clock& clock_;
    Prompts& prompts_;
    EngineEvents& events_;
    lang::Interpreter* interpreter_ = nullptr;
    ConsoleBuffer buffer_;
    std::mutex commands_mutex_;
    std::deque<Command> commands_;
    std::atomic<bool> accepts_keys_{false};
    std::atomic<bool> stop_requested_{false};
    std::vector<std::string> folders_;
    std::array<int32_t, 5> controls_{};
    bool typing_ = false;
};

}  // namespace elq::ui
