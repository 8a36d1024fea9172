// The names and states of one direction's devices as a port table shows them: a copy of the
// backend's list, read again when the devices change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace elq {

class PortList {
  public:
    PortList(MidiBackend& backend, MidiBackend::Direction direction);

    // Reads the backend's list again (after its RescanDevices).
    void Reload();

    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int device) const { return names_[static_cast<size_t>(device)]; }
    bool Present(int device) const { return StateOf(device).present; }
    uint32_t Generation(int device) const { return StateOf(device).generation; }
    // "n: name", n counted from 1, with " (absent)" for a device that is not there now.
    std::string MenuCaption(int device) const;
    // The device of that name, added as absent when it is not there (-1 when the backend
    // cannot hold absent devices).
    int Remember(const std::string& name);

  private:
    DeviceState StateOf(int device) const;

    MidiBackend& backend_;
    MidiBackend::Direction direction_;
    std::vector<std::string> names_;
    std::vector<DeviceState> states_;
};

}  // namespace elq
