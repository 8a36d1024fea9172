// The system's MIDI through RtMidi: the ALSA sequencer, or JACK when chosen. Device 0 of each
// list is a port of our own ("Elqworks In", "Elqworks Out") that other programs connect to;
// the system's ports follow from device 1. Without a MIDI system the lists are empty, opening
// fails with "Driver not found!" and nothing else changes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "midi/midi_backend.h"

namespace elq {

enum class MidiApi { Alsa, Jack };

// "alsa" or "jack"; nothing for any other text.
std::optional<MidiApi> ParseMidiApi(const std::string& name);

// The version of the RtMidi library this program was built with ("6.0.0").
std::string RtMidiVersion();

inline constexpr const char* kOwnInputName = "Elqworks In";
inline constexpr const char* kOwnOutputName = "Elqworks Out";

class RtMidiBackend : public MidiBackend {
  public:
    // Lists the devices; they are opened by name later, so devices that come and go in
    // between do not shift the numbering. Rescans add and mark devices (device_table.h);
    // the watch listens to ALSA's announcements or JACK's port registrations.
    explicit RtMidiBackend(MidiApi api);
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    // False when the MIDI system could not be reached.
    bool Available() const;

    std::vector<std::string> InputNames() const override;
    std::vector<std::string> OutputNames() const override;
    MidiResult OpenOutput(int device) override;
    void CloseOutput(int device) override;
    MidiResult Send(int device, std::span<const uint8_t> bytes) override;
    MidiResult OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override;
    MidiResult CloseInput(int device) override;
    DeviceState State(Direction direction, int device) const override;
    bool RescanDevices() override;
    int RememberDevice(Direction direction, const std::string& name) override;
    void WatchDevices(std::function<void()> notice) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace elq
