/*
 * Simulates a MIDI system for tests. Each side keeps the system's live device list, each with an
 * instance number, and a DeviceTable that changes only on RescanDevices. Opening resolves a table
 * entry to its current instance and keeps it, so Send and input delivery stop once that instance
 * is unplugged, even if a device of the same name is plugged again. Sent messages are recorded
 * with the clock's time, and Inject feeds packed short messages or SysEx into an open input's
 * queue. system_mutex_ guards the device lists, inputs_mutex_ the open inputs and notice_mutex_
 * the watcher.
 */
#include "midi/virtual_midi_backend.h"

#include <algorithm>

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_queue.h"
#include "midi/short_message.h"

namespace elq {

VirtualMidiBackend::VirtualMidiBackend(Clock& clock, const std::vector<std::string>& inputNames,
                                       const std::vector<std::string>& outputNames)
    : clock_(clock) {
    for (const std::string& name : inputNames)
        Plug(Direction::In, name);
    for (const std::string& name : outputNames)
        Plug(Direction::Out, name);
    // Plug changes only the system's lists; this rescan fills the tables so the first lists hold
    // the named devices.
    RescanDevices();
}

// One-shot: the code is erased as it is returned, so only the next call fails; kMidiOk when none
// is queued.
int VirtualMidiBackend::TakeFailure(std::map<int, int>& failures, int device) {
    const auto it = failures.find(device);
    if (it == failures.end()) return kMidiOk;
    const int code = it->second;
    failures.erase(it);
    return code;
}

uint64_t VirtualMidiBackend::InstanceOf(Direction direction, int device) const {
    std::lock_guard lock(system_mutex_);
    const DirectionSide& side = Side(direction);
    if (device < 0 || device >= side.table.Count()) return 0;
    const std::string& name = side.table.Name(device);
    const std::string stable = StableDeviceName(name);
    // An exact name wins; failing that, the first device whose StableDeviceName equals the table
    // name's.
    uint64_t found = 0;
    for (const SystemDevice& system : side.system) {
        if (system.name == name) return system.instance;
        if (found == 0 && StableDeviceName(system.name) == stable) found = system.instance;
    }
    return found;
}

// Instances are never reused, so a replugged device never revives an old opening.
bool VirtualMidiBackend::Alive(Direction direction, uint64_t instance) const {
    std::lock_guard lock(system_mutex_);
    const auto& system = Side(direction).system;
    return std::any_of(system.begin(), system.end(),
                       [instance](const SystemDevice& d) { return d.instance == instance; });
}

MidiResult VirtualMidiBackend::OpenOutput(int device) {
    if (device < 0 || device >= out_.table.Count()) return {kMidiBadDeviceId, "no such output"};
    const uint64_t instance = InstanceOf(Direction::Out, device);
    if (instance == 0) return {kMidiNoDevice, "unplugged"};
    // Checked only after the device is found, so an injected failure waits while the device is
    // unplugged.
    if (const int code = TakeFailure(open_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    // Reopening overwrites the instance, binding the device to what is plugged now.
    open_outputs_[device] = instance;
    return {};
}

void VirtualMidiBackend::CloseOutput(int device) {
    open_outputs_.erase(device);
}

MidiResult VirtualMidiBackend::Send(int device, std::span<const uint8_t> bytes) {
    const auto it = open_outputs_.find(device);
    if (it == open_outputs_.end()) return {kMidiInvalidHandle, "not open"};
    // An opening on an unplugged instance stays recorded, but every send to it fails.
    if (!Alive(Direction::Out, it->second)) return {kMidiNoDevice, "unplugged"};
    sent_.push_back({clock_.NowUs(), device, {bytes.begin(), bytes.end()}});
    return {};
}

MidiResult VirtualMidiBackend::OpenInput(int device, uint32_t handle, MidiInputQueue& queue) {
    if (device < 0 || device >= in_.table.Count()) return {kMidiBadDeviceId, "no such input"};
    const uint64_t instance = InstanceOf(Direction::In, device);
    if (instance == 0) return {kMidiNoDevice, "unplugged"};
    if (const int code = TakeFailure(open_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    std::lock_guard lock(inputs_mutex_);
    // Keeps a pointer to queue, which must stay valid until the input is closed or its device
    // unplugged.
    open_inputs_[device] = {handle, &queue, instance};
    return {};
}

MidiResult VirtualMidiBackend::CloseInput(int device) {
    {
        std::lock_guard lock(inputs_mutex_);
        open_inputs_.erase(device);
    }
    // The opening is erased before the injected failure is reported, so the input ends closed
    // either way.
    if (const int code = TakeFailure(close_failures_, device); code != kMidiOk) {
        return {code, "failure injected"};
    }
    return {};
}

DeviceState VirtualMidiBackend::State(Direction direction, int device) const {
    const DeviceTable& table = Side(direction).table;
    if (device < 0 || device >= table.Count()) return {false, 0};
    return table.State(device);
}

bool VirtualMidiBackend::RescanDevices() {
    // In is stored first so both rescans always run; the || cannot skip one.
    const bool inChanged = Rescan(Direction::In);
    return Rescan(Direction::Out) || inChanged;
}

// As JACK does, a device that left and came back under the same name since the last rescan
// is told apart by its instance.
bool VirtualMidiBackend::Rescan(Direction direction) {
    std::lock_guard lock(system_mutex_);
    DirectionSide& side = Side(direction);
    std::vector<std::string> names;
    for (const SystemDevice& device : side.system)
        names.push_back(device.name);
    bool changed = side.table.Update(names);
    // New entries start at 0, meaning no instance seen yet.
    side.seen.resize(static_cast<size_t>(side.table.Count()));
    for (int device = 0; device < side.table.Count(); ++device) {
        uint64_t& seen = side.seen[static_cast<size_t>(device)];
        const auto it =
            std::find_if(side.system.begin(), side.system.end(),
                         [&](const SystemDevice& d) { return d.name == side.table.Name(device); });
        // Absent entries keep their last seen instance, so a device replugged across several
        // rescans is still caught when it shows again.
        if (!side.table.State(device).present || it == side.system.end()) continue;
        // Example: seen is 3 and the system now lists instance 5 under that name, so the entry is
        // renewed and the lists count as changed.
        if (seen != 0 && seen != it->instance) {
            side.table.Renew(device);
            changed = true;
        }
        seen = it->instance;
    }
    return changed;
}

int VirtualMidiBackend::RememberDevice(Direction direction, const std::string& name) {
    return Side(direction).table.FindOrAdd(name);
}

void VirtualMidiBackend::WatchDevices(std::function<void()> notice) {
    std::lock_guard lock(notice_mutex_);
    notice_ = std::move(notice);
}

void VirtualMidiBackend::Plug(Direction direction, const std::string& name) {
    std::lock_guard lock(system_mutex_);
    // Instances count up from 1, leaving 0 to mean none.
    Side(direction).system.push_back({name, ++last_instance_});
}

void VirtualMidiBackend::Unplug(Direction direction, const std::string& name) {
    {
        std::lock_guard lock(system_mutex_);
        std::erase_if(Side(direction).system,
                      [&name](const SystemDevice& d) { return d.name == name; });
    }
    // Outputs keep their openings; Send finds them dead through Alive.
    if (direction == Direction::Out) return;
    std::lock_guard lock(inputs_mutex_);
    // Drops every open input whose instance is gone, so Inject delivers nothing more to it.
    std::erase_if(open_inputs_, [this](const auto& entry) {
        return !Alive(Direction::In, entry.second.instance);
    });
}

bool VirtualMidiBackend::InputOpen(int device) {
    std::lock_guard lock(inputs_mutex_);
    return open_inputs_.count(device) != 0;
}

void VirtualMidiBackend::Announce() {
    std::lock_guard lock(notice_mutex_);
    if (notice_) notice_();
}

void VirtualMidiBackend::Inject(int device, std::vector<uint8_t> bytes) {
    const bool sysex = !bytes.empty() && bytes[0] == 0xF0;
    // Empty messages and non-SysEx messages over three bytes are dropped; SysEx of any length
    // passes.
    if (bytes.empty() || (bytes.size() > 3 && !sysex)) return;
    std::lock_guard lock(inputs_mutex_);
    const auto it = open_inputs_.find(device);
    if (it == open_inputs_.end()) return;
    MidiInputQueue& queue = *it->second.queue;
    if (sysex) {
        // WakeAfterPushes runs only when PushSysExQuietly returns true.
        if (queue.PushSysExQuietly(device, it->second.handle, bytes, 0)) queue.WakeAfterPushes();
        return;
    }
    const uint32_t packed =
        PackShort(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0);
    queue.Push(device, {it->second.handle, packed});
}

}  // namespace elq
