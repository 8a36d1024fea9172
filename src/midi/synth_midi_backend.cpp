/*
 * Puts the built-in synthesizer into the system's output list and forwards everything else to the
 * system backend, translating device numbers. synth_device_ is fixed at construction, 1 when the
 * system listed outputs then and 0 otherwise, and system outputs at or above it shift up by one.
 * Inputs pass straight through.
 */
#include "midi/synth_midi_backend.h"

#include "midi/midi_errors.h"

namespace elq {

SynthMidiBackend::SynthMidiBackend(MidiBackend& system, SynthSettings settings)
    : system_(system),
      synth_(std::move(settings)),
      synth_device_(system.OutputNames().empty() ? 0 : 1) {}

std::vector<std::string> SynthMidiBackend::OutputNames() const {
    std::vector<std::string> names = system_.OutputNames();
    names.insert(names.begin() + synth_device_, kSynthOutputName);
    return names;
}

Status SynthMidiBackend::OpenOutput(int device) {
    // Other numbers map past the synthesizer's slot: with synth_device_ 1, our device 2 is the
    // system's 1.
    if (device != synth_device_) return system_.OpenOutput(SystemOutput(device));
    if (synth_open_) return {kMidiAllocated, "already open"};
    Status result = synth_.StartAudio();
    // Only a successful start marks it open, so a failed open can be tried again.
    synth_open_ = result.ok();
    return result;
}

void SynthMidiBackend::CloseOutput(int device) {
    if (device != synth_device_) {
        system_.CloseOutput(SystemOutput(device));
        return;
    }
    synth_.StopAudio();
    synth_open_ = false;
}

Status SynthMidiBackend::Send(int device, std::span<const uint8_t> bytes) {
    if (device != synth_device_) return system_.Send(SystemOutput(device), bytes);
    if (!synth_open_) return {kMidiInvalidHandle, "not open"};
    return synth_.Send(bytes);
}

DeviceState SynthMidiBackend::State(Direction direction, int device) const {
    if (direction == Direction::In) return system_.State(direction, device);
    // The synthesizer reports a default DeviceState.
    if (device == synth_device_) return {};
    return system_.State(direction, SystemOutput(device));
}

int SynthMidiBackend::RememberDevice(Direction direction, const std::string& name) {
    if (direction == Direction::In) return system_.RememberDevice(direction, name);
    if (name == kSynthOutputName) return synth_device_;
    const int device = system_.RememberDevice(direction, name);
    // Negative results from the system pass through unmapped.
    return device < 0 ? device : OurOutput(device);
}

}  // namespace elq
