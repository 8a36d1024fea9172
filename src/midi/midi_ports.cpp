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
    int delivered = 0;
    MidiInputMessage message;
    while (queue_.TryPop(message)) {
        inputs_.MessageEvent(message.handle, message.packed, sink);
        ++delivered;
    }
    return delivered;
}

}  // namespace elq
