/*
 * Builds the ALSA or JACK backend once at construction, records whether its system was reachable,
 * and keeps it for the forwarding methods; any MidiApi other than Jack gives ALSA.
 */
#include "midi/system_midi_backend.h"

#include "midi/alsa_seq_backend.h"
#include "midi/jack_midi_backend.h"

namespace elq {

std::optional<MidiApi> ParseMidiApi(const std::string& name) {
    if (name == "alsa") return MidiApi::Alsa;
    if (name == "jack") return MidiApi::Jack;
    return std::nullopt;
}

SystemMidiBackend::SystemMidiBackend(MidiApi api) {
    if (api == MidiApi::Jack) {
        auto jack = std::make_unique<JackMidiBackend>();
        // Read before the pointer moves into system_.
        available_ = jack->Available();
        system_ = std::move(jack);
    } else {
        auto alsa = std::make_unique<AlsaSeqBackend>();
        available_ = alsa->Available();
        system_ = std::move(alsa);
    }
}

SystemMidiBackend::~SystemMidiBackend() = default;

}  // namespace elq
