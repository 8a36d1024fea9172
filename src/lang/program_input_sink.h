// Hands MIDI input to a running program: its MIDI In section and, for clocks after a MIDI
// Start, its MIDI Clocks section. Outside standby the program takes nothing. The command line
// and the window's engine both deliver through it.
#pragma once

#include <string>
#include <string_view>

#include "lang/interpreter.h"
#include "lang/standby.h"
#include "midi/midi_input_sink.h"

namespace elq::lang {

class ProgramInputSink : public MidiInputSink {
  public:
    explicit ProgramInputSink(Interpreter& interpreter) : interpreter_(interpreter) {}
    void MidiMessage(int port, int status, int data1, int data2) override {
        OnMidiInput(interpreter_.Context(), port, status, data1, data2);
    }
    void SysExMessage(int port, std::string_view bytes) override {
        OnMidiSysEx(interpreter_.Context(), port, bytes);
    }
    void InputLost(const std::string& notice) override {
        interpreter_.GetConsole().AppendLine(notice);
    }

  private:
    Interpreter& interpreter_;
};

}  // namespace elq::lang
