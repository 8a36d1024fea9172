/*
 * Keeps three tables indexed by output device: whether it is open, whether it is selected, and the
 * list's generation for it at the moment it was opened. ApplySelection and FollowDevices bring the
 * open entries in line with the selected ones through Open and Close. Every send goes through
 * SendBytes to the port held in current_. SendBytes closes a port when the backend reports the
 * device gone. last_result_ keeps the code of the latest open or send.
 */
#include "midi/output_ports.h"

#include "midi/hex_messages.h"
#include "midi/midi_backend.h"
#include "midi/midi_errors.h"
#include "midi/short_message.h"

namespace elq {

OutputPorts::OutputPorts(MidiBackend& backend)
    : backend_(backend), list_(backend, MidiBackend::Direction::Out) {}

bool OutputPorts::Selected(int device) const {
    return InTable(device) && selected_[static_cast<size_t>(device)];
}

void OutputPorts::SetSelected(int device, bool selected) {
    if (InTable(device)) selected_[static_cast<size_t>(device)] = selected;
}

bool OutputPorts::IsOpen(int device) const {
    return InTable(device) && open_[static_cast<size_t>(device)];
}

std::vector<Status> OutputPorts::ApplySelection() {
    std::vector<Status> failures;
    // The loop runs to TableCount, the smaller of the listed device count and kTableSize, so
    // selected entries past the listed devices are not opened here.
    for (int device = 0; device < TableCount(); ++device) {
        const auto entry = static_cast<size_t>(device);
        if (open_[entry] && !selected_[entry]) {
            Close(device);
            // Close reports no code, so success is recorded for it explicitly.
            last_result_ = kMidiOk;
        } else if (!open_[entry] && selected_[entry]) {
            // Failures are appended in device order. An absent device returns success from Open
            // and adds nothing.
            if (Status opened = Open(device); !opened.ok()) failures.push_back(std::move(opened));
        }
    }
    return failures;
}

void OutputPorts::FollowDevices() {
    list_.Reload();
    for (int device = 0; device < TableCount(); ++device) {
        const auto entry = static_cast<size_t>(device);
        if (open_[entry] &&
            (!Present(device) || list_.Generation(device) != opened_generation_[entry])) {
            Close(device);
        }
        // Quietly: a device that does not open now may be back later.
        if (selected_[entry] && !open_[entry]) static_cast<void>(Open(device));
    }
}

Status OutputPorts::Open(int device) {
    // An absent device returns success without a backend call and stays closed. FollowDevices
    // tries it again after the next rescan.
    if (!Present(device)) return {};
    const Status opened = backend_.OpenOutput(device);
    last_result_ = opened.code();
    // The fixed text first, then which port and what the system said.
    if (!opened.ok()) {
        // The message is built as the fixed text for the code, then " MIDI output " and the device
        // name, then ": " and the system's own text when there is any.
        std::string message =
            std::string(MidiErrorText(opened.code())) + " MIDI output " + DeviceName(device);
        if (!opened.message().empty()) message += ": " + opened.message();
        return Status(opened.code(), message);
    }
    open_[static_cast<size_t>(device)] = true;
    // FollowDevices compares against this value to spot a device that left and came back.
    opened_generation_[static_cast<size_t>(device)] = list_.Generation(device);
    return {};
}

void OutputPorts::Close(int device) {
    backend_.CloseOutput(device);
    open_[static_cast<size_t>(device)] = false;
}

void OutputPorts::CloseAll() {
    // This walks the whole table rather than TableCount, so entries opened before the device list
    // shrank are closed as well.
    for (int device = 0; device < kTableSize; ++device) {
        if (open_[static_cast<size_t>(device)]) backend_.CloseOutput(device);
        open_[static_cast<size_t>(device)] = false;
    }
}

int OutputPorts::FirstSelectedOutPort() const {
    for (int device = 0; device < kTableSize; ++device) {
        if (selected_[static_cast<size_t>(device)]) return device;
    }
    // -1 when no entry is selected.
    return -1;
}

void OutputPorts::SendBytes(int port, std::span<const uint8_t> bytes) {
    if (!IsOpen(port)) {
        // A port that is not open, or is outside the table, records kMidiInvalidHandle without a
        // backend call.
        last_result_ = kMidiInvalidHandle;
        return;
    }
    last_result_ = backend_.Send(port, bytes).code();
    if (last_result_ == kMidiNoDevice) {
        // Unplugged: the entry is closed, so later sends stay quiet until the device is back.
        Close(port);
    }
}

void OutputPorts::SendShort(uint32_t message) {
    uint8_t bytes[3];
    const size_t length = ShortMessageBytes(message, bytes);
    // A length of 0 covers a data byte or 0xF0 in the status position, and nothing is sent.
    // Otherwise only the first length bytes go out; for example, 0xC0 sends 2 bytes.
    if (length == 0) return;
    SendBytes(current_, std::span<const uint8_t>(bytes, length));
}

void OutputPorts::SendNoteOn(int channel, int key, int velocity) {
    // The channel is added to the status without a range check; channel 2 gives 0x92.
    SendShort(PackShort(0x90 + channel, key, velocity));
}

void OutputPorts::SendNoteOff(int channel, int key, int velocity) {
    SendShort(PackShort(0x80 + channel, key, velocity));
}

void OutputPorts::SendController(int channel, int controller, int value) {
    SendShort(PackShort(0xB0 + channel, controller, value));
}

void OutputPorts::SendSysEx(int port, std::span<const uint8_t> bytes) {
    if (!bytes.empty()) SendBytes(port, bytes);
}

void OutputPorts::SendHexText(const std::string& hexText) {
    for (const HexMessage& message : ParseHexMessages(hexText)) {
        // A message without system exclusive bytes is sent as its packed short form. Otherwise its
        // bytes go to the current port.
        if (message.sysEx.empty()) {
            SendShort(message.packed);
        } else {
            SendSysEx(current_, message.sysEx);
        }
    }
}

void OutputPorts::Silence() {
    // There are three messages for each of the 16 channels.
    for (const uint32_t message : SilenceMessages())
        SendShort(message);
}

void OutputPorts::SilenceAllOpen() {
    const int current = current_;
    for (int device = 0; device < kTableSize; ++device) {
        if (!open_[static_cast<size_t>(device)]) continue;
        // Silence sends to current_, so each open device is made current in turn, and the caller's
        // port is restored afterwards.
        current_ = device;
        Silence();
    }
    current_ = current;
}

}  // namespace elq
