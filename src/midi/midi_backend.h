// The seam to the system's MIDI: device lists, opening and closing devices, sending, and
// input that arrives on the backend's own thread. Devices are numbered as in the lists the
// backend gave when it was made. Those lists only grow: a rescan appends devices plugged in
// since, and a device that went stays listed, absent, under its number (device_table.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "midi/device_table.h"

namespace elq {

class MidiInputQueue;

// Device calls return a Status whose code is one of midi_errors.h (kMidiOk on success) and,
// for failures, whose message is what the system said.
class MidiBackend {
  public:
    virtual ~MidiBackend() = default;

    virtual std::vector<std::string> InputNames() const = 0;
    virtual std::vector<std::string> OutputNames() const = 0;

    virtual Status OpenOutput(int device) = 0;
    virtual void CloseOutput(int device) = 0;
    // bytes is one complete message: a short one or a system exclusive one of any length.
    // Sending to a device that is not open, or that has gone away, fails without side effects.
    virtual Status Send(int device, std::span<const uint8_t> bytes) = 0;

    // From now on every short message of the device is pushed onto queue, into lane device and
    // tagged with handle, on whatever thread the system delivers it; that thread calls nothing
    // else of ours. System exclusive input is not delivered.
    virtual Status OpenInput(int device, uint32_t handle, MidiInputQueue& queue) = 0;
    virtual Status CloseInput(int device) = 0;

    // Following the devices that come and go. A backend whose lists never change keeps these
    // defaults: every device present, nothing to rescan, no notices.
    enum class Direction { In, Out };
    virtual DeviceState State(Direction /*direction*/, int /*device*/) const { return {}; }
    // Reads the system's lists again. True when a device came, went or came back.
    virtual bool RescanDevices() { return false; }
    // The number of the device of that name (its client:port numbers aside), adding it to the
    // list as absent when the system does not have it; -1 when the backend cannot list absent
    // devices and has none of that name.
    virtual int RememberDevice(Direction /*direction*/, const std::string& /*name*/) { return -1; }
    // From now on notice runs, on a thread of the backend's, whenever the system's devices may
    // have changed; it only flags and wakes, the owning thread then calls RescanDevices. An
    // empty notice ends the watch, and no call of the old one runs once this returns.
    virtual void WatchDevices(std::function<void()> /*notice*/) {}
};

}  // namespace elq
