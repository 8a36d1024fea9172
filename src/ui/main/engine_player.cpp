/*
 * Runs a Playback on the engine thread on behalf of a view that lives on the window's thread. Play
 * posts PlayOnEngine to an object living on the engine thread. PlayOnEngine runs Playback::Start
 * to the end with a ForwardingView, which queues each view call back to the player, and a
 * StopPump, through which the playing loop picks up stop_requested_. Each Play gets a new
 * generation number, and forwarded calls or Finish carrying an older number are ignored.
 * engine_tasks_ counts playbacks still on the engine thread, so StopAndWait can block until they
 * end.
 */
#include "ui/main/engine_player.h"

#include <QThread>
#include <utility>

namespace elq::ui {

// The engine thread's view of playback: hands what the window shows to its thread. The bar
// is asked for at every pass of the waiting loop; only a new one crosses.
class EnginePlayer::ForwardingView : public PlaybackView {
  public:
    ForwardingView(EnginePlayer& player, uint64_t generation, int32_t start_tick)
        : player_(player), generation_(generation), start_tick_(start_tick) {}

    int32_t PlaybackStartTick() override { return start_tick_; }
    void ShowPlayingTime(int32_t tick) override {
        Post([tick](PlaybackView& view) { view.ShowPlayingTime(tick); });
    }
    void ShowPlayingBar(int64_t measure) override {
        // last_measure_ starts at -1, so the first bar crosses unless it is -1 itself.
        if (measure == last_measure_) return;
        last_measure_ = measure;
        Post([measure](PlaybackView& view) { view.ShowPlayingBar(measure); });
    }
    void EventPlayed(Pointer event) override {
        Post([event](PlaybackView& view) { view.EventPlayed(event); });
    }

  private:
    void Post(std::function<void(PlaybackView&)> hook) {
        EnginePlayer* player = &player_;
        QMetaObject::invokeMethod(player,
                                  [player, generation = generation_, hook = std::move(hook)] {
                                      player->Forward(generation, hook);
                                  });
    }

    EnginePlayer& player_;
    uint64_t generation_;
    int32_t start_tick_;
    int64_t last_measure_ = -1;
};

void EnginePlayer::StopPump::ProcessEvents() {
    // exchange clears the flag, so one request stops playback once.
    if (player_.stop_requested_.exchange(false)) player_.playback_.Stop();
}

EnginePlayer::EnginePlayer(ChainStore& store, MidiSender& sender, Clock& clock, QThread& thread,
                           std::function<bool()> may_play)
    : engine_context_(new QObject),
      may_play_(std::move(may_play)),
      pump_(*this),
      playback_(store, sender, clock, pump_) {
    engine_context_->moveToThread(&thread);
}

EnginePlayer::~EnginePlayer() {
    StopAndWait();
    // If the thread has stopped, no event loop would run deleteLater, so the object is deleted
    // here.
    if (engine_context_->thread()->isRunning()) {
        engine_context_->deleteLater();
    } else {
        delete engine_context_;
    }
}

bool EnginePlayer::Play(int chain, PlaybackView& view) {
    // An empty may_play_ allows playing at any time.
    if (Playing() || (may_play_ && !may_play_())) return false;
    view_ = &view;
    // The generation is raised before posting, so anything still queued from the previous playback
    // is ignored.
    const uint64_t generation = ++generation_;
    const int32_t start_tick = view.PlaybackStartTick();
    stop_requested_.store(false);
    // The count rises before the post, so StopAndWait cannot see zero while this playback is still
    // queued.
    engine_tasks_.fetch_add(1);
    QMetaObject::invokeMethod(engine_context_, [this, chain, start_tick, generation] {
        PlayOnEngine(chain, start_tick, generation);
    });
    return true;
}

void EnginePlayer::PlayOnEngine(int chain, int32_t start_tick, uint64_t generation) {
    ForwardingView view(*this, generation, start_tick);
    playback_.Start(chain, view);
    // Finish is queued before the count drops, so by the time StopAndWait wakes, this Finish is
    // already waiting on the window thread.
    QMetaObject::invokeMethod(this, [this, generation] { Finish(generation); });
    engine_tasks_.fetch_sub(1);
    engine_tasks_.notify_all();
}

void EnginePlayer::Stop() {
    if (Playing()) stop_requested_.store(true);
}

// The engine never waits for this thread while it plays, so the wait is short: the next pass
// of the playing loop, then the silence.
void EnginePlayer::StopAndWait() {
    if (!Playing()) return;
    stop_requested_.store(true);
    // The atomic wait returns once the value differs from tasks, and the loop reloads until it is
    // zero.
    for (int tasks = engine_tasks_.load(); tasks != 0; tasks = engine_tasks_.load())
        engine_tasks_.wait(tasks);
    // Finish runs now, so the view hears PlaybackStopped before the return; the queued Finish from
    // PlayOnEngine then finds view_ null and does nothing.
    Finish(generation_);
}

void EnginePlayer::Forward(uint64_t generation, std::function<void(PlaybackView&)> hook) {
    if (generation == generation_ && view_ != nullptr) hook(*view_);
}

void EnginePlayer::Finish(uint64_t generation) {
    if (generation != generation_ || view_ == nullptr) return;
    PlaybackView* view = std::exchange(view_, nullptr);
    view->PlaybackStopped();
    emit stopped();
}

}  // namespace elq::ui
