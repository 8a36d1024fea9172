/*
 * Builds an editor's output port list from OutputPorts and words why a chain would be silent.
 * ListOutPorts also moves the current port as a side effect.
 */
#include "ui/main/out_port_listing.h"

#include <algorithm>

#include "midi/output_ports.h"

namespace elq::ui {

OutPortListing ListOutPorts(OutputPorts& ports) {
    OutPortListing listing;
    // Devices past the table are never opened: they have no place in the list.
    const int count = std::min(ports.DeviceCount(), int{OutputPorts::kTableSize});
    for (int d = 0; d < count; ++d) {
        if (ports.IsOpen(d)) {
            listing.items.push_back(ports.MenuCaption(d));
        } else if (ports.Selected(d)) {
            listing.items.push_back(ports.MenuCaption(d) + " (did not open)");
        } else {
            listing.items.push_back(std::to_string(d + 1) + ": Closed");
        }
    }
    // A current port that is not selected moves to the first selected one. A negative
    // FirstSelectedOutPort, meaning none is selected, becomes port 0.
    if (!ports.Selected(ports.CurrentOutPort()))
        ports.SetCurrentOutPort(std::max(ports.FirstSelectedOutPort(), 0));
    // selected stays -1 with no devices, even though CurrentOutPort may just have been set to 0.
    if (count > 0) listing.selected = ports.CurrentOutPort();
    return listing;
}

std::string SilenceReason(const OutputPorts& ports) {
    constexpr const char* kChoose = " Choose an output in the main window's Settings > MIDI Out.";
    if (ports.DeviceCount() == 0)
        return std::string(
            "Nothing can sound: there is no MIDI output. Start a synthesizer or "
            "connect a device, then choose it in the main window's Settings > "
            "MIDI Out.");
    const int port = ports.CurrentOutPort();
    if (ports.IsOpen(port)) return {};
    // A current port that was chosen but is closed failed to open; any other closed port was never
    // chosen.
    if (ports.Selected(port))
        return "Nothing can sound: " + ports.DeviceName(port) +
               " did not open (see the MIDI ERROR message)." + kChoose;
    return std::string("Nothing can sound: no MIDI output is open.") + kChoose;
}

}  // namespace elq::ui
