// A run-time error of a running program: an execute routine throws it with what went wrong
// ("Division by zero"); the interpreter adds where (RunFault), writes it to the console and
// ends the run.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace elq::lang {

class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The error of an instruction whose Pointer (or the record it leads to) is no record.
inline RunError PointerOutsidePool(int32_t pointer) {
    return RunError("Pointer " + std::to_string(pointer) + " is outside the event pool");
}

// The error of an instruction that would put events into a chain that cannot take them.
inline RunError ChainCannotTakeEvents(int chain) {
    return RunError("Chain " + std::to_string(chain) + " cannot take events (chains 1 to 97 can)");
}

// The error of an instruction that would give an event a time no MIDI file can hold.
inline RunError TicksOutOfRange(int64_t ticks) {
    return RunError("Ticks " + std::to_string(ticks) + " is outside 0 to 2147483647");
}

// The error of a note whose note-off (Ticks + NoteLength) would lie past the largest time.
inline RunError NoteEndOutOfRange() {
    return RunError("Note end beyond the largest time (Ticks + NoteLength)");
}

}  // namespace elq::lang
