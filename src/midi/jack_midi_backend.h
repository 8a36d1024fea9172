// The system's MIDI through JACK: one client, "Elqworks" (or the unique name the server gives
// when another instance runs), that holds every port this program opens. Device 0 of each
// list is a port of our own ("Elqworks In", "Elqworks Out") that other programs connect to;
// device n of the system's ports is reached through a port "In n+1" or "Out n+1" of ours
// connected to it. Listing, watching and the real-time work all use that one client.
//
// The process callback is real-time safe: it takes input into the input queue with a time
// stamp for every message and sends what waits in each output's ring; it allocates nothing,
// takes no lock and makes no system call but the queue's non-blocking wake-up.
#pragma once

#include <memory>
#include <string>

#include "midi/midi_backend.h"

namespace elq {

class JackMidiBackend : public MidiBackend {
  public:
    // Reaches the JACK server (without starting one) and lists the devices.
    JackMidiBackend();
    ~JackMidiBackend() override;
    JackMidiBackend(const JackMidiBackend&) = delete;
    JackMidiBackend& operator=(const JackMidiBackend&) = delete;

    // False when no JACK server could be reached.
    bool Available() const;
    // The client's name as JACK gave it; empty when not available.
    std::string ClientName() const;

    std::vector<std::string> InputNames() const override;
    std::vector<std::string> OutputNames() const override;
    Status OpenOutput(int device) override;
    void CloseOutput(int device) override;
    // Fails with kMidiNotReady when the output's ring is full (the server has stalled).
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
