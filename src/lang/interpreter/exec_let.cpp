// Executing LET and the effects of writing system variables.
#include <algorithm>
#include <cstdint>
#include <string>

#include "chains/meta_values.h"
#include "chains/musical_time.h"
#include "lang/compiler/words.h"
#include "lang/interpreter/exec_routines.h"
#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_types.h"

namespace elq::lang {

namespace {

// The chain Chain names, for a time conversion.
int ChainOfVariable(RunContext& ctx) {
    // Each time conversion below gets its chain here, so an invalid Chain stops updates of Ticks,
    // the bar position and Milliseconds alike.
    const int32_t chain = ctx.vars.Number(kSlotChain);
    if (!ChainStore::IsDataChain(chain)) {
        throw RunError("Chain " + std::to_string(chain) + " has no musical time (chains 1 to 98)");
    }
    return chain;
}

void EndFolderWithSlash(VariableTable& vars) {
    // The trimmed name is tested; when it is non-empty and does not end in '/', the folder becomes
    // the trimmed name followed by '/'.
    std::string& folder = vars.String(kSlotFolderName);
    const std::string trimmed = Trim(folder);
    if (!trimmed.empty() && !trimmed.ends_with('/')) folder = trimmed + "/";
}

// The header of chain Chain.
ChainHeader& HeaderOfVariable(RunContext& ctx) {
    // Accepts 1 to kFreeChain, a wider range than the data-chain test used by the time
    // conversions.
    const int32_t chain = ctx.vars.Number(kSlotChain);
    if (chain < 1 || chain > kFreeChain) {
        throw RunError("Chain " + std::to_string(chain) + " is not a chain number (1 to 99)");
    }
    return ctx.store.Header(chain);
}

void LoadChainHeader(RunContext& ctx) {
    // Writes both slots directly rather than through LET, so StoreFileType and StoreDivision do
    // not run and merely selecting a chain never marks its header Changed.
    const ChainHeader& header = HeaderOfVariable(ctx);
    ctx.vars.Number(kSlotFileType) = header.FileType;
    ctx.vars.Number(kSlotDivision) = header.Division;
}

// LET FileType and LET Division set the format and the division chain Chain is saved with; the
// events keep their ticks.
void StoreFileType(RunContext& ctx) {
    // Only 0 and 1 pass; Changed is set only when the value differs, so writing the same FileType
    // again leaves the chain unmarked.
    const int32_t type = ctx.vars.Number(kSlotFileType);
    if (type != 0 && type != 1) {
        throw RunError("FileType " + std::to_string(type) + " is no MIDI file format (0 or 1)");
    }
    ChainHeader& header = HeaderOfVariable(ctx);
    if (header.FileType != type) header.Changed = true;
    header.FileType = static_cast<int16_t>(type);
}

void StoreDivision(RunContext& ctx) {
    constexpr int32_t kMaxDivision = 32767;
    const int32_t division = ctx.vars.Number(kSlotDivision);
    if (division < 1 || division > kMaxDivision) {
        throw RunError("Division " + std::to_string(division) + " is outside 1 to 32767");
    }
    ChainHeader& header = HeaderOfVariable(ctx);
    if (header.Division != division) header.Changed = true;
    header.Division = division;
    // The chain's cached tempo map is forgotten, so later conversions for this chain do not reuse
    // a map built with the old division.
    ctx.run.Tempos.Forget(ctx.vars.Number(kSlotChain));
}

// Milliseconds follows Ticks in the programs that use it.
void TicksToMilliseconds(RunContext& ctx) {
    // Programs that never name Milliseconds skip the tempo map entirely; a result above 2147483647
    // is clamped rather than reported.
    if (!ctx.program.NamesMilliseconds) return;
    const TempoMap& map = ctx.run.Tempos.Of(ctx.store, ChainOfVariable(ctx));
    const int64_t ms = map.TicksToMilliseconds(ctx.vars.Number(kSlotTicks));
    ctx.vars.Number(kSlotMilliseconds) = static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
}

void TicksToBarPosition(RunContext& ctx) {
    // Refreshes Measure, BeatInMeasure and TickInBeat from the Ticks just written, then
    // Milliseconds.
    const BarPos pos = BarPosition(ctx.store, ChainOfVariable(ctx), ctx.vars.Number(kSlotTicks));
    ctx.vars.Number(kSlotMeasure) = static_cast<int32_t>(pos.measure);
    ctx.vars.Number(kSlotBeatInMeasure) = static_cast<int32_t>(pos.beat);
    ctx.vars.Number(kSlotTickInBeat) = static_cast<int32_t>(pos.tick);
    TicksToMilliseconds(ctx);
}

void BarPositionToTicks(RunContext& ctx) {
    // The three bar variables are joined as measure:beat:tick text, e.g. 3, 2 and 0 give '3:2:0',
    // so writing any one of them recomputes Ticks from all three.
    const std::string text = std::to_string(ctx.vars.Number(kSlotMeasure)) + ":" +
                             std::to_string(ctx.vars.Number(kSlotBeatInMeasure)) + ":" +
                             std::to_string(ctx.vars.Number(kSlotTickInBeat));
    ctx.vars.Number(kSlotTicks) = BarTextToTicks(ctx.store, ChainOfVariable(ctx), text);
    TicksToMilliseconds(ctx);
}

// LET Milliseconds: the event goes to the tick of that time in chain Chain.
void MillisecondsToTicks(RunContext& ctx) {
    // Negative times are refused before the map is fetched; a result beyond 32 bits throws
    // TicksOutOfRange, leaving Ticks and the bar variables unchanged.
    const int32_t ms = ctx.vars.Number(kSlotMilliseconds);
    if (ms < 0) throw RunError("Milliseconds " + std::to_string(ms) + " is below 0");
    const TempoMap& map = ctx.run.Tempos.Of(ctx.store, ChainOfVariable(ctx));
    const int64_t ticks = map.MillisecondsToTicks(ms);
    if (ticks > INT32_MAX) throw TicksOutOfRange(ticks);
    ctx.vars.Number(kSlotTicks) = static_cast<int32_t>(ticks);
    // Milliseconds is not recomputed from the new Ticks, so the value the program wrote stays as
    // it was written.
    const BarPos pos = BarPosition(ctx.store, ChainOfVariable(ctx), ticks);
    ctx.vars.Number(kSlotMeasure) = static_cast<int32_t>(pos.measure);
    ctx.vars.Number(kSlotBeatInMeasure) = static_cast<int32_t>(pos.beat);
    ctx.vars.Number(kSlotTickInBeat) = static_cast<int32_t>(pos.tick);
}

// Only a meta event of tempo type links the three tempo variables.
bool HoldsTempo(const VariableTable& vars) {
    return vars[kSlotType].NumberValue == kTypeOther &&
           vars[kSlotMetaType].NumberValue == kMetaTempo;
}

// A tempo event's Microseconds, Databyte1 and Text always tell the same tempo; for other
// events Microseconds is a number like any other.
void TempoFromMicroseconds(RunContext& ctx) {
    if (!HoldsTempo(ctx.vars)) return;
    const int32_t micros = ctx.vars.Number(kSlotMicroseconds);
    if (micros < 1 || micros > kMaxTempoMicroseconds) {
        throw RunError("Microseconds " + std::to_string(micros) + " is outside 1 to " +
                       std::to_string(kMaxTempoMicroseconds));
    }
    ctx.vars.Number(kSlotDatabyte1) = TempoOfMicroseconds(micros);
    ctx.vars.String(kSlotText) = TempoHexText(micros);
}

void TempoFromDatabyte1(RunContext& ctx) {
    if (!HoldsTempo(ctx.vars)) return;
    // Microseconds takes the converted value as it is, while Text is rewritten only when that
    // value is above 0.
    const int32_t micros = MicrosecondsOfTempo(ctx.vars.Number(kSlotDatabyte1));
    ctx.vars.Number(kSlotMicroseconds) = micros;
    if (micros > 0) ctx.vars.String(kSlotText) = TempoHexText(micros);
}

}  // namespace

void ExecLet(RunContext& ctx, const Instruction& ins) {
    int32_t t = 0;
    // FunctionCode 0 is a plain copy: the target's own type decides whether the text or the number
    // of operand 2 is copied, and the source's other field is ignored.
    if (ins.FunctionCode == 0) {
        t = OperandValueSlot(ctx.vars, ins, 1);
        Variable& target = ctx.vars[t];
        const Variable& source = ctx.vars[OperandValueSlot(ctx.vars, ins, 2)];
        if (target.Type == VarType::kString) {
            target.StringValue = source.StringValue;
        } else {
            target.NumberValue = source.NumberValue;
        }
    } else {
        t = ExecFunction(ctx, ins);
    }
    // Only slots up to kSystemVariableCount can set off effects, and EffectOf narrows these
    // further.
    if (t <= kSystemVariableCount) ApplyAssignmentEffects(ctx, t);
}

namespace {

// What writing a system variable sets off; one table for ApplyAssignmentEffects and for the
// shortcuts that must leave such slots to it.
enum class AssignmentEffect {
    // kNone covers every slot that EffectOf does not list, including system slots whose writes
    // need nothing more.
    kNone,
    kFolderSlash,
    kChainHeader,
    kFileType,
    kDivision,
    kBarFromTicks,
    kTicksFromBar,
    kTicksFromMilliseconds,
    kTempoFromMicroseconds,
    kTempoFromDatabyte1,
    kControl
};

// The control values occupy kControlCount slots from kSlotControlValue on, so any slot in that run
// maps to kControl.
AssignmentEffect EffectOf(int32_t slot) {
    switch (slot) {
        case kSlotFolderName:
            return AssignmentEffect::kFolderSlash;
        case kSlotChain:
            return AssignmentEffect::kChainHeader;
        case kSlotFileType:
            return AssignmentEffect::kFileType;
        case kSlotDivision:
            return AssignmentEffect::kDivision;
        case kSlotTicks:
            return AssignmentEffect::kBarFromTicks;
        case kSlotMeasure:
        case kSlotBeatInMeasure:
        case kSlotTickInBeat:
            return AssignmentEffect::kTicksFromBar;
        case kSlotMilliseconds:
            return AssignmentEffect::kTicksFromMilliseconds;
        case kSlotMicroseconds:
            return AssignmentEffect::kTempoFromMicroseconds;
        case kSlotDatabyte1:
            return AssignmentEffect::kTempoFromDatabyte1;
        default:
            if (slot >= kSlotControlValue && slot < kSlotControlValue + kControlCount) {
                return AssignmentEffect::kControl;
            }
            return AssignmentEffect::kNone;
    }
}

}  // namespace

bool HasAssignmentEffects(int32_t slot) {
    return EffectOf(slot) != AssignmentEffect::kNone;
}

void ApplyAssignmentEffects(RunContext& ctx, int32_t slot) {
    // The slot must already hold its new value, since each effect reads it back from ctx.vars.
    switch (EffectOf(slot)) {
        case AssignmentEffect::kNone:
            break;
        case AssignmentEffect::kFolderSlash:
            EndFolderWithSlash(ctx.vars);
            break;
        case AssignmentEffect::kChainHeader:
            LoadChainHeader(ctx);
            break;
        case AssignmentEffect::kFileType:
            StoreFileType(ctx);
            break;
        case AssignmentEffect::kDivision:
            StoreDivision(ctx);
            break;
        case AssignmentEffect::kBarFromTicks:
            TicksToBarPosition(ctx);
            break;
        case AssignmentEffect::kTicksFromBar:
            BarPositionToTicks(ctx);
            break;
        case AssignmentEffect::kTicksFromMilliseconds:
            MillisecondsToTicks(ctx);
            break;
        case AssignmentEffect::kTempoFromMicroseconds:
            TempoFromMicroseconds(ctx);
            break;
        case AssignmentEffect::kTempoFromDatabyte1:
            TempoFromDatabyte1(ctx);
            break;
        case AssignmentEffect::kControl:
            // The host numbers controls from 1, so the first control slot, kSlotControlValue
            // itself, is shown as control 1.
            ctx.host.ShowControlValue(slot - kSlotControlValue + 1, ctx.vars.Number(slot));
            break;
    }
}

}  // namespace elq::lang
