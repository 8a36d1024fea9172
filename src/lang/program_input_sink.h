// Hands MIDI input to a running program: its MIDI In section and, for clocks after a MIDI
// Start, its MIDI Clocks section. Outside standby the program takes nothing.
#pragma once

#include "lang/interpreter.h"
#include "lang/standby.h"
#include "midi/midi_input_sink.h"

namespace elq::app {

class StandbyMidiSink : public MidiInputSink {
  public:
    explicit StandbyMidiSink(lang::Interpreter& interpreter) : interpreter_(interpreter) {}
    void MidiMessage(int port, int status, int data1, int data2) override {
        lang::OnMidiInput(interpreter_.Context(), port, status, data1, data2);
    }
    void InputLost(const std::string& notice) override {
        interpreter_.GetConsole().AppendLine(notice);
    }

  private:
    lang::Interpreter& interpreter_;
};

}  // namespace elq::app
