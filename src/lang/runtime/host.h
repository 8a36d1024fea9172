// Everything the language asks of its surroundings. The window implements it with Qt, the
// command line with the terminal, tests with FakeHost. Messages and questions (the MIDI file
// reader's messages, SAVEFILE's overwrite question) go through the Prompts base; console text
// reaches the host through the ConsoleObserver base.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/prompts.h"
#include "lang/runtime/console.h"
#include "midi/midi_sender.h"

namespace elq::lang {

class Host : public Prompts, public ConsoleObserver {
  public:
    // Lets the user interface handle what is pending: Stop, Silence, typing into the console,
    // MIDI input, keys and control actions (which may run event sections, nested inside this
    // call). The interpreter calls it often while Main runs, but may skip calls when less than
    // about a millisecond has passed; the wait loops of INPUT and STARTSTANDBY call it after
    // every 1 ms sleep.
    virtual void ProcessEvents() = 0;

    // The millisecond clock and the sleep of the wait loops; also seeds RANDOM.
    virtual Clock& GetClock() = 0;

    // The selected folders in the user's order (paths, with or without a final "/").
    virtual std::vector<std::string> SelectedFolders() = 0;

    // The value on-screen control n (1..5) shows, and showing a new value on it.
    virtual int32_t ControlValue(int control) = 0;
    virtual void ShowControlValue(int control, int32_t value) = 0;

    // INPUT starts waiting (the console should take the keyboard) and ends (focus goes back,
    // to the Silence button in the window). While INPUT waits, the host types the user's reply
    // into the console ending in CR LF and then calls Interpreter::EnterPressed().
    virtual void InputStarted() {}
    virtual void InputEnded() {}

    // The MIDI outputs: SENDEVENT, MidiOut and Silence.
    virtual MidiSender& Midi() = 0;

    // ConsoleObserver: the console's text changed. Default: nothing.
    void ConsoleAppended(std::string_view /*text*/) override {}
    void ConsoleCleared() override {}
};

}  // namespace elq::lang
