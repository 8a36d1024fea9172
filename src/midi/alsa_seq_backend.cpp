/*
 * Implements MidiBackend over one ALSA sequencer client. Impl::Open opens a duplex, nonblocking
 * client, subscribes a hidden port to the system announce port, makes an encoder and a decoder,
 * and starts the reader thread; the constructor then fills the input and output DeviceTables
 * through Rescan. Our own port is first in each list given to Update, so the first Rescan gives it
 * device 0. Opening a device makes a port of ours, connected to the system port when the device is
 * not 0. For inputs, opening also publishes an InputSlot in an atomic array that the reader
 * searches for each event. The reader pushes short messages and joined SysEx into each slot's
 * MidiInputQueue and calls notice after batches that changed ports. The phase counter lets
 * CloseInput wait out a running batch before a slot is freed.
 */
#include "midi/alsa_seq_backend.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "midi/alsa_seq_events.h"
#include "midi/device_table.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_queue.h"
#include "midi/midi_port_names.h"

namespace elq {

namespace {

constexpr const char* kClientName = "Elqworks";
constexpr const char* kSequencerDevice = "/dev/snd/seq";
// When all slots are taken, OpenInput fails with kMidiNoMemory.
constexpr int kSlotCount = 64;  // inputs open at once
// The buffer size given to snd_midi_event_new for both the encoder and the decoder.
constexpr size_t kEncoderBytes = 16;

// Everything the reader needs to route an event that reached one of our input ports: the queue to
// push into, and the handle and lane to push with.
struct InputSlot {
    int port = -1;  // our sequencer port
    MidiInputQueue* queue = nullptr;
    uint32_t handle = 0;
    // OpenInput sets this to the device index.
    int lane = 0;
    // The input thread's alone: the SysEx being joined from its pieces.
    mutable SeqSysExJoiner sysex{MidiInputQueue::kLaneSysExBytes};
};

struct SystemPort {
    std::string name;
    snd_seq_addr_t address{};
};

// Microseconds on the monotonic clock, used to time-stamp input; for example, 5 s and 250000 ns
// give 5000250.
int64_t MonotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The kinds of announcement that can add, remove or rename an entry in the port lists.
bool IsPortChange(const snd_seq_event_t& event) {
    switch (event.type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
            return true;
        default:
            return false;
    }
}

}  // namespace

struct AlsaSeqBackend::Impl {
    snd_seq_t* seq = nullptr;
    int clientId = -1;
    int announcePort = -1;
    snd_midi_event_t* encoder = nullptr;
    snd_midi_event_t* decoder = nullptr;  // the input thread's
    int stopFd = -1;
    std::thread reader;
    // The reader increments this before and after each batch, so an odd value means a batch is
    // running; WaitForBatchEnd relies on this.
    std::atomic<uint64_t> phase{0};  // odd while the reader handles a batch
    // The reader reads these without a lock. The owning thread stores a slot when it opens an
    // input and nullptr when it closes one, and owns the objects through openInputs.
    std::array<std::atomic<InputSlot*>, kSlotCount> inputSlots{};

    // Owning thread.
    DeviceTable inputs;
    DeviceTable outputs;
    // Keyed by device: the slot's owner and its index in inputSlots.
    std::map<int, std::pair<std::unique_ptr<InputSlot>, int>> openInputs;  // slot, index
    // Keyed by device: the sequencer port of ours opened for it.
    std::map<int, int> openOutputs;                                        // our port

    // Guards notice between WatchDevices on the owning thread and Notify on the reader, so notice
    // cannot be replaced or cleared while it runs.
    std::mutex noticeMutex;
    std::function<void()> notice;

    bool Open() {
        if (access(kSequencerDevice, F_OK) != 0) return false;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            // Makes sure seq is null whatever snd_seq_open left in it, so Available reports false.
            seq = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq, kClientName);
        clientId = snd_seq_client_id(seq);
        announcePort = snd_seq_create_simple_port(
            seq, "announce", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
            SND_SEQ_PORT_TYPE_APPLICATION);
        // A failed announce port or subscription is not fatal; the client still works but hears no
        // port changes.
        if (announcePort >= 0) {
            snd_seq_connect_from(seq, announcePort, SND_SEQ_CLIENT_SYSTEM,
                                 SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        }
        if (snd_midi_event_new(kEncoderBytes, &encoder) < 0 ||
            snd_midi_event_new(kEncoderBytes, &decoder) < 0) {
            return false;
        }
        // Turns off running status, so every decoded message begins with its own status byte.
        snd_midi_event_no_status(decoder, 1);
        stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (stopFd < 0) return false;
        // The reader starts only after everything it uses exists; any earlier failure returns
        // false with no thread running.
        reader = std::thread([this] { Read(); });
        return true;
    }

