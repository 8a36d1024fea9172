#include "midi/midi_ports.h"

namespace elq {

MidiPorts::MidiPorts(MidiBackend& backend, Prompts& prompts)
    : inputs_(backend, prompts, queue_), outputs_(backend, prompts) {}

// The backend may still hold inputs that push into the queue; they must stop first.
MidiPorts::~MidiPorts() {
    CloseAllPorts();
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
    int delivered = 0;
    MidiInputMessage message;
    while (queue_.TryPop(message)) {
        inputs_.MessageEvent(message.handle, message.packed, sink);
        ++delivered;
    }
    return delivered;
}

std::string MidiPorts::TakeLostInputReport() {
    const uint64_t lost = queue_.TakeDroppedCount();
    if (lost == 0) return {};
    return "MIDI input: " + std::to_string(lost) + (lost == 1 ? " message" : " messages") +
           " lost, the input queue was full";
}

}  // namespace elq
