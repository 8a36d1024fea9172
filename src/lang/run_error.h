// A run-time error of a running program: it ends the section that raised it (and, in an event
// section, the whole run) without a message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace elq::lang {

class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The error of an instruction that would give an event a time no MIDI file can hold.
inline RunError TicksOutOfRange(int64_t ticks) {
    return RunError("Ticks " + std::to_string(ticks) + " is outside 0 to 2147483647");
}

}  // namespace elq::lang
