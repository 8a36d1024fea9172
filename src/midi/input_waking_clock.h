// The system clock for a main thread that waits for MIDI input: its sleeps end early as soon
// as an input message is queued, so that a wait loop (standby, INPUT) serves the message at
// once instead of after its 1 ms step. Wait loops re-check their own condition after every
// sleep, so ending one early changes nothing else.
#pragma once

#include "base/clock.h"

namespace elq {

class MidiInputQueue;

class InputWakingClock : public Clock {
  public:
    explicit InputWakingClock(MidiInputQueue& queue) : queue_(queue) {}
    int64_t NowUs() override { return system_.NowUs(); }
    // Returns at us, or earlier when input is waiting in the queue.
    void SleepUntilUs(int64_t us) override;

  private:
    MidiInputQueue& queue_;
    SystemClock system_;
};

}  // namespace elq
