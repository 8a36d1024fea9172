/*
 * Wraps the chain store's MIDI file reader and writer with prompts to the user. ReadMidiFile only
 * shows the reader's message. LoadMidiFileIntoChain, which serves a running program, also sets
 * PartialLoad, marks LoadFailed, forgets the chain's cached tempo map and writes a console line.
 * SaveMidiFile gives WriteMidiFile a callback that asks before an existing file is replaced.
 */
#include "lang/runtime/midi_files.h"

#include "base/prompts.h"
#include "chains/smf_reader.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {
namespace {

// With no memory every call asks. With memory only the first call asks, and later calls reuse the
// stored answer, so after a cancel every later file is skipped.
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

// The console's line for a load that did not read the whole file: the reader's sentence, which
// names the file, or the file's name before it.
std::string LoadFailureLine(const SmfReadResult& result, const std::string& path) {
    // An empty path gets a fixed sentence instead of an empty file name.
    if (path.empty()) return "LOADFILE: no file to load (FolderName and FileName are empty).";
    const std::string& message = result.status.message();
    // Avoids naming the file twice when the reader's message already contains the path.
    if (message.find(path) != std::string::npos) return message;
    return path + ": " + message;
}

}  // namespace

bool ReadMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts) {
    const SmfReadResult result = LoadMidiFile(store, chain, path);
    if (result.ShowsMessage()) prompts.ShowMessage(result.status.message(), "");
    return result.loaded;
}

bool LoadMidiFileIntoChain(RunContext& ctx, int chain, const std::string& path, LoadAsker asker) {
    ctx.store.SetCurrentChain(chain);
    const SmfReadResult result = LoadMidiFile(ctx.store, chain, path);
    // The chain's contents were replaced, so its cached tempo map may be stale.
    ctx.run.Tempos.Forget(chain);
    const SmfReadStatus code = result.Code();
    // PartialLoad is 1 only when something loaded but the reader did not report a full read.
    ctx.vars.Number(kSlotPartialLoad) = result.loaded && code != SmfReadStatus::kRead ? 1 : 0;
    if (code == SmfReadStatus::kRead) return result.loaded;
    // A walk passes over files that are not MIDI files silently: no LoadFailed and no console
    // line.
    if (asker == LoadAsker::kWalk && code == SmfReadStatus::kNotMidiFile) return false;
    ctx.run.LoadFailed = true;
    ctx.console.AppendLine(LoadFailureLine(result, path));
    if (result.ShowsMessage()) ctx.host.ShowMessage(result.status.message(), "");
    return result.loaded;
}

SmfWriteResult SaveMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts,
                            OverwriteMemory* memory) {
    // The writer passes the target path to this callback and replaces the file only when it
    // returns true.
    return WriteMidiFile(store, chain, path, [&](const std::string& target) {
        return ConfirmOverwrite(target, prompts, memory);
    });
}

}  // namespace elq::lang
