/*
 * Builds the output-port menu, one caption per device, with a closed device shown by its one-based
 * number and "Closed". A closed current port moves to the first open one, or to 0 when none is
 * open; selected is set only when devices exist.
 */
#include "ui/pianoroll/out_port_listing.h"

#include "midi/output_ports.h"

namespace elq::pianoroll {

OutPortListing ListOutPorts(OutputPorts& ports) {
    OutPortListing listing;
    for (int d = 0; d < ports.DeviceCount(); ++d) {
        listing.items.push_back(ports.Selected(d) ? ports.MenuCaption(d)
                                                  : std::to_string(d + 1) + ": Closed");
    }
    if (!ports.Selected(ports.CurrentOutPort())) {
        int first = 0;
        while (first < ports.DeviceCount() && !ports.Selected(first))
            ++first;
        ports.SetCurrentOutPort(first < ports.DeviceCount() ? first : 0);
    }
    if (ports.DeviceCount() > 0) listing.selected = ports.CurrentOutPort();
    return listing;
}

}  // namespace elq::pianoroll
