#include "midi/rtmidi_backend.h"

#include <rtmidi/RtMidi.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "midi/alsa_port_watch.h"
#include "midi/device_table.h"
#include "midi/jack_port_watch.h"
#include "midi/jack_server.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_queue.h"
#include "midi/short_message.h"

namespace elq {

namespace {

constexpr const char* kClientName = "Elqworks";
constexpr const char* kAlsaSequencerDevice = "/dev/snd/seq";

// Our code for an RtMidi failure. opening tells a failure to reach the device (someone else
// holds it) from one to reach the MIDI system at all.
int CodeFor(RtMidiError::Type type, bool opening) {
    switch (type) {
        case RtMidiError::NO_DEVICES_FOUND:
        case RtMidiError::INVALID_DEVICE:
        case RtMidiError::INVALID_PARAMETER:
            return kMidiNoDevice;
        case RtMidiError::MEMORY_ERROR:
            return kMidiNoMemory;
        case RtMidiError::DRIVER_ERROR:
            return opening ? kMidiAllocated : kMidiNoDriver;
        case RtMidiError::INVALID_USE:
            return kMidiAllocated;
        default:
            return kMidiError;
    }
}

// What RtMidi reported for one of its objects. Once it is the object's error callback, RtMidi
// reports through it and never throws or prints. Input objects may report on their own thread.
class ErrorRecord {
  public:
    static void Callback(RtMidiError::Type type, const std::string& text, void* self) {
        static_cast<ErrorRecord*>(self)->Record(type, text);
    }

    // The first failure since the last call (warnings count when countWarnings is set).
    MidiResult Take(bool opening, bool countWarnings = false) {
        std::lock_guard lock(mutex_);
        MidiResult result;
        if (failed_ || (countWarnings && warned_)) result = {CodeFor(type_, opening), text_};
        failed_ = warned_ = false;
        return result;
    }

  private:
    void Record(RtMidiError::Type type, const std::string& text) {
        std::lock_guard lock(mutex_);
        const bool warning = type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING;
        if (failed_ || (warning && warned_)) return;
        (warning ? warned_ : failed_) = true;
        type_ = type;
        text_ = text;
    }

