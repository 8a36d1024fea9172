// The MIDI options shared by the commands (--midi-api, -i PORT, -o PORT) and opening the
// ports they name.
#pragma once

#include <string>
#include <vector>

#include "base/prompts.h"
#include "base/status.h"
#include "midi/system_midi_backend.h"

namespace elq {
class Clock;
class MidiPorts;
}  // namespace elq

namespace elq::app {

struct MidiOptions {
    std::string api;                   // "alsa", "jack", or empty for the default
    std::vector<std::string> inputs;   // PORT texts of -i, in order
    std::vector<std::string> outputs;  // PORT texts of -o, in order
    std::string soundFont;             // --soundfont for the built-in synthesizer, or empty
    int waitSeconds = 0;               // --wait: how long to wait for a named port to appear
};

// The API named by --midi-api, else by the environment variable ELQWORKS_MIDI_API, else ALSA.
// Fails on a name other than alsa or jack.
Status ChooseMidiApi(const std::string& given, MidiApi& api);

// The device that text names among the menu captions' names: its number as the menus count
// (from 1), or a part of its name (letter case aside) that no other device's name contains.
// Fails when there is none or more than one.
Result<int> FindDevice(const std::vector<std::string>& names, const std::string& text);

// Selects the devices that options name and opens them, showing the MIDI errors of opening
// through prompts. Fails when a named port is not found.
// A port named by a part of its name that no device has yet is waited for, up to
// options.waitSeconds, rescanning whenever clock's sleep ends (it may end early on a notice of
// changed devices). Once selected, a port follows its device through unplugging and plugging.
Status OpenNamedPorts(MidiPorts& ports, const MidiOptions& options, Clock& clock, Prompts& prompts);

}  // namespace elq::app
