// Whether a JACK server runs, asked without starting one. Both the MIDI ports and the built-in
// synthesizer's sound need to know before they reach for JACK.
#pragma once

#include <jack/types.h>

namespace elq {

// Asked quietly: the JACK library's complaints when no server runs are not printed.
bool JackServerRuns();

// A client of the running server named name (or the unique variant the server makes of it),
// opened without starting a server and without the library's complaints when none runs;
// nullptr when there is none. Later JACK errors go to standard error.
jack_client_t* OpenJackClientQuietly(const char* name);

}  // namespace elq
