// Where MIDI input goes once it is on the main thread: the language's MIDI In and MIDI Clocks
// sections. The sink decides whether a program is there to take it (running, in standby, no
// INPUT waiting); messages it does not take are lost.
#pragma once

#include <string>
#include <string_view>

namespace elq {

class MidiInputSink {
  public:
    virtual ~MidiInputSink() = default;
    // port counts from 0; status is 80h..FEh (system reset never arrives).
    virtual void MidiMessage(int port, int status, int data1, int data2) = 0;
    // A whole system exclusive message, F0 to F7.
    virtual void SysExMessage(int /*port*/, std::string_view /*bytes*/) {}
    // A line for the console: input was lost to a full queue (lost_input_notices.h).
    virtual void InputLost(const std::string& /*notice*/) {}
};

}  // namespace elq
