/*
 * Lists the MIDI input and output port names of the chosen API (ALSA by default), each list
 * numbered from 1 as -i and -o take them. The output names come from a SynthMidiBackend wrapped
 * around the system backend, so they include whatever that wrapper adds. When the backend is not
 * available, a warning is printed and the lists are still written, with exit status 0.
 */
#include <ostream>

#include "app/commands.h"
#include "app/midi_setup.h"
#include "midi/synth_midi_backend.h"
#include "midi/system_midi_backend.h"

namespace elq::app {

namespace {

void PrintList(const char* title, const std::vector<std::string>& names, std::ostream& out) {
    out << title << ":\n";
    // Numbers are device+1, so the first port prints as 1, matching the 1-based numbers the
    // commands accept.
    for (size_t device = 0; device < names.size(); ++device) {
        out << device + 1 << ": " << names[device] << "\n";
    }
}

void PrintPortsUsage(std::ostream& out) {
    out << "Usage: elqworks ports [--midi-api alsa|jack]\n"
           "Lists the MIDI input and output ports, numbered as -i and -o take them.\n";
}

}  // namespace

int CmdPorts(const Args& args, std::ostream& out, std::ostream& err) {
    std::string apiName;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-h" || args[i] == "--help") {
            PrintPortsUsage(out);
            return 0;
        }
        // Only --midi-api followed by a value is accepted; when it is repeated, the last value
        // wins.
        if (args[i] != "--midi-api" || i + 1 >= args.size()) {
            return UsageError("ports: unexpected argument '" + args[i] + "'", err);
        }
        apiName = args[++i];
    }
    MidiApi api = MidiApi::Alsa;
    if (Status error = ChooseMidiApi(apiName, api); !error.ok()) {
        return UsageError(error.message(), err);
    }
    SystemMidiBackend backend(api);
    // Only a warning: the lists below are still printed and the exit status stays 0.
    if (!backend.Available()) {
        err << "elqworks: no " << (api == MidiApi::Jack ? "JACK server" : "ALSA sequencer")
            << " found\n";
    }
    PrintList("MIDI In", backend.InputNames(), out);
    // Default SynthSettings, so only the names are needed here.
    const SynthMidiBackend withSynth(backend, SynthSettings{});
    PrintList("MIDI Out", withSynth.OutputNames(), out);
    return 0;
}

}  // namespace elq::app
