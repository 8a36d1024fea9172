// The internal MIDI clock of STARTCLOCK: 24 ticks per beat at the program's Tempo.
//
// Ticks fall due on a fixed grid: each one interval (60000 / (Tempo x 24) ms) after the
// previous tick's due time, not after the moment it ran, so the loop's waiting never drags the
// tempo. The interval is taken from the Tempo passed at each check, so a tempo change acts at
// once. The first check after Reset ticks at once. A tick that runs late does not delay the
// next; but when the clock has fallen more than kMaxLagTicks intervals behind (the system was
// stalled), the grid starts again from now instead of firing the backlog in a burst.
#pragma once

#include <cstdint>

namespace elq::lang {

class InternalClock {
  public:
    static constexpr int kMaxLagTicks = 24;

    // Forgets the grid: the next check ticks at once.
    void Reset() { anchored_ = false; }

    // True when a tick is due at nowUs, and takes it. tempo must not be 0; a negative tempo
    // makes every check a tick.
    bool TakeTick(int64_t nowUs, int32_t tempo);

    // The time of the next tick for tempo: nowUs or earlier when one is due.
    int64_t NextDueUs(int64_t nowUs, int32_t tempo) const;

    // Length of one tick in microseconds; tempo must not be 0.
    static double IntervalUs(int32_t tempo) { return 2'500'000.0 / tempo; }

  private:
    bool anchored_ = false;
    double last_due_us_ = 0;
};

}  // namespace elq::lang
