// The input port table: opening and closing input devices and turning each message that
// reaches the main thread into a call of the input sink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi/midi_input_queue.h"
#include "midi/port_list.h"

namespace elq {

class MidiBackend;
class MidiInputSink;
class Prompts;

class InputPorts {
  public:
    static constexpr int kSelectTableSize = 101;  // InPortSelected for device indices 0..100
    static constexpr int kHandleTableSize = 21;   // only the first 21 devices can be opened
    static_assert(kHandleTableSize <= MidiInputQueue::kLaneCount);

    // Lists the backend's input devices; every entry starts closed and unselected. Opened
    // devices deliver into queue.
    InputPorts(MidiBackend& backend, Prompts& prompts, MidiInputQueue& queue);

    int DeviceCount() const { return list_.Count(); }
    const std::string& DeviceName(int device) const { return list_.Name(device); }
    std::string MenuCaption(int device) const { return list_.MenuCaption(device); }
    bool Present(int device) const { return list_.Present(device); }
    // The device of that name, listed as absent when it is not there; -1 when there is none.
    int Remember(const std::string& name) { return list_.Remember(name); }

    bool Selected(int device) const;
    void SetSelected(int device, bool selected);
    bool IsOpen(int device) const;

    // Closes every open, unselected device and opens every closed, selected one that is there.
    void ApplySelection();
    // "Unable to open MIDI in" when the device cannot be opened; the entry stays closed. An
    // absent device stays closed without a message.
    void OpenInput(int device);
    // After the backend's rescan: closes, without a message, the open devices that went away
    // (or came back, since their opening is dead), and opens the selected ones that are there.
    void FollowDevices();
    // Failures show the MIDI error; the entry is closed in any case.
    void CloseInput(int device);
    void CloseAll();

    // One message as the backend delivered it. Status 255, and messages whose handle is not
    // that of an open, selected device (closed since they were queued), are dropped; those a
    // device sent before it went away still count as its own. sysex holds the bytes of a
    // system exclusive message (status F0).
    void MessageEvent(uint32_t handle, uint32_t packed, std::string_view sysex,
                      MidiInputSink& sink) const;

  private:
    bool InHandleTable(int device) const { return device >= 0 && device < kHandleTableSize; }
    int TableCount() const {
        return DeviceCount() < kHandleTableSize ? DeviceCount() : kHandleTableSize;
    }
    bool Open(int device, bool quiet);

    MidiBackend& backend_;
    Prompts& prompts_;
    MidiInputQueue& queue_;
    PortList list_;
    std::array<uint32_t, kHandleTableSize> handles_{};  // 0: closed
    std::array<uint32_t, kHandleTableSize> opened_generation_{};
    std::array<uint32_t, kHandleTableSize> gone_handles_{};  // of openings whose device went
    std::array<bool, kSelectTableSize> selected_{};
    uint32_t last_handle_ = 0;
};

}  // namespace elq
