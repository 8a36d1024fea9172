#include "lang/midi_file_loading.h"

#include "lang/run_context.h"

namespace elq::lang {

// The MIDI file reader is not wired in yet: no file loads.
bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& /*path*/) {
    ctx.store.SetCurrentChain(chain);
    return false;
}

}  // namespace elq::lang
