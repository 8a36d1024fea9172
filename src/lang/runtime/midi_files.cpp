#include "lang/runtime/midi_files.h"

#include "base/prompts.h"
#include "chains/smf_reader.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {
namespace {

bool ConfirmOverwrite(const std::string& path, Prompts& prompts, OverwriteMemory* memory) {
    if (memory == nullptr)
        return prompts.AskOkCancel("File " + path + " already exists, overwrite?");
    if (memory->answer == OverwriteAnswer::kNone) {
        const bool ok = prompts.AskOkCancel(
            "File " + path + " already exists, overwrite? (same answer for all files)");
        memory->answer = ok ? OverwriteAnswer::kOverwrite : OverwriteAnswer::kSkip;
    }
    return memory->answer == OverwriteAnswer::kOverwrite;
}

}  // namespace

bool ReadMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts) {
    const SmfReadResult result = LoadMidiFile(store, chain, path);
    if (result.ShowsMessage()) prompts.ShowMessage(result.status.message(), "");
    return result.loaded;
}

bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& path) {
    ctx.store.SetCurrentChain(chain);
    return ReadMidiFile(ctx.store, chain, path, ctx.host);
}

SmfWriteResult SaveMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts,
                            OverwriteMemory* memory) {
    return WriteMidiFile(store, chain, path, [&](const std::string& target) {
        return ConfirmOverwrite(target, prompts, memory);
    });
}

}  // namespace elq::lang
