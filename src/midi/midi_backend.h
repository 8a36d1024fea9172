// The seam to the system's MIDI: device lists, opening and closing devices, sending, and
// input that arrives on the backend's own thread. Devices are numbered as in the lists the
// backend gave when it was made; those lists do not change afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace elq {

class MidiInputQueue;

// A result code of midi_errors.h (kMidiOk on success) and, for failures, what the system said.
struct MidiResult {
    int code = 0;
    std::string detail;

    bool ok() const { return code == 0; }
};

class MidiBackend {
  public:
    virtual ~MidiBackend() = default;

    virtual std::vector<std::string> InputNames() const = 0;
    virtual std::vector<std::string> OutputNames() const = 0;

    virtual MidiResult OpenOutput(int device) = 0;
    virtual void CloseOutput(int device) = 0;
    // bytes is one complete message: a short one or a system exclusive one of any length.
    // Sending to a device that is not open, or that has gone away, fails without side effects.
    virtual MidiResult Send(int device, std::span<const uint8_t> bytes) = 0;

    // From now on every short message of the device is pushed onto queue, into lane device and
    // tagged with handle, on whatever thread the system delivers it; that thread calls nothing
    // else of ours. System exclusive input is not delivered.
    virtual MidiResult OpenInput(int device, uint32_t handle, MidiInputQueue& queue) = 0;
    virtual MidiResult CloseInput(int device) = 0;
};

}  // namespace elq
