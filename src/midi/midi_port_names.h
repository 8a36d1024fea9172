// The names of the ports this program opens under its one client, the same under JACK and the
// ALSA sequencer: its own "Elqworks In" and "Elqworks Out", which other programs connect to,
// and "In n" or "Out n" for the connection to the system's device shown as port n.
#pragma once

#include <string>

namespace elq {

inline constexpr const char* kOwnInputName = "Elqworks In";
inline constexpr const char* kOwnOutputName = "Elqworks Out";

// The port of ours that reaches device (counted from 0; port n counts from 1), such as "Out 3"
// for output device 2. Others should not mistake it for our own port.
inline std::string ConnectionPortName(bool input, int device) {
    return std::string(input ? "In " : "Out ") + std::to_string(device + 1);
}

}  // namespace elq
