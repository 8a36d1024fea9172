/*
 * Tracks input devices: a selection flag per device index and, for the first kHandleTableSize
 * devices, the handle of the current opening. Each opening gives the backend a fresh handle and
 * the shared queue. FollowDevices reloads the list, drops openings whose device vanished or
 * changed generation, and reopens the selected devices. MessageEvent maps a queued message's
 * handle back to its device and forwards the message to the sink only while that device is
 * selected.
 */
#include "midi/input_ports.h"

#include "midi/midi_backend.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_sink.h"
#include "midi/short_message.h"

namespace elq {

InputPorts::InputPorts(MidiBackend& backend, MidiInputQueue& queue)
    : backend_(backend), queue_(queue), list_(backend, MidiBackend::Direction::In) {}

bool InputPorts::Selected(int device) const {
    return device >= 0 && device < kSelectTableSize && selected_[static_cast<size_t>(device)];
}

void InputPorts::SetSelected(int device, bool selected) {
    if (device >= 0 && device < kSelectTableSize) selected_[static_cast<size_t>(device)] = selected;
}

bool InputPorts::IsOpen(int device) const {
    return InHandleTable(device) && handles_[static_cast<size_t>(device)] != 0;
}

std::vector<Status> InputPorts::ApplySelection() {
    std::vector<Status> failures;
    for (int device = 0; device < TableCount(); ++device) {
        Status done;
        // Only a mismatch between open and selected acts. Each failure is collected and the loop
        // goes on, so one bad device does not stop the others.
        if (IsOpen(device) && !Selected(device)) {
            done = CloseInput(device);
        } else if (!IsOpen(device) && Selected(device)) {
            done = OpenInput(device);
        }
        if (!done.ok()) failures.push_back(std::move(done));
    }
    return failures;
}

Status InputPorts::OpenInput(int device) {
    return Open(device);
}

Status InputPorts::Open(int device) {
    // Out-of-table, unlisted, already open and absent devices all return success without touching
    // the backend.
    if (!InHandleTable(device) || device >= DeviceCount() || IsOpen(device)) return {};
    if (!Present(device)) return {};
    // A fresh handle per opening, so that messages queued under an earlier one are dropped.
    const uint32_t handle = ++last_handle_;
    if (const Status opened = backend_.OpenInput(device, handle, queue_); !opened.ok()) {
        return Status(opened.code(), kUnableToOpenMidiIn);
    }
    handles_[static_cast<size_t>(device)] = handle;
    // The generation at opening lets FollowDevices tell a device that went and came back from the
    // one it opened.
    opened_generation_[static_cast<size_t>(device)] = list_.Generation(device);
    return {};
}

void InputPorts::FollowDevices() {
    list_.Reload();
    for (int device = 0; device < TableCount(); ++device) {
        const auto entry = static_cast<size_t>(device);
        if (IsOpen(device) &&
            (!Present(device) || list_.Generation(device) != opened_generation_[entry])) {
            // The old handle is kept so that messages queued before the device went still reach
            // the sink as this device's.
            gone_handles_[entry] = handles_[entry];
            handles_[entry] = 0;
            // The device is gone: what closing it says changes nothing.
            static_cast<void>(backend_.CloseInput(device));
        }
        // Quietly: a device that does not open now may be back later.
        if (Selected(device) && !IsOpen(device)) static_cast<void>(Open(device));
    }
}

Status InputPorts::CloseInput(int device) {
    // Clearing the kept handle first means that a deliberate close drops even those late messages.
    if (InHandleTable(device)) gone_handles_[static_cast<size_t>(device)] = 0;
    if (!IsOpen(device)) return {};
    handles_[static_cast<size_t>(device)] = 0;
    const Status closed = backend_.CloseInput(device);
    return closed.ok() ? closed : MidiError(closed.code());
}

std::vector<Status> InputPorts::CloseAll() {
    std::vector<Status> failures;
    for (int device = 0; device < kHandleTableSize; ++device) {
        if (Status closed = CloseInput(device); !closed.ok()) failures.push_back(std::move(closed));
    }
    return failures;
}

void InputPorts::MessageEvent(uint32_t handle, uint32_t packed, std::string_view sysex,
                              MidiInputSink& sink) const {
    const int status = ShortStatus(packed);
    // Handle 0 is never issued, because the counter is pre-incremented from 0. Values below 0x80
    // are not status bytes.
    if (status == 0xFF || status < 0x80 || handle == 0) return;
    if (status == 0xF0 && sysex.empty()) return;
    // The first matching entry, searching from the top down, takes the message; if none matches,
    // nothing is delivered.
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
