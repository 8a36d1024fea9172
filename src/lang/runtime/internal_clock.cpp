/*
 * Keeps InternalClock's tick grid. TakeTick advances the last due time by one interval per tick,
 * and NextDueUs reports the next due time; both anchor on the first check.
 */
#include "lang/runtime/internal_clock.h"

#include <cmath>

namespace elq::lang {

bool InternalClock::TakeTick(int64_t nowUs, int32_t tempo) {
    const double interval = IntervalUs(tempo);
    const auto now = static_cast<double>(nowUs);
    if (!anchored_ || interval <= 0) {
        anchored_ = true;
        last_due_us_ = now;
        return true;
    }
    const double due = last_due_us_ + interval;
    if (now < due) return false;
    // At tempo 120 the interval is about 20833 µs, so a lag above 24 intervals (about 0.5 s)
    // re-anchors the grid at now.
    last_due_us_ = (now - due > kMaxLagTicks * interval) ? now : due;
    return true;
}

int64_t InternalClock::NextDueUs(int64_t nowUs, int32_t tempo) const {
    const double interval = IntervalUs(tempo);
    if (!anchored_ || interval <= 0) return nowUs;
    return static_cast<int64_t>(std::ceil(last_due_us_ + interval));
}

}  // namespace elq::lang
