#include "ui/main/engine_worker.h"

#include <QThread>

namespace elq::ui {

EngineWorker::EngineWorker(ChainStore& store, MidiPorts& ports, Prompts& windowPrompts,
                           QObject* windowContext)
    : windowPrompts_(windowPrompts),
      windowContext_(windowContext),
      clock_(ports.InputQueue()),
      host_(ports, clock_, *this, *this),
      interpreter_(store, host_) {
    host_.Attach(interpreter_);
}

void EngineWorker::Run(const RunRequest& request) {
    host_.PrepareRun(request.folders, request.controls);
    const lang::CompileResult result = interpreter_.CompileProgram(request.texts);
    emit compiled(result);
    if (result.ok()) interpreter_.Run();
    host_.FinishRun();
    RunOutcome outcome;
    if (result.ok()) outcome.fault = interpreter_.LastRunError();
    emit finished(outcome);
}

template <typename Ask>
bool EngineWorker::AskWindow(Ask ask) {
    bool answer = false;
    if (QThread::currentThread() == windowContext_->thread()) {
        answer = ask();
    } else {
        QMetaObject::invokeMethod(
            windowContext_, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    }
    return answer;
}

void EngineWorker::ShowMessage(const std::string& text, const std::string& title) {
    AskWindow([&] {
        windowPrompts_.ShowMessage(text, title);
        return true;
    });
}

bool EngineWorker::AskOkCancel(const std::string& text) {
    return AskWindow([&] { return windowPrompts_.AskOkCancel(text); });
}

bool EngineWorker::AskYesNo(const std::string& text) {
    return AskWindow([&] { return windowPrompts_.AskYesNo(text); });
}

}  // namespace elq::ui
