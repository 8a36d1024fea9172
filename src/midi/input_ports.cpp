#include "midi/input_ports.h"

#include "base/prompts.h"
#include "midi/midi_backend.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_sink.h"
#include "midi/short_message.h"

namespace elq {

InputPorts::InputPorts(MidiBackend& backend, Prompts& prompts, MidiInputQueue& queue)
    : backend_(backend),
      prompts_(prompts),
      queue_(queue),
      list_(backend, MidiBackend::Direction::In) {}

bool InputPorts::Selected(int device) const {
    return device >= 0 && device < kSelectTableSize && selected_[static_cast<size_t>(device)];
}

void InputPorts::SetSelected(int device, bool selected) {
    if (device >= 0 && device < kSelectTableSize) selected_[static_cast<size_t>(device)] = selected;
}

bool InputPorts::IsOpen(int device) const {
    return InHandleTable(device) && handles_[static_cast<size_t>(device)] != 0;
}

void InputPorts::ApplySelection() {
    for (int device = 0; device < TableCount(); ++device) {
        if (IsOpen(device) && !Selected(device)) {
            CloseInput(device);
        } else if (!IsOpen(device) && Selected(device)) {
            OpenInput(device);
        }
    }
}

void InputPorts::OpenInput(int device) {
    Open(device, false);
}

bool InputPorts::Open(int device, bool quiet) {
    if (!InHandleTable(device) || device >= DeviceCount() || IsOpen(device)) return false;
    if (!Present(device)) return false;
    // A fresh handle per opening, so that messages queued under an earlier one are dropped.
    const uint32_t handle = ++last_handle_;
    if (!backend_.OpenInput(device, handle, queue_).ok()) {
        if (!quiet) prompts_.ShowMessage(kUnableToOpenMidiIn, kMidiErrorTitle);
        return false;
    }
    handles_[static_cast<size_t>(device)] = handle;
    opened_generation_[static_cast<size_t>(device)] = list_.Generation(device);
    return true;
}

void InputPorts::FollowDevices() {
    list_.Reload();
    for (int device = 0; device < TableCount(); ++device) {
        const auto entry = static_cast<size_t>(device);
        if (IsOpen(device) &&
            (!Present(device) || list_.Generation(device) != opened_generation_[entry])) {
            gone_handles_[entry] = handles_[entry];
            handles_[entry] = 0;
            backend_.CloseInput(device);  // the device is gone: what closing says does not matter
        }
        if (Selected(device) && !IsOpen(device)) Open(device, true);
    }
}

void InputPorts::CloseInput(int device) {
    if (InHandleTable(device)) gone_handles_[static_cast<size_t>(device)] = 0;
    if (!IsOpen(device)) return;
    handles_[static_cast<size_t>(device)] = 0;
    const MidiResult result = backend_.CloseInput(device);
    if (!result.ok()) ShowMidiError(prompts_, result.code);
}

void InputPorts::CloseAll() {
    for (int device = 0; device < kHandleTableSize; ++device)
        CloseInput(device);
}

void InputPorts::MessageEvent(uint32_t handle, uint32_t packed, std::string_view sysex,
                              MidiInputSink& sink) const {
    const int status = ShortStatus(packed);
    if (status == 0xFF || status < 0x80 || handle == 0) return;
    if (status == 0xF0 && sysex.empty()) return;
    for (int device = TableCount() - 1; device >= 0; --device) {
        const auto entry = static_cast<size_t>(device);
        if ((handles_[entry] == handle || gone_handles_[entry] == handle) && Selected(device)) {
            if (status == 0xF0) {
                sink.SysExMessage(device, sysex);
            } else {
                sink.MidiMessage(device, status, ShortData1(packed), ShortData2(packed));
            }
            return;
        }
    }
}

}  // namespace elq
