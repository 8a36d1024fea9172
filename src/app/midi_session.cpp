#include "app/midi_session.h"

namespace elq::app {

MidiSession::MidiSession(MidiApi api, Prompts& prompts)
    : backend_(api), ports_(backend_, prompts), clock_(ports_.InputQueue()) {}

MidiSession::~MidiSession() {
    ports_.CloseAllPorts();
}

std::string MidiSession::Open(const MidiOptions& options) {
    return OpenNamedPorts(ports_, options);
}

}  // namespace elq::app
