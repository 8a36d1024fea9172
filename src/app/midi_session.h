// The MIDI side of a command: the backend the options choose with the built-in synthesizer
// among its outputs, the port tables with the ports they name opened, and a clock whose waits
// wake for MIDI input.
#pragma once

#include <memory>
#include <string>

#include "app/midi_setup.h"
#include "base/prompts.h"
#include "midi/input_waking_clock.h"
#include "midi/midi_ports.h"
#include "midi/synth_midi_backend.h"
#include "midi/system_midi_backend.h"

namespace elq::app {

class MidiSession {
  public:
    // Reaches the MIDI system of api and lists its devices; messages go to prompts. The
    // synthesizer plays soundFont (empty: the usual choice) once it is opened.
    MidiSession(MidiApi api, Prompts& prompts, const std::string& soundFont = {});
    ~MidiSession();

    // Selects and opens the ports options names; MIDI errors have been shown through the
    // prompts. Fails for ports that cannot be found.
    Status Open(const MidiOptions& options);

    MidiPorts& Ports() { return ports_; }
    // The built-in synthesizer's output device.
    int SynthDevice() const { return synth_backend_.SynthDevice(); }
    // Sleeps end early when MIDI input arrives.
    Clock& WakingClock() { return clock_; }

  private:
    SystemMidiBackend backend_;
    SynthMidiBackend synth_backend_;
    MidiPorts ports_;
    Prompts& prompts_;
    InputWakingClock clock_;
};

}  // namespace elq::app
