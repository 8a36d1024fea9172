// The system's MIDI devices with the built-in synthesizer added to the outputs. It is there
// whether or not the system has a MIDI system: right after our own port (the system's first
// output) when the system lists any, else as the only output. The inputs are the system's.
#pragma once

#include "midi/midi_backend.h"
#include "midi/soft_synth.h"

namespace elq {

inline constexpr const char* kSynthOutputName = "Elqworks Synth";

class SynthMidiBackend : public MidiBackend {
  public:
    // system must outlive this backend. Nothing is loaded until the synthesizer is opened.
    SynthMidiBackend(MidiBackend& system, SynthSettings settings);

    // The synthesizer's output device number.
    int SynthDevice() const { return synth_device_; }
    SoftSynth& Synth() { return synth_; }

    std::vector<std::string> InputNames() const override { return system_.InputNames(); }
    std::vector<std::string> OutputNames() const override;
    // Opening the synthesizer loads its SoundFont (the first time) and starts its sound:
    // "Driver not found!" without a SoundFont, "Device not present!" without audio output.
    Status OpenOutput(int device) override;
    void CloseOutput(int device) override;
    Status Send(int device, std::span<const uint8_t> bytes) override;
    Status OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override {
        return system_.OpenInput(device, handle, queue);
    }
    Status CloseInput(int device) override { return system_.CloseInput(device); }
    // The synthesizer is always there; the other devices come and go with the system's.
    DeviceState State(Direction direction, int device) const override;
    bool RescanDevices() override { return system_.RescanDevices(); }
    int RememberDevice(Direction direction, const std::string& name) override;
    void WatchDevices(std::function<void()> notice) override {
        system_.WatchDevices(std::move(notice));
    }

  private:
    // The system's number of one of our output devices (not the synthesizer's).
    int SystemOutput(int device) const { return device > synth_device_ ? device - 1 : device; }
    int OurOutput(int systemDevice) const {
        return systemDevice >= synth_device_ ? systemDevice + 1 : systemDevice;
    }

    MidiBackend& system_;
    SoftSynth synth_;
    int synth_device_ = 0;
    bool synth_open_ = false;
};

}  // namespace elq
