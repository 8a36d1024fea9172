// The output port table and everything that sends: short messages, hex text, system
// exclusive messages and silence, all to the current output port.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "midi/midi_sender.h"

namespace elq {

class MidiBackend;
class Prompts;

class OutputPorts : public MidiSender {
  public:
    static constexpr int kTableSize = 101;  // device indices 0..100; later devices are unused

    // Lists the backend's output devices; every entry starts closed and unselected.
    OutputPorts(MidiBackend& backend, Prompts& prompts);

    // The number of devices the system reported.
    int DeviceCount() const { return static_cast<int>(names_.size()); }
    const std::string& DeviceName(int device) const { return names_[static_cast<size_t>(device)]; }
    // "n: name", n counted from 1, as the Settings menu shows the device.
    std::string MenuCaption(int device) const;

    // OutPortSelected. Indices outside the table read as unselected and are not stored.
    bool Selected(int device) const;
    void SetSelected(int device, bool selected);
    bool IsOpen(int device) const;

    // Closes every open, unselected device and opens every closed, selected one; a failed
    // open shows the MIDI error and leaves the entry closed (and still selected).
    void ApplySelection();
    void CloseAll();

    // The code of the most recent device call.
    int LastResult() const { return last_result_; }

    // MidiSender.
    int CurrentOutPort() const override { return current_; }
    void SetCurrentOutPort(int index) override { current_ = index; }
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

    MidiBackend& backend_;
    Prompts& prompts_;
    std::vector<std::string> names_;
    std::array<bool, kTableSize> open_{};
    std::array<bool, kTableSize> selected_{};
    int current_ = 0;
    int last_result_ = 0;
};

}  // namespace elq