    void Close() {
        // The reader is stopped and joined before the decoder and the sequencer it uses are freed.
        if (reader.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(stopFd, &one, sizeof one);
            reader.join();
        }
        if (stopFd >= 0) close(stopFd);
        if (encoder != nullptr) snd_midi_event_free(encoder);
        if (decoder != nullptr) snd_midi_event_free(decoder);
        if (seq != nullptr) snd_seq_close(seq);
        seq = nullptr;
    }

    // The input thread.
    void Read() {
        const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
        std::vector<pollfd> fds(static_cast<size_t>(count) + 1);
        snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(count), POLLIN);
        fds.back() = {stopFd, POLLIN, 0};
        for (;;) {
            if (poll(fds.data(), fds.size(), -1) < 0) continue;
            if ((fds.back().revents & POLLIN) != 0) return;
            // Bracketing TakeEvents with two increments covers every use of a slot pointer, so a
            // closing thread can tell when the reader can no longer hold an old slot.
            phase.fetch_add(1);
            const bool changed = TakeEvents();
            phase.fetch_add(1);
            // Notify runs after the batch has closed, so a slow notice does not keep CloseInput
            // waiting.
            if (changed) Notify();
        }
    }

    // True when an announcement says that a port came or went.
    bool TakeEvents() {
        bool changed = false;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0) {
            if (event == nullptr) continue;
            // Events addressed to the announce port only count as changes; every other event is
            // routed by its destination port.
            if (event->dest.port == announcePort) {
                changed = IsPortChange(*event) || changed;
                continue;
            }
            // A slot that CloseInput has cleared is not found, so events that still arrive for a
            // closing port are dropped.
            const InputSlot* slot = SlotFor(event->dest.port);
            if (slot != nullptr) TakeInput(*slot, *event);
        }
        return changed;
    }

    void TakeInput(const InputSlot& slot, const snd_seq_event_t& event) {
        // A SysEx message may arrive split over several events; the slot's joiner collects the
        // pieces, and only a complete message is pushed.
        if (event.type == SND_SEQ_EVENT_SYSEX) {
            const std::span<const uint8_t> piece(static_cast<const uint8_t*>(event.data.ext.ptr),
                                                 event.data.ext.len);
            switch (slot.sysex.Add(piece)) {
                case SeqSysExJoiner::Step::kWhole:
                    if (slot.queue->PushSysExQuietly(slot.lane, slot.handle, slot.sysex.Message(),
                                                     MonotonicUs())) {
                        slot.queue->WakeAfterPushes();
                    }
                    break;
                case SeqSysExJoiner::Step::kTooLong:
                    // A message longer than the joiner's limit is dropped and counted through
                    // CountLost.
                    slot.queue->CountLost();
                    break;
                case SeqSysExJoiner::Step::kPart:
                    break;
            }
            return;
        }
        uint32_t packed = 0;
        // Events that PackSeqEvent does not turn into a short message are dropped.
        if (PackSeqEvent(decoder, event, packed)) {
            slot.queue->Push(slot.lane, {slot.handle, packed, MonotonicUs()});
        }
    }

    const InputSlot* SlotFor(int port) const {
        // A linear search over all kSlotCount entries, loading each pointer atomically; the first
        // slot whose port matches is returned.
        for (const auto& entry : inputSlots) {
            const InputSlot* slot = entry.load();
            if (slot != nullptr && slot->port == port) return slot;
        }
        return nullptr;
    }

    void Notify() {
        // Because the lock is held while notice runs, WatchDevices waits until a running notice
        // returns.
        std::lock_guard lock(noticeMutex);
        if (notice) notice();
    }

    // Owning thread.
    std::vector<SystemPort> OtherPorts(bool forInput) const {
        std::vector<SystemPort> ports;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // Starting from -1 makes snd_seq_query_next_client return the first client; the port query
        // below starts the same way.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == clientId || id == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq, port) >= 0) {
                if (!ListedSeqPort(snd_seq_port_info_get_capability(port),
                                   snd_seq_port_info_get_type(port), forInput)) {
                    continue;
                }
                const snd_seq_addr_t address = *snd_seq_port_info_get_addr(port);
                ports.push_back(
                    {SeqPortName(snd_seq_client_info_get_name(client),
                                 snd_seq_port_info_get_name(port), address.client, address.port),
                     address});
            }
        }
        return ports;
    }

    static std::vector<std::string> Names(const char* own, const std::vector<SystemPort>& ports) {
        // Our own name goes first, then the system's ports in query order; our port plus two
        // system ports gives three names.
        std::vector<std::string> names{own};
        for (const SystemPort& port : ports)
            names.push_back(port.name);
        return names;
    }

    bool Rescan() {
        if (seq == nullptr) return false;
        const bool inChanged = inputs.Update(Names(kOwnInputName, OtherPorts(true)));
        // The outputs' Update sits on the left of ||, so it runs even when the inputs changed.
        return outputs.Update(Names(kOwnOutputName, OtherPorts(false))) || inChanged;
    }

    // The system's port of that device as it is now: its full name, else its stable name.
    bool Find(bool forInput, const std::string& name, snd_seq_addr_t& address) const {
        // An exact full-name match is taken at once. Otherwise the first port with the same stable
        // name is used, so a device plugged in again is found: "Kbd:Kbd MIDI 1 20:0" finds
        // "Kbd:Kbd MIDI 1 24:0", because both give the stable name "Kbd:Kbd MIDI 1".
        const std::vector<SystemPort> ports = OtherPorts(forInput);
        const SystemPort* found = nullptr;
        for (const SystemPort& port : ports) {
            if (port.name == name) {
                found = &port;
                break;
            }
            if (found == nullptr && StableDeviceName(port.name) == StableDeviceName(name))
                found = &port;
        }
        if (found != nullptr) address = found->address;
        return found != nullptr;
    }

    // Makes our port for device and, for a device of the system, subscribes it. Returns the
    // port, or -1 with the reason in result.
    int MakePort(bool input, int device, Status& result) {
        // For device 0 this makes our own port, which other programs may subscribe to and which is
        // never connected here. For any other device it makes a port only we use, connected to the
        // system port that Find locates.
        const DeviceTable& table = input ? inputs : outputs;
        snd_seq_addr_t address{};
        if (device != 0 && !Find(input, table.Name(device), address)) {
            result = {kMidiNoDevice, "'" + table.Name(device) + "' is not there any more"};
            return -1;
        }
        const unsigned subscribable =
            device == 0 ? (input ? SND_SEQ_PORT_CAP_SUBS_WRITE : SND_SEQ_PORT_CAP_SUBS_READ) : 0;
        const unsigned capability =
            (input ? SND_SEQ_PORT_CAP_WRITE : SND_SEQ_PORT_CAP_READ) | subscribable;
        const std::string name = device == 0 ? (input ? kOwnInputName : kOwnOutputName)
                                             : ConnectionPortName(input, device);
        const int port = snd_seq_create_simple_port(
            seq, name.c_str(), capability,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) {
            result = {kMidiAllocated, snd_strerror(port)};
            return -1;
        }
        if (device == 0) return port;
        const int failed = input ? snd_seq_connect_from(seq, port, address.client, address.port)
                                 : snd_seq_connect_to(seq, port, address.client, address.port);
        if (failed < 0) {
            // If the connection fails, the new port is deleted so that no unused port is left
            // behind.
            snd_seq_delete_simple_port(seq, port);
            result = {kMidiAllocated, snd_strerror(failed)};
            return -1;
        }
        return port;
    }

    // If the reader is in a batch (odd phase), this spins until phase moves on, which means that
    // batch has ended. A batch that starts later cannot see a slot that was already cleared. For
    // example, phase 7 waits until it reads 8.
    void WaitForBatchEnd() {
        const uint64_t seen = phase.load();
        if ((seen & 1) == 0) return;
        while (phase.load() == seen)
            std::this_thread::yield();
    }
};

