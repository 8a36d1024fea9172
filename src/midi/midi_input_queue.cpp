/*
 * Per-device single-producer, single-consumer rings: a producer fills a slot (and, for SysEx,
 * first the lane's byte ring) and publishes it with a release store of tail, and the consumer
 * takes the lane whose head slot has the smallest queue-wide arrival number. Wakes go through the
 * single flag arrived_, so only its change from false to true writes the eventfd. The consumer
 * clears the flag with TakeArrival and empties the eventfd after poll. Every refused message goes
 * through Drop and is counted in dropped_.
 */
#include "midi/midi_input_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace elq {

namespace {

// Ring indices run freely as uint32_t and are masked only on access; because the sizes are powers
// of two, tail - head stays correct across wraparound.
constexpr uint32_t kSlotMask = MidiInputQueue::kLaneSlots - 1;
constexpr uint32_t kByteMask = MidiInputQueue::kLaneSysExBytes - 1;
constexpr uint8_t kSysExStatus = 0xF0;
constexpr int64_t kSleepStepUs = 100;  // without an eventfd

int64_t SteadyNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// eventfd may fail and leave -1; waits then fall back to short sleeps, and Wake does nothing.
MidiInputQueue::MidiInputQueue()
    : lanes_(std::make_unique<Lane[]>(kLaneCount)),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MidiInputQueue::~MidiInputQueue() {
    if (wake_fd_ >= 0) close(wake_fd_);
}

void MidiInputQueue::Push(int lane, MidiInputMessage message) {
    // Only the first arrival since the consumer last looked needs the system call.
    if (PushQuietly(lane, message)) WakeConsumer();
}

// Returns false so that every refusing path can report "not queued" in one statement.
bool MidiInputQueue::Drop() {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool MidiInputQueue::PushQuietly(int lane, MidiInputMessage message) {
    if (lane < 0 || lane >= kLaneCount) return Drop();
    Lane& ring = lanes_[static_cast<size_t>(lane)];
    const uint32_t tail = ring.tail.load(std::memory_order_relaxed);
    // Full when tail is kLaneSlots ahead of head; the acquire pairs with the consumer's release of
    // head, so a freed slot has finished being read.
    if (tail - ring.head.load(std::memory_order_acquire) == kLaneSlots) return Drop();
    Slot& slot = ring.cells[tail & kSlotMask];
    // One counter shared by all lanes gives TryPop its cross-lane arrival order.
    slot.arrival = next_arrival_.fetch_add(1, std::memory_order_relaxed);
    slot.message = message;
    // The release makes the slot's contents visible before the consumer can see the new tail.
    ring.tail.store(tail + 1, std::memory_order_release);
    return true;
}

bool MidiInputQueue::PushSysExQuietly(int lane, uint32_t handle, std::span<const uint8_t> bytes,
                                      int64_t time_us) {
    if (lane < 0 || lane >= kLaneCount || bytes.empty()) return Drop();
    Lane& ring = lanes_[static_cast<size_t>(lane)];
    const uint32_t tail = ring.byte_tail.load(std::memory_order_relaxed);
    const uint32_t used = tail - ring.byte_head.load(std::memory_order_acquire);
    // Free space is the ring size minus used; for example, with 65,000 of 65,536 bytes used, at
    // most 536 more fit.
    if (bytes.size() > kLaneSysExBytes - used) return Drop();
    for (size_t i = 0; i < bytes.size(); ++i)
        ring.bytes[(tail + static_cast<uint32_t>(i)) & kByteMask] = bytes[i];
    // The slot's release publishes the bytes; a refused slot leaves them unclaimed.
    const auto size = static_cast<uint32_t>(bytes.size());
    // packed holds only the F0 status, and sysex_size tells TryPop how many ring bytes belong to
    // this message.
    if (!PushQuietly(lane, {handle, kSysExStatus, time_us, size})) return false;
    // Relaxed is enough: only the producer reads byte_tail, and the slot's release already
    // published the bytes.
    ring.byte_tail.store(tail + size, std::memory_order_relaxed);
    return true;
}

void MidiInputQueue::WakeConsumer() {
    // Only the exchange that sets the flag writes the eventfd, so a burst costs one system call
    // until the consumer takes the arrival.
    if (!arrived_.exchange(true, std::memory_order_acq_rel)) Wake();
}

void MidiInputQueue::Wake() {
    if (wake_fd_ < 0) return;
    const uint64_t one = 1;
    // Non-blocking; it can only fail when the counter is full, and then it is readable anyway.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

// Compares the head slot's arrival of each non-empty lane among all kLaneCount lanes; returns
// nullptr when every lane is empty.
MidiInputQueue::Lane* MidiInputQueue::OldestLane() {
    Lane* oldest = nullptr;
    uint64_t oldestArrival = UINT64_MAX;
    for (int i = 0; i < kLaneCount; ++i) {
        Lane& ring = lanes_[static_cast<size_t>(i)];
        const uint32_t head = ring.head.load(std::memory_order_relaxed);
        // The acquire of tail makes the head slot's arrival and message readable.
        if (ring.tail.load(std::memory_order_acquire) == head) continue;
        const uint64_t arrival = ring.cells[head & kSlotMask].arrival;
        if (arrival < oldestArrival) {
            oldestArrival = arrival;
            oldest = &ring;
        }
    }
    return oldest;
}

bool MidiInputQueue::TryPop(MidiInputMessage& message) {
    Lane* ring = OldestLane();
    if (ring == nullptr) return false;
    const uint32_t head = ring->head.load(std::memory_order_relaxed);
    message = ring->cells[head & kSlotMask].message;
    if (message.sysex_size != 0) {
        // Its bytes went in before the slot, so the slot's release made them visible.
        const uint32_t from = ring->byte_head.load(std::memory_order_relaxed);
        // Copying happens on the consumer's side, where resizing may allocate; byte_head is
        // advanced only after the copy, so the producer cannot overwrite bytes still being read.
        last_sysex_.resize(message.sysex_size);
        for (uint32_t i = 0; i < message.sysex_size; ++i)
            last_sysex_[i] = static_cast<char>(ring->bytes[(from + i) & kByteMask]);
        ring->byte_head.store(from + message.sysex_size, std::memory_order_release);
    }
    // Releasing head last hands the slot back to the producer only after the message has been
    // copied out.
    ring->head.store(head + 1, std::memory_order_release);
    return true;
}

bool MidiInputQueue::TakeArrival() {
    // The plain load avoids a read-modify-write on every check when nothing has arrived.
    if (!arrived_.load(std::memory_order_relaxed)) return false;
    return arrived_.exchange(false, std::memory_order_acq_rel);
}

bool MidiInputQueue::WaitForMessage(int64_t timeoutUs) {
    // A steady-clock deadline keeps the total wait near timeoutUs, however many stale wakes
    // interrupt it.
    const int64_t deadline = SteadyNowUs() + timeoutUs;
    for (;;) {
        // The flag is left set here; the caller clears it with TakeArrival.
        if (arrived_.load(std::memory_order_acquire)) return true;
        const int64_t remaining = deadline - SteadyNowUs();
        if (remaining <= 0) return false;
        if (wake_fd_ < 0) {
            // Sleeps at most kSleepStepUs at a time, checking the flag between sleeps.
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::min(remaining, kSleepStepUs)));
            continue;
        }
        pollfd wake{wake_fd_, POLLIN, 0};
        // Splits the remaining microseconds; for example, 1,500,000 becomes 1 s and 500,000,000
        // ns.
        const timespec timeout{static_cast<time_t>(remaining / 1'000'000),
                               static_cast<long>(remaining % 1'000'000) * 1000};
        // A stale wake (its arrival already taken) is cleared and the wait goes on.
        if (ppoll(&wake, 1, &timeout, nullptr) > 0) ClearWakeFd();
    }
}

void MidiInputQueue::ClearWakeFd() {
    if (wake_fd_ < 0) return;
    uint64_t count = 0;
    // A single read resets the eventfd counter to zero, however many wakes were written; a failed
    // read on an empty counter is ignored.
    [[maybe_unused]] const ssize_t taken = read(wake_fd_, &count, sizeof count);
}

}  // namespace elq
