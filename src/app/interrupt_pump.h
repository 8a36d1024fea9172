// The event pump of a command that plays: Ctrl-C stops playback.
#pragma once

#include "app/interrupt_watch.h"
#include "base/event_pump.h"
#include "playback/playback.h"

namespace elq::app {

class InterruptPump : public EventPump {
  public:
    explicit InterruptPump(InterruptWatch& interrupts) : interrupts_(interrupts) {}
    void SetPlayback(Playback* playback) { playback_ = playback; }
    void ProcessEvents() override {
        if (playback_ != nullptr && interrupts_.Interrupted()) playback_->Stop();
    }

  private:
    InterruptWatch& interrupts_;
    Playback* playback_ = nullptr;
};

}  // namespace elq::app
