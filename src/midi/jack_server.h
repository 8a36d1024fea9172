// Whether a JACK server runs, asked without starting one. Both the MIDI ports and the built-in
// synthesizer's sound need to know before they reach for JACK.
#pragma once

namespace elq {

// Asked quietly: the JACK library's complaints when no server runs are not printed.
bool JackServerRuns();

}  // namespace elq
