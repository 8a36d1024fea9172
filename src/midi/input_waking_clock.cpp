/*
 * Sleeps by waiting on the input queue, repeating until the deadline unless a message arrives
 * first.
 */
#include "midi/input_waking_clock.h"

#include "midi/midi_input_queue.h"

namespace elq {

void InputWakingClock::SleepUntilUs(int64_t us) {
    for (int64_t remaining = us - NowUs(); remaining > 0; remaining = us - NowUs()) {
        if (queue_.WaitForMessage(remaining)) return;
    }
}

}  // namespace elq
