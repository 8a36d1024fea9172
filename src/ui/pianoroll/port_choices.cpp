/*
 * Lists each device as a choice, a closed one by its one-based number and "Closed". When the
 * current port is closed, the first open port becomes current, or port 0 if none is open; selected
 * stays unset without devices.
 */
#include "ui/pianoroll/port_choices.h"

#include "midi/output_ports.h"

namespace elq::pianoroll {

PortChoices ChoosePorts(OutputPorts& ports) {
    PortChoices choices;
    for (int d = 0; d < ports.DeviceCount(); ++d) {
        choices.items.push_back(ports.Selected(d) ? ports.MenuCaption(d)
                                                  : std::to_string(d + 1) + ": Closed");
    }
    if (!ports.Selected(ports.CurrentOutPort())) {
        int first = 0;
        while (first < ports.DeviceCount() && !ports.Selected(first))
            ++first;
        ports.SetCurrentOutPort(first < ports.DeviceCount() ? first : 0);
    }
    if (ports.DeviceCount() > 0) choices.selected = ports.CurrentOutPort();
    return choices;
}

}  // namespace elq::pianoroll
