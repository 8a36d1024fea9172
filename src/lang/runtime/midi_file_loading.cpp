/*
 * Makes the chain current, then reads the file through ReadMidiFile, so the reader's messages
 * reach the host.
 */
#include "lang/runtime/midi_file_loading.h"

#include "chains/smf_reader.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {

bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& path) {
    ctx.store.SetCurrentChain(chain);
    return ReadMidiFile(ctx.store, chain, path, ctx.host);
}

}  // namespace elq::lang
