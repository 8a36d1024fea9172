// One virtual MIDI input and output, both selected and open, on the system clock: the setting
// of the input-to-answer benchmarks.
#pragma once

#include "base/clock.h"
#include "base/prompts.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"

namespace elq::bench {

struct VirtualPorts {
    VirtualPorts() {
        ports.Inputs().SetSelected(0, true);
        ports.Outputs().SetSelected(0, true);
        ports.ApplyPortSelection();
    }

    SystemClock clock;
    QuietPrompts prompts;
    VirtualMidiBackend backend{clock, {"In"}, {"Out"}};
    MidiPorts ports{backend};
};

}  // namespace elq::bench
