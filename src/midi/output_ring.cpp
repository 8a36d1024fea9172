/*
 * Wraps a JACK ringbuffer in which every message is one record: a 4-byte length followed by its
 * bytes. Write copies a whole record and only then moves the write pointer. On the reading side,
 * Drain in the header uses PeekLength, Skip and Read, and a record is taken out only once it is
 * complete.
 */
#include "midi/output_ring.h"

namespace elq {

// If creation fails, ring_ stays null, Write returns false and Empty returns true.
OutputRing::OutputRing(size_t capacityBytes) : ring_(jack_ringbuffer_create(capacityBytes)) {
    // Locked in memory so that the real-time side never waits for a page.
    if (ring_ != nullptr) jack_ringbuffer_mlock(ring_);
}

OutputRing::~OutputRing() {
    if (ring_ != nullptr) jack_ringbuffer_free(ring_);
}

bool OutputRing::Write(std::span<const uint8_t> bytes) {
    if (ring_ == nullptr || bytes.empty()) return false;
    const size_t total = sizeof(Length) + bytes.size();
    // The space needed includes the header; a 3-byte message needs 7 free bytes.
    if (bytes.size() > UINT32_MAX || jack_ringbuffer_write_space(ring_) < total) return false;
    // Length and bytes are written before the write pointer moves once, so the reader never
    // sees a length without its message.
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_write_vector(ring_, parts);
    const Length length = static_cast<Length>(bytes.size());
    const auto* header = reinterpret_cast<const uint8_t*>(&length);
    size_t offset = 0;
    // The write vector has two parts when the free space wraps. offset carries over between both
    // calls, so the header can end in the first part and the message begin in the second.
    auto put = [&](const uint8_t* from, size_t count) {
        for (size_t i = 0; i < count; ++i, ++offset) {
            const size_t first = parts[0].len;
            if (offset < first) {
                parts[0].buf[offset] = static_cast<char>(from[i]);
            } else {
                parts[1].buf[offset - first] = static_cast<char>(from[i]);
            }
        }
    };
    put(header, sizeof length);
    put(bytes.data(), bytes.size());
    jack_ringbuffer_write_advance(ring_, total);
    return true;
}

bool OutputRing::Empty() const {
    return ring_ == nullptr || jack_ringbuffer_read_space(ring_) == 0;
}

bool OutputRing::PeekLength(Length& length) const {
    if (ring_ == nullptr) return false;
    const size_t waiting = jack_ringbuffer_read_space(ring_);
    if (waiting < sizeof length) return false;
    jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&length), sizeof length);
    // Peeking leaves the bytes in place. The result is true only when the length and all of its
    // bytes are waiting.
    return waiting >= sizeof length + length;
}

void OutputRing::Skip(size_t bytes) {
    // These two do not check ring_; Drain calls them only after PeekLength has succeeded, which
    // already requires a ring.
    jack_ringbuffer_read_advance(ring_, bytes);
}

void OutputRing::Read(uint8_t* into, size_t bytes) {
    jack_ringbuffer_read(ring_, reinterpret_cast<char*>(into), bytes);
}

}  // namespace elq
