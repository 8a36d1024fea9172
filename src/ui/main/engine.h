// The engine thread beside the main window. A run (compile, then Main and its event sections)
// happens on that thread, and so does the editors' playback; while either goes, the chains and
// the MIDI ports belong to it. The window
// starts runs, posts requests (Stop, keys, control actions, INPUT replies, Silence) and hears
// back through queued signals; it never waits for the engine, so painting never delays MIDI
// and a program that loops never freezes the window.
#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "chains/chain_store.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/run_fault.h"
#include "midi/midi_ports.h"
#include "session/run_engine.h"
#include "ui/main/console_buffer.h"
#include "ui/main/engine_player.h"

namespace elq::ui {

class EngineWorker;

// How a run ended, for the window: the run-time error that stopped it, if one did.
struct RunOutcome {
    std::optional<lang::RunFault> fault;
};

class Engine : public QObject, public RunEngine {
    Q_OBJECT

  public:
    // prompts answers the engine's questions on the window's thread; clock times playback.
    Engine(ChainStore& store, MidiPorts& ports, Prompts& prompts, Clock& clock,
           QObject* parent = nullptr);
    ~Engine() override;

    // Starts a compile and run; ignored while one goes or a chain plays.
    void Start(const RunRequest& request) override;
    bool IsRunning() const override { return running_; }
    bool IsPlaying() const override { return player_->Playing(); }
    // Returns once the run (if any) has finished, serving the window meanwhile.
    void StopAndWait() override;

    // Requests for the running program. Stop acts at once, even inside a loop that does not
    // yield; the others at the engine's next yield.
    void Stop() override;
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    void ControlAction(int action, int control, int value);
    void EnterReply(const std::string& reply);
    // Silence now when idle, at the next yield during a run.
    void Silence() override;

    // True while keys belong to the program: running, in standby, no INPUT waiting.
    bool AcceptsKeys() const;
    bool WaitingForInput() const { return waiting_for_input_; }
    // Plays the editors' chains on the engine thread; refuses while a program runs.
    EnginePlayer& Player() { return *player_; }
    ConsoleBuffer::Chunk TakeConsole();

  signals:
    void consolePending();
    void controlValueShown(int control, int value);
    void inputStarted();
    void inputEnded();
    void compiled(const elq::lang::CompileResult& result);
    void finished(const elq::ui::RunOutcome& outcome);

  private:
    void DrainIdleInput();

    MidiPorts& ports_;
    QThread thread_;
    EngineWorker* worker_;
    std::unique_ptr<EnginePlayer> player_;
    QTimer idle_input_;
    bool running_ = false;
    bool waiting_for_input_ = false;
};

}  // namespace elq::ui
