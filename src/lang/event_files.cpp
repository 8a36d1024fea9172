// Whole chains and the outside world: LOADFILE, SAVEFILE, CLEARCHAIN and SENDEVENT.
#include "chains/smf_writer.h"
#include "lang/event_instructions.h"
#include "lang/event_types.h"
#include "lang/file_walk.h"
#include "lang/midi_file_loading.h"
#include "lang/run_error.h"
#include "lang/words.h"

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

}  // namespace

void ExecLoadFile(RunContext& ctx, const Instruction&) {
    const std::string path = FilePathOfVariables(ctx.vars);
    const int chain = ctx.store.CurrentChain();
    CheckLoadableChain(chain);
    const bool loaded = LoadMidiFileIntoChain(ctx, chain, path);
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
    ctx.store.SetCurrentChain(chain);
    const SmfWriteResult result =
        WriteMidiFile(ctx.store, chain, path, ctx.host, &ctx.run.Overwrite);
    if (result.status == SmfWriteStatus::kWritten) {
        ctx.store.Header(chain).Changed = false;
    } else if (result.status == SmfWriteStatus::kFailed) {
        ctx.host.ShowMessage(result.message, "");
    }
}

void ExecClearChain(RunContext& ctx, const Instruction&) {
    ChainStore& store = ctx.store;
    const int32_t chain = ctx.vars.Number(kSlotChain);
    // Emptying a chain that held events changes it: the exit offers to save it.
    const bool held = chain >= kFirstUserChain && chain <= kLastUserChain &&
                      ChainStore::IsEventPointer(store.First(chain));
    store.ClearChain(chain);
    if (held) store.Header(chain).Changed = true;
}

void ExecSendEvent(RunContext& ctx, const Instruction&) {
    VariableTable& vars = ctx.vars;
    MidiSender& midi = ctx.host.Midi();
    midi.SetCurrentOutPort(vars.Number(kSlotMidiOut) - 1);
    const int32_t type = vars.Number(kSlotType);
    if ((type >= kTypeNoteOn && type <= kTypeMidiClock) ||
        (type >= kTypeMidiContinue && type <= kTypeActiveSensing)) {
        // The values are not range-checked: the packed arithmetic decides what goes out.
        const int64_t status = StatusFromType(type, vars.Number(kSlotChannel), 0);
        const int64_t packed = status + 256 * int64_t{vars.Number(kSlotDatabyte1)} +
                               65536 * int64_t{vars.Number(kSlotDatabyte2)};
        midi.SendShort(static_cast<uint32_t>(packed));
    } else if (type == kTypeSysEx) {
        midi.SendHexText(vars.String(kSlotText));
    }
}

}  // namespace elq::lang