AlsaSeqBackend::AlsaSeqBackend() : impl_(std::make_unique<Impl>()) {
    // On failure, Close releases what Open made, and seq ends up null, so Available reports false.
    if (impl_->Open()) {
        impl_->Rescan();
    } else {
        impl_->Close();
    }
}

AlsaSeqBackend::~AlsaSeqBackend() {
    // Clearing notice first, under noticeMutex, means no notice runs after this, even though the
    // reader keeps running until Close.
    WatchDevices({});
    impl_->Close();  // the reader stops before the queues it pushes into may go
}

bool AlsaSeqBackend::Available() const {
    return impl_->seq != nullptr;
}

std::vector<std::string> AlsaSeqBackend::InputNames() const {
    return impl_->inputs.Names();
}

std::vector<std::string> AlsaSeqBackend::OutputNames() const {
    return impl_->outputs.Names();
}

DeviceState AlsaSeqBackend::State(Direction direction, int device) const {
    const DeviceTable& table = direction == Direction::In ? impl_->inputs : impl_->outputs;
    // A device outside the table reports absent with generation 0 instead of indexing past the
    // end.
    if (device < 0 || device >= table.Count()) return {false, 0};
    return table.State(device);
}

bool AlsaSeqBackend::RescanDevices() {
    return impl_->Rescan();
}

