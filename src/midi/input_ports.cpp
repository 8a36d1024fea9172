#include "midi/input_ports.h"

#include "base/prompts.h"
#include "midi/midi_backend.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_sink.h"
#include "midi/short_message.h"

namespace elq {

InputPorts::InputPorts(MidiBackend& backend, Prompts& prompts, MidiInputQueue& queue)
    : backend_(backend), prompts_(prompts), queue_(queue), names_(backend.InputNames()) {}

std::string InputPorts::MenuCaption(int device) const {
    return std::to_string(device + 1) + ": " + DeviceName(device);
}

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
    const int count = DeviceCount() < kHandleTableSize ? DeviceCount() : kHandleTableSize;
    for (int device = 0; device < count; ++device) {
        if (IsOpen(device) && !Selected(device)) {
            CloseInput(device);
        } else if (!IsOpen(device) && Selected(device)) {
            OpenInput(device);
        }
    }
}

void InputPorts::OpenInput(int device) {
    if (!InHandleTable(device) || device >= DeviceCount() || IsOpen(device)) return;
    // A fresh handle per opening, so that messages queued under an earlier one are dropped.
    const uint32_t handle = ++last_handle_;
    if (!backend_.OpenInput(device, handle, queue_).ok()) {
        prompts_.ShowMessage(kUnableToOpenMidiIn, kMidiErrorTitle);
        return;
    }
    handles_[static_cast<size_t>(device)] = handle;
}

void InputPorts::CloseInput(int device) {
    if (!IsOpen(device)) return;
    handles_[static_cast<size_t>(device)] = 0;
    const MidiResult result = backend_.CloseInput(device);
    if (!result.ok()) ShowMidiError(prompts_, result.code);
}

void InputPorts::CloseAll() {
    for (int device = 0; device < kHandleTableSize; ++device)
        CloseInput(device);
}

void InputPorts::MessageEvent(uint32_t handle, uint32_t packed, MidiInputSink& sink) const {
    const int status = ShortStatus(packed);
    if (status == 0xFF || status < 0x80 || handle == 0) return;
    const int count = DeviceCount() < kHandleTableSize ? DeviceCount() : kHandleTableSize;
    for (int device = count - 1; device >= 0; --device) {
        if (handles_[static_cast<size_t>(device)] == handle && Selected(device)) {
            sink.MidiMessage(device, status, ShortData1(packed), ShortData2(packed));
            return;
        }
    }
}

}  // namespace elq
