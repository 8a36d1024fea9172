// The system's MIDI through the ALSA sequencer: one sequencer client, "Elqworks", that holds
// every port this program opens (midi_port_names.h), so that `aconnect -l` shows one entry.
// Device 0 of each list is a port of our own that other programs connect to; the system's
// ports follow, reached through a port "In n" or "Out n" of ours subscribed to them. Input is
// read on a thread of the backend's, which also hears the system's announcements of ports
// that come and go. Without /dev/snd/seq the lists are empty and opening fails.
#pragma once

#include <memory>
#include <string>

#include "midi/midi_backend.h"

namespace elq {

class AlsaSeqBackend : public MidiBackend {
  public:
    AlsaSeqBackend();
    ~AlsaSeqBackend() override;
    AlsaSeqBackend(const AlsaSeqBackend&) = delete;
    AlsaSeqBackend& operator=(const AlsaSeqBackend&) = delete;

    // False when the sequencer could not be reached.
    bool Available() const;

    std::vector<std::string> InputNames() const override;
    std::vector<std::string> OutputNames() const override;
    Status OpenOutput(int device) override;
    void CloseOutput(int device) override;
    Status Send(int device, std::span<const uint8_t> bytes) override;
    Status OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override;
    Status CloseInput(int device) override;
    DeviceState State(Direction direction, int device) const override;
    bool RescanDevices() override;
    int RememberDevice(Direction direction, const std::string& name) override;
    void WatchDevices(std::function<void()> notice) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace elq
