// The output port table and everything that sends: short messages, hex text, system
// exclusive messages and silence, all to the current output port.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "midi/midi_sender.h"
#include "midi/port_list.h"

namespace elq {

class MidiBackend;

class OutputPorts : public MidiSender {
  public:
    static constexpr int kTableSize = 101;  // device indices 0..100; later devices are unused

    // Lists the backend's output devices; every entry starts closed and unselected.
    explicit OutputPorts(MidiBackend& backend);

    // The number of devices the system reported.
    int DeviceCount() const { return list_.Count(); }
    const std::string& DeviceName(int device) const { return list_.Name(device); }
    // "n: name", n counted from 1, as the Settings menu shows the device (" (absent)" after it
    // when the device is not there now).
    std::string MenuCaption(int device) const { return list_.MenuCaption(device); }
    bool Present(int device) const { return list_.Present(device); }
    // The device of that name, listed as absent when it is not there; -1 when there is none.
    int Remember(const std::string& name) { return list_.Remember(name); }

    // OutPortSelected. Indices outside the table read as unselected and are not stored.
    bool Selected(int device) const;
    void SetSelected(int device, bool selected);
    bool IsOpen(int device) const;

    // Closes every open, unselected device and opens every closed, selected one; a failed
    // open leaves the entry closed (and still selected) and comes back as its MIDI error
    // (MidiError), in order with the others. Absent devices stay closed without a failure.
    std::vector<Status> ApplySelection();
    // After the backend's rescan: closes, without a message, the open devices that went away
    // (or came back, since their opening is dead), and opens the selected ones that are there.
    void FollowDevices();
    void CloseAll();

    // The code of the most recent device call.
    int LastResult() const { return last_result_; }

    // MidiSender.
    int CurrentOutPort() const override { return current_.load(std::memory_order_relaxed); }
    void SetCurrentOutPort(int index) override { current_.store(index, std::memory_order_relaxed); }
    int FirstSelectedOutPort() const override;
    void SendShort(uint32_t message) override;
    void SendHexText(const std::string& hexText) override;
    void Silence() override;
    // Silence on every open output, as when a command is interrupted; the current port stays.
    void SilenceAllOpen();

    void SendNoteOn(int channel, int key, int velocity);
    void SendNoteOff(int channel, int key, int velocity);
    void SendController(int channel, int controller, int value);
    // One system exclusive message, whatever its length. Failures are silent.
    void SendSysEx(int port, std::span<const uint8_t> bytes);

  private:
    bool InTable(int device) const { return device >= 0 && device < kTableSize; }
    int TableCount() const { return DeviceCount() < kTableSize ? DeviceCount() : kTableSize; }
    void SendBytes(int port, std::span<const uint8_t> bytes);
    Status Open(int device);
    void Close(int device);

    MidiBackend& backend_;
    PortList list_;
    std::array<bool, kTableSize> open_{};
    std::array<uint32_t, kTableSize> opened_generation_{};
    std::array<bool, kTableSize> selected_{};
    // The editors choose the port while a chain plays on the engine thread.
    std::atomic<int> current_{0};
    int last_result_ = 0;
};

}  // namespace elq
