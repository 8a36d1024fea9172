/*
 * Runs programs, and the editors' chain playback, on a dedicated thread while the window never
 * blocks on them. The constructor moves an EngineWorker onto that thread and relays its signals
 * back queued. running_ and waiting_for_input_ are updated from those relays on the Engine's own
 * thread. Start and the request methods post work through the worker's host queue. Stop also sets
 * flags that the running program reads directly. Between runs, a timer drains MIDI input so that
 * it does not pile up.
 */
#include "ui/main/engine.h"

#include <sys/prctl.h>

#include <QEventLoop>

#include "lang/runtime/standby.h"
#include "midi/midi_input_sink.h"
#include "ui/main/engine_worker.h"

namespace elq::ui {

namespace {

// During a run the host drains input at each yield, and DrainIdleInput returns at once, so the
// timer only matters between runs.
constexpr int kIdleInputPeriodMs = 100;

// Outside a run, MIDI input reaches no program: it is taken off the queue and dropped.
class DroppingSink : public MidiInputSink {
  public:
    void MidiMessage(int, int, int, int) override {}
};

}  // namespace

Engine::Engine(ChainStore& store, MidiPorts& ports, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent),
      ports_(ports),
      worker_(new EngineWorker(store, ports, prompts, this)),
      player_(std::make_unique<EnginePlayer>(store, ports.Outputs(), clock, thread_,
                                             [this] { return !running_; })) {
    qRegisterMetaType<lang::CompileResult>();
    qRegisterMetaType<RunOutcome>();
    thread_.setObjectName(QStringLiteral("engine"));
    // The worker has no parent (the Engine is only its window context for prompts), so it can move
    // threads; it is deleted on the engine thread once that thread finishes.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &EngineWorker::consolePending, this, &Engine::consolePending);
    connect(worker_, &EngineWorker::controlValueShown, this, &Engine::controlValueShown);
    connect(worker_, &EngineWorker::inputStarted, this, [this] {
        waiting_for_input_ = true;
        emit inputStarted();
    });
    connect(worker_, &EngineWorker::inputEnded, this, [this] {
        waiting_for_input_ = false;
        emit inputEnded();
    });
    connect(worker_, &EngineWorker::compiled, this, &Engine::compiled);
    // Both flags clear before finished is re-emitted, so its listeners already see IsRunning
    // false.
    connect(worker_, &EngineWorker::finished, this, [this](const RunOutcome& outcome) {
        running_ = false;
        waiting_for_input_ = false;
        emit finished(outcome);
    });
    connect(&idle_input_, &QTimer::timeout, this, &Engine::DrainIdleInput);
    idle_input_.start(kIdleInputPeriodMs);
    thread_.start(QThread::TimeCriticalPriority);
    // The internal clock's waits end close to their time.
    QMetaObject::invokeMethod(worker_, [] { prctl(PR_SET_TIMERSLACK, 1UL); });
}

// The order matters: the run ends first, then the player waits for its playback and deletes its
// context object while the thread still runs an event loop; only then does the thread quit.
Engine::~Engine() {
    StopAndWait();
    player_.reset();
    thread_.quit();
    thread_.wait();
}

void Engine::Start(const RunRequest& request) {
    if (running_ || player_->Playing()) return;
    running_ = true;
    // The stop flag is cleared here, before posting, so a Stop pressed while the posted run is
    // still queued or compiling still counts.
    worker_->Host().ClearStop();
    EngineWorker* worker = worker_;
    QMetaObject::invokeMethod(worker_, [worker, request] { worker->Run(request); });
}

void Engine::StopAndWait() {
    if (!running_) return;
    Stop();
    // The nested loop keeps the window serving; the worker's prompts block on the window's thread,
    // so without it a prompt during the run would never be answered.
    QEventLoop loop;
    connect(this, &Engine::finished, &loop, &QEventLoop::quit);
    if (running_) loop.exec();
}

void Engine::Stop() {
    if (!running_) return;
    // The host flag ends a run at its next yield; the interpreter's own stop reaches event
    // sections that never yield.
    worker_->Host().RequestStop();
    // Event sections do not yield; they see the run flag itself.
    worker_->Interpreter().Stop();
}

void Engine::KeyDown(int virtualKey) {
    EngineWorker* worker = worker_;
    worker_->Host().Post(
        [worker, virtualKey] { lang::OnKeyDown(worker->Interpreter().Context(), virtualKey); });
}

void Engine::KeyUp(int virtualKey) {
    EngineWorker* worker = worker_;
    worker_->Host().Post(
        [worker, virtualKey] { lang::OnKeyUp(worker->Interpreter().Context(), virtualKey); });
}

void Engine::ControlAction(int action, int control, int value) {
    if (!running_) return;
    EngineWorker* worker = worker_;
    worker_->Host().Post([worker, action, control, value] {
        lang::OnControlAction(worker->Interpreter().Context(), action, control, value);
    });
}

void Engine::EnterReply(const std::string& reply) {
    EngineWorker* worker = worker_;
    worker_->Host().Post([worker, reply] { worker->Host().EnterReply(reply); });
}

// When idle, the ports are the window's, so it silences them directly; during a run they belong to
// the engine thread, so the request is queued.
void Engine::Silence() {
    if (!running_) {
        ports_.Outputs().Silence();
        return;
    }
    MidiPorts& ports = ports_;
    worker_->Host().Post([&ports] { ports.Outputs().Silence(); });
}

bool Engine::AcceptsKeys() const {
    return running_ && worker_->Host().AcceptsKeys();
}

ConsoleBuffer::Chunk Engine::TakeConsole() {
    return worker_->Host().Buffer().Take();
}

void Engine::DrainIdleInput() {
    if (running_) return;
    DroppingSink sink;
    ports_.DeliverPendingInput(sink);
}

}  // namespace elq::ui
