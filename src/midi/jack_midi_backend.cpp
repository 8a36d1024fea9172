#include "midi/jack_midi_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <span>
#include <thread>

#include "midi/device_table.h"
#include "midi/jack_server.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_queue.h"
#include "midi/midi_port_names.h"
#include "midi/output_ring.h"
#include "midi/short_message.h"

namespace elq {

namespace {

constexpr const char* kClientName = "Elqworks";
constexpr int kSlotCount = 64;                  // ports open at once in each direction
constexpr size_t kOutputRingBytes = 64 * 1024;  // per output: seconds of dense traffic
constexpr auto kCycleWait = std::chrono::milliseconds(500);

struct InputSlot {
    jack_port_t* port = nullptr;
    MidiInputQueue* queue = nullptr;
    uint32_t handle = 0;
    int lane = 0;
};

struct OutputSlot {
    jack_port_t* port = nullptr;
    OutputRing ring{kOutputRingBytes};
};

// Where the process callback finds an opened port: published by the owning thread, read in
// every cycle.
template <class Slot>
struct OpenPort {
    std::unique_ptr<Slot> slot;
    int index = 0;  // in the slot array
};

template <class Slot>
int FreeIndex(const std::array<std::atomic<Slot*>, kSlotCount>& slots) {
    for (int i = 0; i < kSlotCount; ++i) {
        if (slots[static_cast<size_t>(i)].load() == nullptr) return i;
    }
    return -1;
}

}  // namespace

struct JackMidiBackend::Impl {
    jack_client_t* client = nullptr;
    std::string name;
    std::atomic<bool> gone{false};   // the server shut us down
    std::atomic<uint64_t> phase{0};  // odd while a cycle runs
    std::array<std::atomic<InputSlot*>, kSlotCount> inputSlots{};
    std::array<std::atomic<OutputSlot*>, kSlotCount> outputSlots{};

    // Owning thread.
    DeviceTable inputs;
    DeviceTable outputs;
    std::map<std::string, uint64_t> instances;  // port name: JACK's number for it
    std::map<int, OpenPort<InputSlot>> openInputs;
    std::map<int, OpenPort<OutputSlot>> openOutputs;

    std::mutex noticeMutex;  // the notice is set on the owning thread, run on JACK's
    std::function<void()> notice;

    // Real-time thread.
    static int Process(jack_nframes_t frames, void* self) {
        Impl& impl = *static_cast<Impl*>(self);
        impl.phase.fetch_add(1);
        MidiInputQueue* woken = impl.TakeInput(frames);
        impl.SendOutput(frames);
        // Last, so that the program's thread, once woken, cannot delay this cycle's output.
        if (woken != nullptr) woken->WakeAfterPushes();
        impl.phase.fetch_add(1);
        return 0;
    }

    // One message into the slot's lane; false when it is none or the lane is full.
    bool PushInput(const InputSlot& slot, const jack_midi_event_t& event, jack_nframes_t start) {
        const auto time = static_cast<int64_t>(jack_frames_to_time(client, start + event.time));
        const std::span<const uint8_t> bytes(event.buffer, event.size);
        if (!bytes.empty() && bytes[0] == 0xF0) {
            return slot.queue->PushSysExQuietly(slot.lane, slot.handle, bytes, time);
        }
        uint32_t packed = 0;
        if (!PackInputMessage(bytes, packed)) return false;
        return slot.queue->PushQuietly(slot.lane, {slot.handle, packed, time});
    }

    // Returns the queue that took input and is still to be woken, or nullptr.
    MidiInputQueue* TakeInput(jack_nframes_t frames) {
        MidiInputQueue* woken = nullptr;
        const jack_nframes_t start = jack_last_frame_time(client);
        for (auto& entry : inputSlots) {
            const InputSlot* slot = entry.load();
            if (slot == nullptr) continue;
            void* buffer = jack_port_get_buffer(slot->port, frames);
            const uint32_t count = jack_midi_get_event_count(buffer);
            for (uint32_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0) continue;
                if (!PushInput(*slot, event, start)) continue;
                // Inputs share one queue; another one is woken at once.
                if (woken != nullptr && woken != slot->queue) woken->WakeAfterPushes();
                woken = slot->queue;
            }
        }
        return woken;
    }

    void SendOutput(jack_nframes_t frames) {
        for (auto& entry : outputSlots) {
            OutputSlot* slot = entry.load();
            if (slot == nullptr) continue;
            void* buffer = jack_port_get_buffer(slot->port, frames);
            jack_midi_clear_buffer(buffer);
            slot->ring.Drain(jack_midi_max_event_size(buffer), [buffer](size_t size) {
                return jack_midi_event_reserve(buffer, 0, size);
            });
        }
    }

