#include "midi/midi_ports.h"

#include "midi/midi_backend.h"
#include "midi/midi_input_sink.h"

namespace elq {

MidiPorts::MidiPorts(MidiBackend& backend, Prompts& prompts)
    : backend_(backend), inputs_(backend, prompts, queue_), outputs_(backend, prompts) {
    backend_.WatchDevices([this] { DevicesChanged(); });
}

// The backend may still hold inputs that push into the queue, and a watch that wakes it;
// both must stop first.
MidiPorts::~MidiPorts() {
    backend_.WatchDevices({});
    CloseAllPorts();
}

// The backend's thread: a flag and a wake, as for input; the owning thread does the rest.
void MidiPorts::DevicesChanged() {
    devices_changed_.store(true);
    queue_.WakeConsumer();
    std::lock_guard lock(listener_mutex_);
    if (listener_) listener_();
}

void MidiPorts::SetDeviceListener(std::function<void()> listener) {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
}

bool MidiPorts::FollowDevices() {
    if (!devices_changed_.exchange(false)) return false;
    RescanDevices();
    return true;
}

void MidiPorts::RescanDevices() {
    backend_.RescanDevices();
    inputs_.FollowDevices();
    outputs_.FollowDevices();
}

void MidiPorts::ApplyPortSelection() {
    inputs_.ApplySelection();
    outputs_.ApplySelection();
}

void MidiPorts::CloseAllPorts() {
    inputs_.CloseAll();
    outputs_.CloseAll();
}

int MidiPorts::DeliverPendingInput(MidiInputSink& sink) {
    // The outer call took the arrival; a nested one goes on with what is left.
    if (delivering_ == 0 && !queue_.TakeArrival()) return 0;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(delivering_);
    // Devices first, so that answers go to an output that is back; input that arrived from a
    // device before it went is still delivered (InputPorts::MessageEvent).
    if (delivering_ == 1) FollowDevices();
    if (std::string notice = lost_notices_.Update(queue_.DroppedTotal(), clock_->NowUs());
        !notice.empty()) {
        sink.InputLost(notice);
    }
    int delivered = 0;
    MidiInputMessage message;
    while (queue_.TryPop(message)) {
        const std::string_view sysex =
            message.sysex_size != 0 ? std::string_view(queue_.LastSysEx()) : std::string_view();
        inputs_.MessageEvent(message.handle, message.packed, sysex, sink);
        ++delivered;
    }
    return delivered;
}

std::string MidiPorts::TakeLostInputReport() {
    return lost_notices_.TakeTotal(queue_.DroppedTotal());
}

}  // namespace elq
