/*
 * Clock on steady_clock. Both methods count microseconds from the same epoch, so a value from
 * NowUs converts back into a time point that SleepUntilUs can wait for.
 */
#include "base/clock.h"

#include <chrono>
#include <thread>

namespace elq {

int64_t SystemClock::NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepUntilUs(int64_t us) {
    using namespace std::chrono;
    // sleep_until returns at once for a time already past, as Clock requires.
    std::this_thread::sleep_until(steady_clock::time_point(microseconds(us)));
}

}  // namespace elq
