// The items of an editor's output port list: the Settings menu caption of every open output
// device, "n: Closed" for the others (a chosen device that failed to open says so), and what
// an editor's Play says when nothing can sound.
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

// Why a chain played now would not be heard, with what to do; empty when the current output
// port is open.
std::string SilenceReason(const OutputPorts& ports);

}  // namespace elq::ui
