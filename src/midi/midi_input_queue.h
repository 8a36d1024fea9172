// Hands MIDI input from the backend's thread to the main thread: the backend pushes, the main
// thread pops one message at a time in arrival order. Nothing else crosses threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace elq {

struct MidiInputMessage {
    uint32_t handle = 0;  // the handle its input was opened with
    uint32_t packed = 0;  // status + data1 * 256 + data2 * 65536
};

class MidiInputQueue {
  public:
    // Called on the pushing thread after each push, for hosts that must be woken through
    // their own event loop. Set it before any input is open.
    void SetWakeHandler(std::function<void()> wake) { wake_ = std::move(wake); }

    // Any thread.
    void Push(MidiInputMessage message);

    // Main thread. False when the queue is empty.
    bool TryPop(MidiInputMessage& message);
    // Waits until a message is queued or timeoutUs has passed; true when one is queued.
    bool WaitForMessage(int64_t timeoutUs);

  private:
    std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<MidiInputMessage> messages_;
    std::function<void()> wake_;
};

}  // namespace elq
