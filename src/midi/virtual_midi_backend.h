// A MIDI backend without a system behind it, for tests and benchmarks: it records every
// message sent with the clock's time, and input is injected by the test.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace elq {

class Clock;

class VirtualMidiBackend : public MidiBackend {
  public:
    struct SentMessage {
        int64_t timeUs = 0;
        int device = 0;
        std::vector<uint8_t> bytes;
    };

    VirtualMidiBackend(Clock& clock, std::vector<std::string> inputNames,
                       std::vector<std::string> outputNames);

    std::vector<std::string> InputNames() const override { return input_names_; }
    std::vector<std::string> OutputNames() const override { return output_names_; }
    MidiResult OpenOutput(int device) override;
    void CloseOutput(int device) override;
    MidiResult Send(int device, std::span<const uint8_t> bytes) override;
    MidiResult OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override;
    MidiResult CloseInput(int device) override;

    // Main thread only.
    const std::vector<SentMessage>& Sent() const { return sent_; }
    void ClearSent() { sent_.clear(); }
    bool OutputOpen(int device) const { return open_outputs_.count(device) != 0; }
    // The next opening of the device fails with code (kMidiOk clears it).
    void FailNextOpen(int device, int code) { open_failures_[device] = code; }
    // The next closing of an input fails with code (kMidiOk clears it).
    void FailNextClose(int device, int code) { close_failures_[device] = code; }
    // The device goes away: it delivers nothing more and sending to it fails.
    void Unplug(int device);

    // Any thread, as the system would deliver it. Messages of an input that is not open, and
    // messages that are empty or longer than three bytes, are dropped.
    void Inject(int device, std::vector<uint8_t> bytes);

  private:
    struct OpenInputEntry {
        uint32_t handle = 0;
        MidiInputQueue* queue = nullptr;
    };
    int TakeFailure(std::map<int, int>& failures, int device);

    Clock& clock_;
    std::vector<std::string> input_names_;
    std::vector<std::string> output_names_;
    std::vector<SentMessage> sent_;
    std::map<int, bool> open_outputs_;
    std::map<int, int> open_failures_;
    std::map<int, int> close_failures_;
    std::map<int, bool> unplugged_;
    std::mutex inputs_mutex_;  // guards open_inputs_ against Inject from other threads
    std::map<int, OpenInputEntry> open_inputs_;
};

}  // namespace elq
