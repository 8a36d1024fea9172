#include "midi/midi_input_queue.h"

#include <chrono>

namespace elq {

void MidiInputQueue::Push(MidiInputMessage message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    pushed_.notify_one();
    if (wake_) wake_();
}

bool MidiInputQueue::TryPop(MidiInputMessage& message) {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return false;
    message = messages_.front();
    messages_.pop_front();
    return true;
}

bool MidiInputQueue::WaitForMessage(int64_t timeoutUs) {
    std::unique_lock lock(mutex_);
    return pushed_.wait_for(lock, std::chrono::microseconds(timeoutUs),
                            [this] { return !messages_.empty(); });
}

}  // namespace elq
