// Whole chains and the outside world: LOADFILE, SAVEFILE, CLEARCHAIN and SENDEVENT.
#include "base/safe_file.h"
#include "chains/smf_writer.h"
#include "lang/compiler/words.h"
#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_instructions.h"
#include "lang/runtime/event_types.h"
#include "lang/runtime/file_walk.h"
#include "lang/runtime/midi_files.h"
#include "midi/short_message.h"

namespace elq::lang {

namespace {

// FolderName trimmed followed by FileName trimmed.
std::string FilePathOfVariables(VariableTable& vars) {
    return Trim(vars.String(kSlotFolderName)) + Trim(vars.String(kSlotFileName));
}

// A chain a whole-chain instruction may fill: not the queue, not the free list.
void CheckLoadableChain(int chain) {
    if (chain < 1 || chain >= kPendingChain) throw ChainCannotTakeEvents(chain);
}

// The changes INSERTEVENT, UPDATEEVENT and DELETEEVENT queued for chain that no UPDATECHAINS
// has applied yet.
int QueuedChanges(const ChainStore& store, int chain) {
    int count = 0;
    for (Pointer q = store.First(kPendingChain); ChainStore::IsEventPointer(q);
         q = store.Event(q).Next) {
        if (store.Event(q).Chain == chain) ++count;
    }
    return count;
}

// A save without the changes the program queued looks finished but is not: it says so.
void WarnOfQueuedChanges(RunContext& ctx, int chain) {
    const int count = QueuedChanges(ctx.store, chain);
    if (count == 0) return;
    const std::string where = " to chain " + std::to_string(chain);
    ctx.console.AppendLine(count == 1 ? "1 queued change" + where +
                                            " is not applied yet (UPDATECHAINS applies it)"
                                      : std::to_string(count) + " queued changes" + where +
                                            " are not applied yet (UPDATECHAINS applies them)");
}

}  // namespace

void ExecLoadFile(RunContext& ctx, const Instruction&) {
    const std::string path = FilePathOfVariables(ctx.vars);
    const int chain = ctx.store.CurrentChain();
    CheckLoadableChain(chain);
    const bool loaded = LoadMidiFileIntoChain(ctx, chain, path, LoadAsker::kLoadFile);
    ctx.run.CurrentFilePath = loaded ? path : std::string();
    const PathParts parts = SplitPath(ctx.run.CurrentFilePath);
    ctx.vars.String(kSlotFileName) = parts.fileName;
    ctx.vars.String(kSlotFolderName) = parts.folderName;
    ctx.vars.Number(kSlotDivision) = ctx.store.Header(chain).Division;
}

void ExecSaveFile(RunContext& ctx, const Instruction&) {
    const std::string path = FilePathOfVariables(ctx.vars);
    const int32_t chain = ctx.vars.Number(kSlotChain);
    CheckLoadableChain(chain);
    WarnOfQueuedChanges(ctx, chain);
    ctx.store.SetCurrentChain(chain);
    // An output folder that does not exist yet is made, as a batch run into a new folder needs.
    const std::string target = MidiFilePath(path);
    Status folders;
    if (!target.empty()) folders = CreateFoldersFor(target);
    const SmfWriteResult result =
        folders.ok()
            ? SaveMidiFile(ctx.store, chain, path, ctx.host, &ctx.run.Overwrite)
            : SmfWriteResult{CodedStatus(SmfWriteStatus::kFailed, folders.message()), target};
    if (result.status.ok()) {
        ctx.store.Header(chain).Changed = false;
    } else if (result.Code() == SmfWriteStatus::kFailed) {
        ctx.run.SaveFailed = true;
        ctx.console.AppendLine(result.status.message());
        ctx.host.ShowMessage(result.status.message(), "");
    }
}

void ExecClearChain(RunContext& ctx, const Instruction&) {
    ChainStore& store = ctx.store;
    const int32_t chain = ctx.vars.Number(kSlotChain);
    // Emptying a chain that held events changes it: the exit offers to save it.
    const bool held = chain >= kFirstUserChain && chain <= kLastUserChain &&
                      ChainStore::IsEventPointer(store.First(chain));
    store.ClearChain(chain);
    ctx.run.Tempos.Forget(chain);
    if (held) store.Header(chain).Changed = true;
}

void ExecSendEvent(RunContext& ctx, const Instruction&) {
    VariableTable& vars = ctx.vars;
    MidiSender& midi = ctx.host.Midi();
    midi.SetCurrentOutPort(vars.Number(kSlotMidiOut) - 1);
    const int32_t type = vars.Number(kSlotType);
    if ((type >= kTypeNoteOn && type <= kTypeMidiClock) ||
        (type >= kTypeMidiContinue && type <= kTypeActiveSensing)) {
        // Data bytes are clamped to 0..127 as the file writer does; the status the type and
        // channel make goes out as it is.
        const int64_t status = StatusFromType(type, vars.Number(kSlotChannel), 0);
        midi.SendShort(ClampedShort(static_cast<int>(status & 0xFF), vars.Number(kSlotDatabyte1),
                                    vars.Number(kSlotDatabyte2)));
    } else if (type == kTypeSysEx) {
        midi.SendHexText(vars.String(kSlotText));
    }
}

}  // namespace elq::lang
