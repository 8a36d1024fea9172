/*
 * Builds the MIDI stack in member declaration order: the system backend, then the synthesizer
 * backend over it, then the port tables over that, and finally a clock on the ports' input queue.
 * The destructor closes every port and shows any close failures through the prompts.
 */
#include "app/midi_session.h"

#include "midi/midi_errors.h"

namespace elq::app {

namespace {

SynthSettings SettingsFor(const std::string& soundFont) {
    SynthSettings settings;
    settings.soundFont = soundFont;
    return settings;
}

}  // namespace

MidiSession::MidiSession(MidiApi api, Prompts& prompts, const std::string& soundFont)
    : backend_(api),
      synth_backend_(backend_, SettingsFor(soundFont)),
      ports_(synth_backend_),
      prompts_(prompts),
      clock_(ports_.InputQueue()) {}

MidiSession::~MidiSession() {
    ShowFailures(prompts_, ports_.CloseAllPorts(), kMidiErrorTitle);
}

Status MidiSession::Open(const MidiOptions& options) {
    return OpenNamedPorts(ports_, options, clock_, prompts_);
}

}  // namespace elq::app
