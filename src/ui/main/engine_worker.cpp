/*
 * Performs one compile and run on the engine thread and serves the host's events and prompts,
 * turning them into queued signals or blocking calls into the window's thread. Run reports the
 * compile result, runs only a program that compiled, calls FinishRun either way, and then emits
 * finished.
 */
#include "ui/main/engine_worker.h"

#include <QThread>

namespace elq::ui {

EngineWorker::EngineWorker(ChainStore& store, MidiPorts& ports, Prompts& windowPrompts,
                           QObject* windowContext)
    : window_prompts_(windowPrompts),
      window_context_(windowContext),
      clock_(ports.InputQueue()),
      host_(ports, clock_, *this, *this),
      interpreter_(store, host_) {
    host_.Attach(interpreter_);
}

void EngineWorker::Run(const RunRequest& request) {
    host_.PrepareRun(request.folders, request.controls);
    interpreter_.SetMiddleC(request.middleC);
    const lang::CompileResult result = interpreter_.CompileProgram(request.texts);
    emit compiled(result);
    if (result.ok()) interpreter_.Run();
    host_.FinishRun();
    RunOutcome outcome;
    // After a failed compile the outcome has no fault; the errors travel in compiled.
    if (result.ok()) outcome.fault = interpreter_.LastRunError();
    emit finished(outcome);
}

template <typename Ask>
bool EngineWorker::AskWindow(Ask ask) {
    bool answer = false;
    // On the window's thread, a blocking queued call would deadlock, so the prompt runs directly.
    if (QThread::currentThread() == window_context_->thread()) {
        answer = ask();
    } else {
        // The engine thread waits until the window's loop has run the lambda, so capturing answer
        // and ask by reference is sound.
        QMetaObject::invokeMethod(
            window_context_, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    }
    return answer;
}

void EngineWorker::ShowMessage(const std::string& text, const std::string& title) {
    AskWindow([&] {
        window_prompts_.ShowMessage(text, title);
        return true;
    });
}

bool EngineWorker::AskOkCancel(const std::string& text) {
    return AskWindow([&] { return window_prompts_.AskOkCancel(text); });
}

bool EngineWorker::AskYesNo(const std::string& text) {
    return AskWindow([&] { return window_prompts_.AskYesNo(text); });
}

}  // namespace elq::ui
