// Hands MIDI input from the backend's threads to the thread that runs the program.
//
// The backend's side is real-time safe: a push allocates nothing, takes no lock and makes at
// most one system call, a non-blocking write to an eventfd. Each input device pushes into a
// lane of its own, a bounded single-producer, single-consumer ring of fixed-size slots, so
// that two devices delivering on two threads never share a producer index. A full lane drops
// the newest message and counts it.
//
// The consumer is one thread at a time: whichever thread owns the program's state (the main
// thread on the command line, the engine thread in the window). It is woken in either of two
// ways, chosen by the consumer and not by the backend:
// - WaitForMessage() blocks until input is waiting or a time has passed;
// - WakeFd() is a file descriptor that becomes readable when input arrives, for a consumer
//   that waits on several things at once with poll() (or a QSocketNotifier). Such a consumer
//   calls ClearWakeFd() when it fires, then takes the input (MidiPorts::DeliverPendingInput,
//   or TakeArrival() and TryPop() until it fails).
// Nothing is ever called on the backend's thread but Push() (or PushQuietly(),
// PushSysExQuietly() and WakeAfterPushes()), so there is no handler that could change under it.
//
// A system exclusive message is too long for a slot: its bytes go first into a byte ring of
// the same lane, then a slot with status F0 and their count follows, so that the consumer
// takes them in the lane's order without any allocation on the backend's side.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace elq {

struct MidiInputMessage {
    uint32_t handle = 0;      // the handle its input was opened with
    uint32_t packed = 0;      // status + data1 * 256 + data2 * 65536
    int64_t time_us = 0;      // when it arrived, on the backend's microsecond clock; 0: not known
    uint32_t sysex_size = 0;  // for status F0: how many bytes the lane's byte ring holds for it
};

class MidiInputQueue {
  public:
    static constexpr int kLaneCount = 21;    // input devices 0..20 can be opened
    static constexpr int kLaneSlots = 1024;  // messages waiting per device; a power of two
    static_assert((kLaneSlots & (kLaneSlots - 1)) == 0);
    // SysEx bytes waiting per device; a longer message is dropped and counted.
    static constexpr uint32_t kLaneSysExBytes = 64 * 1024;
    static_assert((kLaneSysExBytes & (kLaneSysExBytes - 1)) == 0);

    MidiInputQueue();
    ~MidiInputQueue();
    MidiInputQueue(const MidiInputQueue&) = delete;
    MidiInputQueue& operator=(const MidiInputQueue&) = delete;

    // Backend's thread; real-time safe. Device d's messages go into lane d, pushed by one
    // thread at a time (a device's next opening may push from another thread once the earlier
    // one has stopped). A full lane, or a lane beyond the last, drops the message and counts it.
    void Push(int lane, MidiInputMessage message);
    // The same without the wake, for a backend that pushes a batch in a real-time cycle and
    // wakes the consumer once at its end with WakeAfterPushes, so that the consumer cannot
    // take the processor from the cycle before its work is done. True when it was queued.
    bool PushQuietly(int lane, MidiInputMessage message);
    void WakeAfterPushes() { WakeConsumer(); }
    // Backend's thread: a message it could not take (a SysEx too long to keep) counts as lost.
    void CountLost() { Drop(); }
    // Backend's thread, as PushQuietly: a whole system exclusive message, F0 to F7.
    bool PushSysExQuietly(int lane, uint32_t handle, std::span<const uint8_t> bytes,
                          int64_t time_us);

    // Any thread: wakes the consumer as an arrival would, without a message (for news that
    // the consumer fetches elsewhere, such as changed devices).
    void WakeConsumer();
    // Consumer: the oldest waiting message of all lanes (in arrival order); false when none.
    // A system exclusive message's bytes are then in LastSysEx() until the next TryPop.
    bool TryPop(MidiInputMessage& message);
    const std::string& LastSysEx() const { return last_sysex_; }
    // Consumer: true when input may have arrived since the last call, and from then on false
    // until more arrives. Cheap enough to ask after every instruction of a program; when it is
    // true, TryPop until it fails.
    bool TakeArrival();
    // Consumer: waits until a message has arrived since the last TakeArrival() or timeoutUs has
    // passed; true when one has.
    bool WaitForMessage(int64_t timeoutUs);

    // The eventfd that is readable while a wake is pending (-1 when none could be made; then
    // WaitForMessage polls in short sleeps).
    int WakeFd() const { return wake_fd_; }
    // Consumer: empties the eventfd after poll() reported it readable.
    void ClearWakeFd();

    // Any thread: how many messages were dropped since the queue was made.
    uint64_t DroppedTotal() const { return dropped_.load(std::memory_order_relaxed); }
    // Any thread: how many messages were dropped since the last call (DroppedTotal is apart).
    uint64_t TakeDroppedCount() {
        const uint64_t total = DroppedTotal();
        return total - dropped_taken_.exchange(total, std::memory_order_relaxed);
    }

  private:
    struct Slot {
        uint64_t arrival = 0;  // the queue-wide order of the push
        MidiInputMessage message;
    };
    // head is written by the consumer, tail by the producer; each on its own cache line.
    struct Lane {
        alignas(64) std::atomic<uint32_t> head{0};
        alignas(64) std::atomic<uint32_t> tail{0};
        Slot cells[kLaneSlots];  // not "slots": Qt defines that word
        // The SysEx bytes: the producer moves byte_tail, the consumer byte_head.
        alignas(64) std::atomic<uint32_t> byte_head{0};
        alignas(64) std::atomic<uint32_t> byte_tail{0};
        uint8_t bytes[kLaneSysExBytes];
    };
    bool Drop();

    void Wake();
    Lane* OldestLane();

    std::unique_ptr<Lane[]> lanes_;  // kLaneCount of them, made once
    alignas(64) std::atomic<uint64_t> next_arrival_{0};
    std::atomic<bool> arrived_{false};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<uint64_t> dropped_taken_{0};
    int wake_fd_ = -1;
    std::string last_sysex_;  // the consumer's
};

}  // namespace elq
