// The items of an editor's output port list: the Settings menu caption of every selected
// output device and "n: Closed" for the others.
#pragma once

#include <string>
#include <vector>

namespace elq {
class OutputPorts;
}

namespace elq::ui {

struct OutPortListing {
    std::vector<std::string> items;
    int selected = -1;  // -1 when the system has no output device
};

// Also moves CurrentOutPort to the first selected device when the current one is not
// selected (to 0 when none is).
OutPortListing ListOutPorts(OutputPorts& ports);

}  // namespace elq::ui
