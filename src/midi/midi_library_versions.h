// The versions of the MIDI system libraries this program runs with, for the About box.
#pragma once

#include <string>

namespace elq {

// "ALSA library 1.2.14, JACK 1.9.22": the libraries loaded now, not those of the build.
std::string MidiLibraryVersions();

}  // namespace elq
