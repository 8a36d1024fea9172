// The worker that lives on the engine thread: it owns the interpreter and its host and runs
// what the Engine hands it. Its signals cross to the window's thread queued.
#pragma once

#include <QObject>

#include "lang/interpreter/interpreter.h"
#include "midi/input_waking_clock.h"
#include "ui/main/engine.h"
#include "ui/main/engine_host.h"

namespace elq::ui {

class EngineWorker : public QObject, private EngineEvents, private Prompts {
    Q_OBJECT

  public:
    // windowPrompts is called on windowThread's event loop while the engine waits.
    EngineWorker(ChainStore& store, MidiPorts& ports, Prompts& windowPrompts,
                 QObject* windowContext);

    EngineHost& Host() { return host_; }
    lang::Interpreter& Interpreter() { return interpreter_; }

    // Engine thread: compile, run, report.
    void Run(const RunRequest& request);

  signals:
    void consolePending();
    void controlValueShown(int control, int value);
    void inputStarted();
    void inputEnded();
    void compiled(const elq::lang::CompileResult& result);
    void finished(const elq::ui::RunOutcome& outcome);

  private:
    // EngineEvents
    void ConsolePending() override { emit consolePending(); }
    void ControlValueShown(int control, int32_t value) override {
        emit controlValueShown(control, value);
    }
    void InputStarted() override { emit inputStarted(); }
    void InputEnded() override { emit inputEnded(); }
    // Prompts: the window answers while the engine waits.
    void ShowMessage(const std::string& text, const std::string& title) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    template <typename Ask>
    bool AskWindow(Ask ask);

    Prompts& window_prompts_;
    QObject* window_context_;
    InputWakingClock clock_;
    EngineHost host_;
    lang::Interpreter interpreter_;
};

}  // namespace elq::ui