int AlsaSeqBackend::RememberDevice(Direction direction, const std::string& name) {
    // Entries added here start absent until a Rescan lists the device (see FindOrAdd).
    return (direction == Direction::In ? impl_->inputs : impl_->outputs).FindOrAdd(name);
}

void AlsaSeqBackend::WatchDevices(std::function<void()> notice) {
    std::lock_guard lock(impl_->noticeMutex);
    impl_->notice = std::move(notice);
}

Status AlsaSeqBackend::OpenOutput(int device) {
    if (impl_->seq == nullptr) return {kMidiNoDriver, "no ALSA sequencer"};
    if (device < 0 || device >= impl_->outputs.Count()) return {kMidiBadDeviceId, "no such output"};
    // A device can be open only once at a time; a second open fails.
    if (impl_->openOutputs.count(device) != 0) return {kMidiAllocated, "already open"};
    Status result;
    const int port = impl_->MakePort(false, device, result);
    // The port is recorded only on success; when port < 0, result holds MakePort's reason.
    if (port >= 0) impl_->openOutputs[device] = port;
    return result;
}

void AlsaSeqBackend::CloseOutput(int device) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return;
    // Output still pending is drained before the port goes.
    snd_seq_drain_output(impl_->seq);
    snd_seq_delete_simple_port(impl_->seq, it->second);
    impl_->openOutputs.erase(it);
}

Status AlsaSeqBackend::Send(int device, std::span<const uint8_t> bytes) {
    const auto it = impl_->openOutputs.find(device);
    if (it == impl_->openOutputs.end()) return {kMidiInvalidHandle, "not open"};
    snd_seq_event_t event;
    // For SysEx the event points into bytes, which stay alive through the direct output call
    // below.
    if (!EncodeSeqEvent(impl_->encoder, bytes, event)) return {kMidiError, "not a MIDI message"};
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(it->second));
    // The event goes to every subscriber of our port, directly and without a sequencer queue.
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    const int sent = snd_seq_event_output_direct(impl_->seq, &event);
    // With the nonblocking client, a full output buffer gives -EAGAIN, which is reported as not
    // ready.
    if (sent == -EAGAIN) return {kMidiNotReady, "the sequencer is full"};
    if (sent < 0) return {kMidiError, snd_strerror(sent)};
    return {};
}

Status AlsaSeqBackend::OpenInput(int device, uint32_t handle, MidiInputQueue& queue) {
    if (impl_->seq == nullptr) return {kMidiNoDriver, "no ALSA sequencer"};
    if (device < 0 || device >= impl_->inputs.Count()) return {kMidiBadDeviceId, "no such input"};
    if (impl_->openInputs.count(device) != 0) return {kMidiAllocated, "already open"};
    int index = -1;
    // Takes the first free entry of inputSlots.
    for (int i = 0; i < kSlotCount && index < 0; ++i) {
        if (impl_->inputSlots[static_cast<size_t>(i)].load() == nullptr) index = i;
    }
    if (index < 0) return {kMidiNoMemory, "too many open ports"};
    Status result;
    auto slot = std::make_unique<InputSlot>();
    slot->port = impl_->MakePort(true, device, result);
    if (slot->port < 0) return result;
    slot->queue = &queue;
    slot->handle = handle;
    slot->lane = device;
    // The pointer is stored only after every field is set, so the reader never sees a half-filled
    // slot; events can be routed to it from then on.
    impl_->inputSlots[static_cast<size_t>(index)].store(slot.get());
    impl_->openInputs[device] = {std::move(slot), index};
    return {};
}

Status AlsaSeqBackend::CloseInput(int device) {
    const auto it = impl_->openInputs.find(device);
    if (it == impl_->openInputs.end()) return {kMidiInvalidHandle, "not open"};
    const int port = it->second.first->port;
    // The pointer is cleared, and any running batch waited out, before openInputs frees the slot,
    // so the reader never touches a freed slot.
    impl_->inputSlots[static_cast<size_t>(it->second.second)].store(nullptr);
    impl_->WaitForBatchEnd();
    const int failed = snd_seq_delete_simple_port(impl_->seq, port);
    // The slot is freed even when deleting the port fails.
    impl_->openInputs.erase(it);
    if (failed < 0) return {kMidiError, snd_strerror(failed)};
    return {};
}

}  // namespace elq
