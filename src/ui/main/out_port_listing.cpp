#include "ui/main/out_port_listing.h"

#include <algorithm>

#include "midi/output_ports.h"

namespace elq::ui {

OutPortListing ListOutPorts(OutputPorts& ports) {
    OutPortListing listing;
    // Devices past the table are never opened: they have no place in the list.
    const int count = std::min(ports.DeviceCount(), int{OutputPorts::kTableSize});
    for (int d = 0; d < count; ++d) {
        listing.items.push_back(ports.Selected(d) ? ports.MenuCaption(d)
                                                  : std::to_string(d + 1) + ": Closed");
    }
    if (!ports.Selected(ports.CurrentOutPort()))
        ports.SetCurrentOutPort(std::max(ports.FirstSelectedOutPort(), 0));
    if (count > 0) listing.selected = ports.CurrentOutPort();
    return listing;
}

}  // namespace elq::ui
