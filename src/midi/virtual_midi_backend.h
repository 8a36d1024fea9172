// A MIDI backend without a system behind it, for tests and benchmarks: it records every
// message sent with the clock's time, and input is injected by the test. Devices can be
// plugged in and unplugged as on a real system: each plugging is a new instance of the
// device, so openings made before it are dead, and the lists change only on a rescan.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "midi/device_table.h"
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

    VirtualMidiBackend(Clock& clock, const std::vector<std::string>& inputNames,
                       const std::vector<std::string>& outputNames);

    std::vector<std::string> InputNames() const override {
        return Side(Direction::In).table.Names();
    }
    std::vector<std::string> OutputNames() const override {
        return Side(Direction::Out).table.Names();
    }
    MidiResult OpenOutput(int device) override;
    void CloseOutput(int device) override;
    MidiResult Send(int device, std::span<const uint8_t> bytes) override;
    MidiResult OpenInput(int device, uint32_t handle, MidiInputQueue& queue) override;
    MidiResult CloseInput(int device) override;
    DeviceState State(Direction direction, int device) const override;
    bool RescanDevices() override;
    int RememberDevice(Direction direction, const std::string& name) override;
    void WatchDevices(std::function<void()> notice) override;

    // Main thread only.
    const std::vector<SentMessage>& Sent() const { return sent_; }
    void ClearSent() { sent_.clear(); }
    bool OutputOpen(int device) const { return open_outputs_.count(device) != 0; }
    // The next opening of the device fails with code (kMidiOk clears it).
    void FailNextOpen(int device, int code) { open_failures_[device] = code; }
    // The next closing of an input fails with code (kMidiOk clears it).
    void FailNextClose(int device, int code) { close_failures_[device] = code; }
    // The system gains a device of that name at the end of its list (ALSA names carry the
    // client:port numbers, "Keys 24:0"), or loses the one of that name: it delivers nothing
    // more and sending to it fails. Nobody is told until Announce. Any thread.
    void Plug(Direction direction, const std::string& name);
    void Unplug(Direction direction, const std::string& name);

    // Any thread: whether the device's input is open on a device that is there.
    bool InputOpen(int device);
    // Any thread: the system's notice that its devices changed.
    void Announce();
    // Any thread, as the system would deliver it. Messages of an input that is not open, and
    // messages that are empty or longer than three bytes (but for SysEx from F0), are dropped.
    void Inject(int device, std::vector<uint8_t> bytes);

  private:
    struct SystemDevice {
        std::string name;
        uint64_t instance = 0;  // a new one at each plugging
    };
    struct DirectionSide {
        std::vector<SystemDevice> system;
        DeviceTable table;
        std::vector<uint64_t> seen;  // per device: the instance the last rescan saw
    };
    struct OpenInputEntry {
        uint32_t handle = 0;
        MidiInputQueue* queue = nullptr;
        uint64_t instance = 0;
    };
    DirectionSide& Side(Direction direction) { return direction == Direction::In ? in_ : out_; }
    const DirectionSide& Side(Direction direction) const {
        return direction == Direction::In ? in_ : out_;
    }
    // The instance of the system's device that device of the table is now; 0 when none.
    uint64_t InstanceOf(Direction direction, int device) const;
    bool Alive(Direction direction, uint64_t instance) const;
    int TakeFailure(std::map<int, int>& failures, int device);
    bool Rescan(Direction direction);

    Clock& clock_;
    mutable std::mutex system_mutex_;  // guards the system's lists: tests plug from any thread
    DirectionSide in_;
    DirectionSide out_;
    uint64_t last_instance_ = 0;
    std::vector<SentMessage> sent_;
    std::map<int, uint64_t> open_outputs_;  // device: the instance it was opened on
    std::map<int, int> open_failures_;
    std::map<int, int> close_failures_;
    std::mutex inputs_mutex_;  // guards open_inputs_ against Inject from other threads
    std::map<int, OpenInputEntry> open_inputs_;
    std::mutex notice_mutex_;
    std::function<void()> notice_;
};

}  // namespace elq
