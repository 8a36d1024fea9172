// The system's MIDI, ALSA sequencer or JACK as the user chose: one client of the chosen
// system, named "Elqworks", holds every port this program opens (midi_port_names.h). Without
// the MIDI system the lists are empty, opening fails with "Driver not found!" and nothing else
// changes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "midi/midi_backend.h"

namespace elq {

enum class MidiApi { Alsa, Jack };

// "alsa" or "jack"; nothing for any other text.
std::optional<MidiApi> ParseMidiApi(const std::string& name);

class SystemMidiBackend : public MidiBackend {
  public:
    explicit SystemMidiBackend(MidiApi api);
    ~SystemMidiBackend() override;
    SystemMidiBackend(const SystemMidiBackend&) = delete;
    SystemMidiBackend& operator=(const SystemMidiBackend&) = delete;

    // False when the MIDI system could not be reached.
    bool Available() const { return available_; }

    std::vector<std::string> InputNames() const override { return system_->InputNames(); }
    std::vector<std::string> OutputNames() const override { return system_->OutputNames(); }
    Status OpenOutput(int device) override { return system_->OpenOutput(device); }
    void CloseOutput(int device) override { system_->CloseOutput(device); }
    Status Send(int device, std::span<const uint8_t> bytes) override {
        return system_->Send(device, bytes);
    }
    Status OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override {
        return system_->OpenInput(device, handle, queue);
    }
    Status CloseInput(int device) override { return system_->CloseInput(device); }
    DeviceState State(Direction direction, int device) const override {
        return system_->State(direction, device);
    }
    bool RescanDevices() override { return system_->RescanDevices(); }
    int RememberDevice(Direction direction, const std::string& name) override {
        return system_->RememberDevice(direction, name);
    }
    void WatchDevices(std::function<void()> notice) override {
        system_->WatchDevices(std::move(notice));
    }

  private:
    std::unique_ptr<MidiBackend> system_;
    bool available_ = false;
};

}  // namespace elq