    // JACK's notification thread.
    static void OnRegistration(jack_port_id_t /*port*/, int /*registered*/, void* self) {
        static_cast<Impl*>(self)->Notify();
    }
    static void OnRename(jack_port_id_t /*port*/, const char* /*old*/, const char* /*now*/,
                         void* self) {
        static_cast<Impl*>(self)->Notify();
    }
    static void OnShutdown(void* self) {
        static_cast<Impl*>(self)->gone.store(true);
        static_cast<Impl*>(self)->Notify();
    }
    void Notify() {
        std::lock_guard lock(noticeMutex);
        if (notice) notice();
    }

    // Owning thread.
    bool Open() {
        client = OpenJackClientQuietly(kClientName);
        if (client == nullptr) return false;
        name = jack_get_client_name(client);
        jack_set_process_callback(client, &Impl::Process, this);
        jack_set_port_registration_callback(client, &Impl::OnRegistration, this);
        jack_set_port_rename_callback(client, &Impl::OnRename, this);
        jack_on_shutdown(client, &Impl::OnShutdown, this);
        if (jack_activate(client) != 0) {
            jack_client_close(client);
            client = nullptr;
            return false;
        }
        return true;
    }

    bool Usable() const { return client != nullptr && !gone.load(); }

    // The MIDI ports of other clients with these flags (JackPortIsOutput: those we read from).
    std::vector<std::string> OtherPorts(unsigned long flags) const {
        std::vector<std::string> names;
        const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        if (ports == nullptr) return names;
        const std::string own = name + ":";
        for (const char** port = ports; *port != nullptr; ++port) {
            if (!std::string_view(*port).starts_with(own)) names.emplace_back(*port);
        }
        jack_free(ports);
        return names;
    }

    bool Rescan() {
        if (!Usable()) return false;
        const bool inChanged = Update(inputs, kOwnInputName, OtherPorts(JackPortIsOutput));
        return Update(outputs, kOwnOutputName, OtherPorts(JackPortIsInput)) || inChanged;
    }

    bool Update(DeviceTable& table, const char* ownName, std::vector<std::string> system) {
        system.insert(system.begin(), ownName);
        bool changed = table.Update(system);
        return RenewPorts(table) || changed;
    }

    // A port that left and came back between two rescans has the same name; JACK's number for
    // it tells.
    bool RenewPorts(DeviceTable& table) {
        bool changed = false;
        for (int device = 1; device < table.Count(); ++device) {
            if (!table.State(device).present) continue;
            jack_port_t* port = jack_port_by_name(client, table.Name(device).c_str());
            const uint64_t instance = port == nullptr ? 0 : jack_port_uuid(port);
            uint64_t& known = instances[table.Name(device)];
            if (known != 0 && instance != 0 && known != instance) {
                table.Renew(device);
                changed = true;
            }
            if (instance != 0) known = instance;
        }
        return changed;
    }

