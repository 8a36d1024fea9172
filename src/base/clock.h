// Monotonic time for everything that waits: the internal MIDI clock, INPUT and standby loops,
// playback. Tests use FakeClock, whose time moves only when someone sleeps or advances it.
#pragma once

#include <cstdint>

namespace elq {

class Clock {
  public:
    virtual ~Clock() = default;
    // Microseconds since an arbitrary fixed start.
    virtual int64_t NowUs() = 0;
    // Returns once NowUs() >= us (at once when that time has passed).
    virtual void SleepUntilUs(int64_t us) = 0;

    int64_t NowMs() { return NowUs() / 1000; }
    void SleepUs(int64_t us) { SleepUntilUs(NowUs() + us); }
};

// steady_clock and the system's sleep.
class SystemClock : public Clock {
  public:
    int64_t NowUs() override;
    void SleepUntilUs(int64_t us) override;
};

class FakeClock : public Clock {
  public:
    explicit FakeClock(int64_t startUs = 0) : now_(startUs) {}
    int64_t NowUs() override { return now_; }
    void SleepUntilUs(int64_t us) override {
        if (us > now_) now_ = us;
    }
    void AdvanceUs(int64_t us) { now_ += us; }

  private:
    int64_t now_;
};

}  // namespace elq
