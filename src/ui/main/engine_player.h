// Plays a chain for the editors on the engine thread, so that painting never delays MIDI. The
// playing itself (the clock, the waits, the sends) happens there; what the window shows of it
// crosses back queued, and Stop reaches the playing loop through a flag it checks at every
// pass (at least once a millisecond).
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>

#include "base/event_pump.h"
#include "playback/chain_player.h"
#include "playback/playback.h"

class QThread;

namespace elq {
class ChainStore;
class Clock;
class MidiSender;
}  // namespace elq

namespace elq::ui {

class EnginePlayer : public QObject, public ChainPlayer {
    Q_OBJECT

  public:
    // Plays on thread (which must run an event loop); may_play says whether the thread is
    // free for it (no program runs). Lives on the window's thread.
    EnginePlayer(ChainStore& store, MidiSender& sender, Clock& clock, QThread& thread,
                 std::function<bool()> may_play = {});
    ~EnginePlayer() override;

    bool Play(int chain, PlaybackView& view) override;
    void Stop() override;
    void StopAndWait() override;
    bool Playing() const override { return view_ != nullptr; }

  signals:
    // After the view has heard PlaybackStopped: the chain and the ports are the window's again.
    void stopped();

  private:
    class ForwardingView;
    class StopPump : public EventPump {
      public:
        explicit StopPump(EnginePlayer& player) : player_(player) {}
        void ProcessEvents() override;

      private:
        EnginePlayer& player_;
    };

    // Engine thread.
    void PlayOnEngine(int chain, int32_t start_tick, uint64_t generation);
    // Window thread: hands a hook of playback number generation to the view.
    void Forward(uint64_t generation, std::function<void(PlaybackView&)> hook);
    void Finish(uint64_t generation);

    QObject* engine_context_;  // lives on the engine thread
    std::function<bool()> may_play_;
    StopPump pump_;
    Playback playback_;  // used on the engine thread only
    PlaybackView* view_ = nullptr;
    uint64_t generation_ = 0;
    std::atomic<bool> stop_requested_{false};
    std::atomic<int> engine_tasks_{0};  // playbacks posted and not yet ended
};

}  // namespace elq::ui
