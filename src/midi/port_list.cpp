/*
 * Keeps a snapshot of one direction's device names and states from the backend. Reload refills
 * both vectors so that the same index refers to the same device in each.
 */
#include "midi/port_list.h"

namespace elq {

PortList::PortList(MidiBackend& backend, MidiBackend::Direction direction)
    : backend_(backend), direction_(direction) {
    Reload();
}

void PortList::Reload() {
    names_ =
        direction_ == MidiBackend::Direction::In ? backend_.InputNames() : backend_.OutputNames();
    states_.clear();
    for (int device = 0; device < Count(); ++device)
        states_.push_back(backend_.State(direction_, device));
}

DeviceState PortList::StateOf(int device) const {
    // Out-of-range devices read as absent, with generation 0.
    if (device < 0 || device >= Count()) return {false, 0};
    return states_[static_cast<size_t>(device)];
}

std::string PortList::MenuCaption(int device) const {
    // Device 0 named X gives "1: X". Name is not range-checked.
    std::string caption = std::to_string(device + 1) + ": " + Name(device);
    if (!Present(device)) caption += " (absent)";
    return caption;
}

int PortList::Remember(const std::string& name) {
    const int device = backend_.RememberDevice(direction_, name);
    // The backend may have added the name as an absent device, so the copy is read again.
    Reload();
    return device;
}

}  // namespace elq