    std::mutex mutex_;
    bool failed_ = false;
    bool warned_ = false;
    RtMidiError::Type type_ = RtMidiError::UNSPECIFIED;
    std::string text_;
};

RtMidi::Api ToRtApi(MidiApi api) {
    return api == MidiApi::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

std::vector<std::string> PortNames(RtMidi& rt) {
    std::vector<std::string> names;
    const unsigned count = rt.getPortCount();
    for (unsigned port = 0; port < count; ++port)
        names.push_back(rt.getPortName(port));
    return names;
}

// The port's number in the system's list as it is now, or -1 when it has gone. A port whose
// client:port numbers changed (plugged in again) is the same device.
int FindPort(RtMidi& rt, const std::string& name) {
    const std::vector<std::string> names = PortNames(rt);
    const std::string stable = StableDeviceName(name);
    int found = -1;
    for (size_t port = 0; port < names.size(); ++port) {
        if (names[port] == name) return static_cast<int>(port);
        if (found < 0 && StableDeviceName(names[port]) == stable) found = static_cast<int>(port);
    }
    return found;
}

// A port of one of our own clients ("Elqworks:Out 3 129:0" under ALSA, "Elqworks-01:In 2"
// under JACK): the ports we open show up in the system's lists.
bool IsOwnPort(const std::string& name) {
    const std::string client = name.substr(0, name.find(':'));
    if (client == kClientName) return true;
    const std::string prefix = std::string(kClientName) + "-";
    return client.starts_with(prefix) && client.size() > prefix.size() &&
           client.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

struct OutputDevice {
    ErrorRecord errors;
    std::unique_ptr<RtMidiOut> rt;
};

struct InputDevice {
    ErrorRecord errors;
    std::unique_ptr<RtMidiIn> rt;
    uint32_t handle = 0;
    int lane = 0;
    MidiInputQueue* queue = nullptr;
};

// RtMidi's input thread (JACK's real-time process thread under JACK): queue the message and
// nothing else. The queue's Push neither allocates nor locks.
void OnInput(double /*deltaSeconds*/, std::vector<unsigned char>* message, void* user) {
    if (message == nullptr || message->empty() || message->size() > 3) return;
    const auto& bytes = *message;
    auto* device = static_cast<InputDevice*>(user);
    device->queue->Push(device->lane,
                        {device->handle, PackShort(bytes[0], bytes.size() > 1 ? bytes[1] : 0,
                                                   bytes.size() > 2 ? bytes[2] : 0)});
}

// Makes an RtMidi object that reports into errors; nothing when the MIDI system is missing.
template <class RtType>
std::unique_ptr<RtType> MakeRtMidi(MidiApi api, ErrorRecord& errors) {
    try {
        auto rt = std::make_unique<RtType>(ToRtApi(api), kClientName);
        rt->setErrorCallback(&ErrorRecord::Callback, &errors);
        return rt;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

// Opens our own port (device 0) or connects to the system's port of that name through a
// port named kind and the device's menu number ("Out 3"), which others should not mistake for
// our own. The result says why not.
template <class RtType>
MidiResult OpenPort(RtType& rt, ErrorRecord& errors, int device, const std::string& name,
                    const char* ownName, const char* kind) {
    if (device == 0) {
        rt.openVirtualPort(ownName);
    } else {
        const int port = FindPort(rt, name);
        if (port < 0) return {kMidiNoDevice, "'" + name + "' is not there any more"};
        rt.openPort(static_cast<unsigned>(port),
                    std::string(kind) + " " + std::to_string(device + 1));
    }
    MidiResult result = errors.Take(true);
    if (result.ok() && !rt.isPortOpen() && device != 0) result = {kMidiError, "not opened"};
    return result;
}

}  // namespace

std::optional<MidiApi> ParseMidiApi(const std::string& name) {
    if (name == "alsa") return MidiApi::Alsa;
    if (name == "jack") return MidiApi::Jack;
    return std::nullopt;
}

std::string RtMidiVersion() {
    return RtMidi::getVersion();
}

// Both lists of the system as they are now, read through objects kept for that.
struct Listing {
    ErrorRecord inErrors;
    ErrorRecord outErrors;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
};

struct RtMidiBackend::Impl {
    MidiApi api = MidiApi::Alsa;
    bool available = false;
    Listing listing;
    DeviceTable inputs;
    DeviceTable outputs;
    std::map<std::string, uint64_t> jackInstances;  // port name: JACK's number for it
    std::map<int, std::unique_ptr<OutputDevice>> openOutputs;
    std::map<int, std::unique_ptr<InputDevice>> openInputs;
    std::unique_ptr<AlsaPortWatch> alsaWatch;
    std::unique_ptr<JackPortWatch> jackWatch;

    // A reachable system lists our own port first, then its own ports.
    void ListDevices() {
        // Without a MIDI system its libraries and RtMidi would only complain at length.
        if (api == MidiApi::Alsa && access(kAlsaSequencerDevice, F_OK) != 0) return;
        if (api == MidiApi::Jack && !JackServerRuns()) return;
        listing.in = MakeRtMidi<RtMidiIn>(api, listing.inErrors);
        listing.out = MakeRtMidi<RtMidiOut>(api, listing.outErrors);
        if (!listing.in || !listing.out) return;
        const std::vector<std::string> in = PortNames(*listing.in);
        const std::vector<std::string> out = PortNames(*listing.out);
        // JACK only warns when its server is not running.
        if (!listing.inErrors.Take(false, true).ok() || !listing.outErrors.Take(false, true).ok()) {
            return;
        }
        available = true;
        Update(inputs, kOwnInputName, in);
        Update(outputs, kOwnOutputName, out);
    }

    bool Rescan() {
        if (!available) return false;
        const std::vector<std::string> in = PortNames(*listing.in);
        const std::vector<std::string> out = PortNames(*listing.out);
        listing.inErrors.Take(false, true);
        listing.outErrors.Take(false, true);
        const bool inChanged = Update(inputs, kOwnInputName, in);
        return Update(outputs, kOwnOutputName, out) || inChanged;
    }

    // Ports we opened ourselves are left out unless they were there before us (another
    // instance of this program).
    bool Update(DeviceTable& table, const char* ownName, const std::vector<std::string>& system) {
        std::vector<std::string> names{ownName};
        for (const std::string& name : system) {
            if (!IsOwnPort(name) || table.Find(name) >= 0) names.push_back(name);
        }
        bool changed = table.Update(names);
        if (jackWatch) changed = RenewJackPorts(table) || changed;
        return changed;
    }

    // A JACK port that left and came back between two rescans has the same name; JACK's
    // number for it tells.
    bool RenewJackPorts(DeviceTable& table) {
        bool changed = false;
        for (int device = 1; device < table.Count(); ++device) {
            if (!table.State(device).present) continue;
            const uint64_t instance = jackWatch->Instance(table.Name(device));
            uint64_t& known = jackInstances[table.Name(device)];
            if (known != 0 && instance != 0 && known != instance) {
                table.Renew(device);
                changed = true;
            }
            if (instance != 0) known = instance;
        }
        return changed;
    }
};

RtMidiBackend::RtMidiBackend(MidiApi api) : impl_(std::make_unique<Impl>()) {
    impl_->api = api;
    impl_->ListDevices();
}

RtMidiBackend::~RtMidiBackend() {
    impl_->alsaWatch.reset();
    impl_->jackWatch.reset();
    // Inputs stop their threads before the queues they push into may go.
    impl_->openInputs.clear();
    impl_->openOutputs.clear();
}

bool RtMidiBackend::Available() const {
    return impl_->available;
}
std::vector<std::string> RtMidiBackend::InputNames() const {
    return impl_->inputs.Names();
}
std::vector<std::string> RtMidiBackend::OutputNames() const {
    return impl_->outputs.Names();
}

DeviceState RtMidiBackend::State(Direction direction, int device) const {
    const DeviceTable& table = direction == Direction::In ? impl_->inputs : impl_->outputs;
    if (device < 0 || device >= table.Count()) return {false, 0};
    return table.State(device);
}

bool RtMidiBackend::RescanDevices() {
    return impl_->Rescan();
}

int RtMidiBackend::RememberDevice(Direction direction, const std::string& name) {
    return (direction == Direction::In ? impl_->inputs : impl_->outputs).FindOrAdd(name);
}

void RtMidiBackend::WatchDevices(std::function<void()> notice) {
    impl_->alsaWatch.reset();
    impl_->jackWatch.reset();
    if (!notice || !impl_->available) return;
    if (impl_->api == MidiApi::Alsa) {
        impl_->alsaWatch = std::make_unique<AlsaPortWatch>(std::move(notice));
    } else {
        impl_->jackWatch = std::make_unique<JackPortWatch>(std::move(notice));
        impl_->Rescan();  // JACK's numbers for the ports present now
    }
}

MidiResult RtMidiBackend::OpenOutput(int device) {
    if (!impl_->available) return {kMidiNoDriver, "no MIDI system"};
    if (device < 0 || device >= impl_->outputs.Count()) {
        return {kMidiBadDeviceId, "no such output"};
    }
    if (impl_->openOutputs.count(device) != 0) return {kMidiAllocated, "already open"};
    auto entry = std::make_unique<OutputDevice>();
    entry->rt = MakeRtMidi<RtMidiOut>(impl_->api, entry->errors);
    if (!entry->rt) return {kMidiNoDriver, "no MIDI system"};
    MidiResult result = OpenPort(*entry->rt, entry->errors, device, impl_->outputs.Name(device),
                                 kOwnOutputName, "Out");
    if (result.ok()) impl_->openOutputs[device] = std::move(entry);
    return result;
}

void RtMidiBackend::CloseOutput(int device) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return;
    // The MIDI system sends from a buffer of its own (JACK once per period); closing at once
    // would drop what was just sent, such as the silence at the end of playback.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    impl_->openOutputs.erase(it);
}

MidiResult RtMidiBackend::Send(int device, std::span<const uint8_t> bytes) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return {kMidiInvalidHandle, "not open"};
    OutputDevice& output = *it->second;
    output.rt->sendMessage(bytes.data(), bytes.size());
    return output.errors.Take(false, true);
}

MidiResult RtMidiBackend::OpenInput(int device, uint32_t handle, MidiInputQueue& queue) {
    if (!impl_->available) return {kMidiNoDriver, "no MIDI system"};
    if (device < 0 || device >= impl_->inputs.Count()) {
        return {kMidiBadDeviceId, "no such input"};
    }
    if (impl_->openInputs.count(device) != 0) return {kMidiAllocated, "already open"};
    auto entry = std::make_unique<InputDevice>();
    entry->handle = handle;
    entry->lane = device;
    entry->queue = &queue;
    entry->rt = MakeRtMidi<RtMidiIn>(impl_->api, entry->errors);
    if (!entry->rt) return {kMidiNoDriver, "no MIDI system"};
    // Clocks, Start and Stop and active sensing are wanted; system exclusive input is not.
    entry->rt->ignoreTypes(true, false, false);
    entry->rt->setCallback(&OnInput, entry.get());
    MidiResult result = OpenPort(*entry->rt, entry->errors, device, impl_->inputs.Name(device),
                                 kOwnInputName, "In");
    if (result.ok()) impl_->openInputs[device] = std::move(entry);
    return result;
}

MidiResult RtMidiBackend::CloseInput(int device) {
    const auto it = impl_->openInputs.find(device);
    if (it == impl_->openInputs.end()) return {kMidiInvalidHandle, "not open"};
    it->second->rt->closePort();
    MidiResult result = it->second->errors.Take(false);
    impl_->openInputs.erase(it);
    return result;
}

}  // namespace elq
