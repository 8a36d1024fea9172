// Messages on their way from the thread that sends to a backend's real-time thread: a
// lock-free single-producer, single-consumer ring of whole messages (short or system
// exclusive), each held as a 4-byte length and its bytes. Made once at a size; neither side
// allocates, locks or blocks afterwards.
#pragma once

#include <jack/ringbuffer.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace elq {

class OutputRing {
  public:
    // capacityBytes is rounded up by the ring to a power of two.
    explicit OutputRing(size_t capacityBytes);
    ~OutputRing();
    OutputRing(const OutputRing&) = delete;
    OutputRing& operator=(const OutputRing&) = delete;

    // Producer: false, with nothing written, when the message does not fit in the free space
    // (or the ring could not be made).
    bool Write(std::span<const uint8_t> bytes);

    // Consumer: hands the waiting messages in order to reserve(size), which returns where the
    // bytes go, or nullptr when there is no room for now: that message and those after it stay
    // for the next call. A message longer than maxSize can never be placed and is dropped.
    // Returns how many messages were placed.
    template <class Reserve>
    int Drain(size_t maxSize, Reserve&& reserve);

    // Either side: true when nothing is waiting.
    bool Empty() const;

  private:
    using Length = uint32_t;
    // The length of the next whole message; false when none is complete.
    bool PeekLength(Length& length) const;
    void Skip(size_t bytes);
    void Read(uint8_t* into, size_t bytes);

    jack_ringbuffer_t* ring_ = nullptr;
};

template <class Reserve>
int OutputRing::Drain(size_t maxSize, Reserve&& reserve) {
    int placed = 0;
    Length length = 0;
    while (PeekLength(length)) {
        if (length > maxSize) {
            Skip(sizeof length + length);
            continue;
        }
        uint8_t* into = reserve(static_cast<size_t>(length));
        if (into == nullptr) break;
        Skip(sizeof length);
        Read(into, length);
        ++placed;
    }
    return placed;
}

}  // namespace elq