    // Returns once no cycle that may have seen a slot unpublished before this call still runs.
    void WaitForCycleEnd() {
        const uint64_t seen = phase.load();
        if ((seen & 1) == 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kCycleWait;
        while (phase.load() == seen && !gone.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Waits for count whole cycles to pass (less when the server stalls or has gone).
    void WaitCycles(int count) {
        const uint64_t target = (phase.load() | 1) + 1 + 2 * static_cast<uint64_t>(count);
        const auto deadline = std::chrono::steady_clock::now() + kCycleWait;
        while (phase.load() < target && !gone.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Registers our port for device; for a device of the system also connects it. The result
    // says why not.
    Status RegisterPort(bool input, int device, jack_port_t*& port) {
        const DeviceTable& table = input ? inputs : outputs;
        std::string own = input ? kOwnInputName : kOwnOutputName;
        std::string system;
        if (device != 0) {
            system = table.Name(device);
            if (jack_port_by_name(client, system.c_str()) == nullptr) {
                return {kMidiNoDevice, "'" + system + "' is not there any more"};
            }
            own = ConnectionPortName(input, device);
        }
        port = jack_port_register(client, own.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                  input ? JackPortIsInput : JackPortIsOutput, 0);
        if (port == nullptr) return {kMidiAllocated, "JACK refused the port '" + own + "'"};
        if (device == 0) return {};
        const char* ours = jack_port_name(port);
        const int failed = input ? jack_connect(client, system.c_str(), ours)
                                 : jack_connect(client, ours, system.c_str());
        if (failed != 0 && failed != EEXIST) {
            jack_port_unregister(client, port);
            port = nullptr;
            return {kMidiError, "JACK could not connect '" + own + "' to '" + system + "'"};
        }
        return {};
    }

    // Unpublishes the slot and, once no cycle uses it, lets the port go.
    template <class Slot>
    void Release(std::array<std::atomic<Slot*>, kSlotCount>& slots, const OpenPort<Slot>& open) {
        slots[static_cast<size_t>(open.index)].store(nullptr);
        WaitForCycleEnd();
        if (!gone.load()) jack_port_unregister(client, open.slot->port);
    }
};

JackMidiBackend::JackMidiBackend() : impl_(std::make_unique<Impl>()) {
    if (impl_->Open()) impl_->Rescan();
}

JackMidiBackend::~JackMidiBackend() {
    WatchDevices({});
    if (impl_->client != nullptr) {
        // Pending output goes out before the ports go.
        for (auto it = impl_->openOutputs.begin(); it != impl_->openOutputs.end();)
            CloseOutput((it++)->first);
        jack_deactivate(impl_->client);
        jack_client_close(impl_->client);
    }
}

bool JackMidiBackend::Available() const {
    return impl_->client != nullptr;
}

std::string JackMidiBackend::ClientName() const {
    return impl_->name;
}

std::vector<std::string> JackMidiBackend::InputNames() const {
    return impl_->inputs.Names();
}

std::vector<std::string> JackMidiBackend::OutputNames() const {
    return impl_->outputs.Names();
}

DeviceState JackMidiBackend::State(Direction direction, int device) const {
    const DeviceTable& table = direction == Direction::In ? impl_->inputs : impl_->outputs;
    if (device < 0 || device >= table.Count()) return {false, 0};
    return table.State(device);
}

bool JackMidiBackend::RescanDevices() {
    return impl_->Rescan();
}

int JackMidiBackend::RememberDevice(Direction direction, const std::string& name) {
    return (direction == Direction::In ? impl_->inputs : impl_->outputs).FindOrAdd(name);
}

void JackMidiBackend::WatchDevices(std::function<void()> notice) {
    {
        std::lock_guard lock(impl_->noticeMutex);
        impl_->notice = std::move(notice);
    }
    impl_->Rescan();  // JACK's numbers for the ports present now
}

Status JackMidiBackend::OpenOutput(int device) {
    if (!impl_->Usable()) return {kMidiNoDriver, "no JACK server"};
    if (device < 0 || device >= impl_->outputs.Count()) return {kMidiBadDeviceId, "no such output"};
    if (impl_->openOutputs.count(device) != 0) return {kMidiAllocated, "already open"};
    const int index = FreeIndex(impl_->outputSlots);
    if (index < 0) return {kMidiNoMemory, "too many open ports"};
    auto slot = std::make_unique<OutputSlot>();
    if (Status result = impl_->RegisterPort(false, device, slot->port); !result.ok()) {
        return result;
    }
    // A new connection takes effect in a later cycle: what is sent before then (the first
    // note of a playback) would reach no peer.
    if (device != 0) impl_->WaitCycles(2);
    impl_->outputSlots[static_cast<size_t>(index)].store(slot.get());
    impl_->openOutputs[device] = {std::move(slot), index};
    return {};
}

void JackMidiBackend::CloseOutput(int device) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return;
    // What was just sent (the silence at the end of playback) leaves before the port goes, and
    // the peers take it in the cycle after.
    const auto deadline = std::chrono::steady_clock::now() + kCycleWait;
    while (!it->second.slot->ring.Empty() && impl_->Usable() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (impl_->Usable()) impl_->WaitCycles(2);
    impl_->Release(impl_->outputSlots, it->second);
    impl_->openOutputs.erase(it);
}

Status JackMidiBackend::Send(int device, std::span<const uint8_t> bytes) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return {kMidiInvalidHandle, "not open"};
    if (impl_->gone.load()) return {kMidiNoDriver, "the JACK server has gone"};
    if (!it->second.slot->ring.Write(bytes)) return {kMidiNotReady, "the output is full"};
    return {};
}

Status JackMidiBackend::OpenInput(int device, uint32_t handle, MidiInputQueue& queue) {
    if (!impl_->Usable()) return {kMidiNoDriver, "no JACK server"};
    if (device < 0 || device >= impl_->inputs.Count()) return {kMidiBadDeviceId, "no such input"};
    if (impl_->openInputs.count(device) != 0) return {kMidiAllocated, "already open"};
    const int index = FreeIndex(impl_->inputSlots);
    if (index < 0) return {kMidiNoMemory, "too many open ports"};
    auto slot = std::make_unique<InputSlot>();
    slot->queue = &queue;
    slot->handle = handle;
    slot->lane = device;
    if (Status result = impl_->RegisterPort(true, device, slot->port); !result.ok()) {
        return result;
    }
    impl_->inputSlots[static_cast<size_t>(index)].store(slot.get());
    impl_->openInputs[device] = {std::move(slot), index};
    return {};
}

Status JackMidiBackend::CloseInput(int device) {
    const auto it = impl_->openInputs.find(device);
    if (it == impl_->openInputs.end()) return {kMidiInvalidHandle, "not open"};
    impl_->Release(impl_->inputSlots, it->second);
    impl_->openInputs.erase(it);
    return {};
}

}  // namespace elq
