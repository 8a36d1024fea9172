// Loading a MIDI file into a chain for the language (the file walk and LOADFILE): the reader's
// messages go to the host.
#pragma once

#include <string>

namespace elq::lang {

struct RunContext;

// Loads the file into the chain, which becomes the CurrentChain. True when the chain holds the
// file's events.
bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& path);

}  // namespace elq::lang
