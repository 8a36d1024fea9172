#include "midi/virtual_midi_backend.h"

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_queue.h"
#include "midi/short_message.h"

namespace elq {

VirtualMidiBackend::VirtualMidiBackend(Clock& clock, std::vector<std::string> inputNames,
                                       std::vector<std::string> outputNames)
    : clock_(clock), input_names_(std::move(inputNames)), output_names_(std::move(outputNames)) {}

int VirtualMidiBackend::TakeFailure(std::map<int, int>& failures, int device) {
    const auto it = failures.find(device);
    if (it == failures.end()) return kMidiOk;
    const int code = it->second;
    failures.erase(it);
    return code;
}

MidiResult VirtualMidiBackend::OpenOutput(int device) {
    if (device < 0 || device >= static_cast<int>(output_names_.size())) {
        return {kMidiBadDeviceId, "no such output"};
    }
    if (unplugged_.count(device) != 0) return {kMidiNoDevice, "unplugged"};
    if (const int code = TakeFailure(open_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    open_outputs_[device] = true;
    return {};
}

void VirtualMidiBackend::CloseOutput(int device) {
    open_outputs_.erase(device);
}

MidiResult VirtualMidiBackend::Send(int device, std::span<const uint8_t> bytes) {
    if (unplugged_.count(device) != 0) return {kMidiNoDevice, "unplugged"};
    if (!OutputOpen(device)) return {kMidiInvalidHandle, "not open"};
    sent_.push_back({clock_.NowUs(), device, {bytes.begin(), bytes.end()}});
    return {};
}

MidiResult VirtualMidiBackend::OpenInput(int device, uint32_t handle, MidiInputQueue& queue) {
    if (device < 0 || device >= static_cast<int>(input_names_.size())) {
        return {kMidiBadDeviceId, "no such input"};
    }
    if (const int code = TakeFailure(open_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    std::lock_guard lock(inputs_mutex_);
    open_inputs_[device] = {handle, &queue};
    return {};
}

MidiResult VirtualMidiBackend::CloseInput(int device) {
    {
        std::lock_guard lock(inputs_mutex_);
        open_inputs_.erase(device);
    }
    if (const int code = TakeFailure(close_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    return {};
}

void VirtualMidiBackend::Unplug(int device) {
    unplugged_[device] = true;
    std::lock_guard lock(inputs_mutex_);
    open_inputs_.erase(device);
}

void VirtualMidiBackend::Inject(int device, std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 3) return;
    const uint32_t packed =
        PackShort(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0);
    std::lock_guard lock(inputs_mutex_);
    const auto it = open_inputs_.find(device);
    if (it != open_inputs_.end()) it->second.queue->Push(device, {it->second.handle, packed});
}

}  // namespace elq
