// The event cursor: copying the record at Pointer into the event variables, and SETEVENT,
// SETNEXTEVENT and SETPREVIOUSEVENT.
#include <algorithm>

#include "chains/meta_values.h"
#include "chains/musical_time.h"
#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_instructions.h"
#include "lang/runtime/event_types.h"

namespace elq::lang {

namespace {

// Saturates instead of wrapping, so 3000000000 becomes 2147483647 and a derived bar or length
// never turns negative.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Defaults the event variables a record may leave unset, so no field of the previously loaded
// event carries over.
void ResetEventVariables(VariableTable& vars) {
    vars.Number(kSlotTrack) = 1;
    vars.Number(kSlotTicks) = 0;
    vars.Number(kSlotMeasure) = 1;
    vars.Number(kSlotBeatInMeasure) = 1;
    vars.Number(kSlotTickInBeat) = 0;
    vars.Number(kSlotChannel) = 1;
    vars.Number(kSlotType) = kTypeNone;
    vars.Number(kSlotMetaType) = 0;
    vars.Number(kSlotDatabyte1) = 0;
    vars.Number(kSlotDatabyte2) = 0;
    vars.String(kSlotText).clear();
    vars.Number(kSlotNoteLength) = 0;
    vars.Number(kSlotNotePointer) = 0;
    vars.Number(kSlotMicroseconds) = 0;
    vars.Number(kSlotMilliseconds) = 0;
}

// The fields that depend on the event's Status.
void LoadStatusFields(RunContext& ctx, const ChainEvent& event) {
    VariableTable& vars = ctx.vars;
    const int32_t status = event.Status;
    // A SysEx fills only Type and Text; the data bytes stay 0.
    if (status == kStatusSysEx) {
        vars.Number(kSlotType) = kTypeSysEx;
        vars.String(kSlotText) = event.Text;
        return;
    }
    vars.Number(kSlotDatabyte1) = event.Data1;
    vars.Number(kSlotDatabyte2) = event.Data2;
    // Statuses below 128 are meta events: the status itself is the meta type, and only a tempo
    // also fills Microseconds.
    if (status < 128) {
        vars.Number(kSlotType) = kTypeOther;
        vars.Number(kSlotMetaType) = status;
        vars.String(kSlotText) = event.Text;
        if (status == kMetaTempo) vars.Number(kSlotMicroseconds) = TempoMicroseconds(event);
        return;
    }
    vars.Number(kSlotType) = TypeFromStatus(status);
    // Channel is 1-based: status 147 gives 147 % 16 + 1 = 4.
    vars.Number(kSlotChannel) = status % 16 + 1;
    // Only note-offs (128 to 143) and note-ons (144 to 159) go on to set NotePointer.
    if (status > 159) return;
    vars.Number(kSlotNotePointer) = event.Partner;
    // A note-on without a partner has no length.
    if (status >= 144 && ctx.store.IsValidPointer(event.Partner) &&
        ChainStore::IsEventPointer(event.Partner)) {
        // Partner ticks minus own ticks: a note-on at 480 whose note-off is at 960 has length 480.
        vars.Number(kSlotNoteLength) =
            ClampToInt32(int64_t{ctx.store.Event(event.Partner).Ticks} - event.Ticks);
    }
}

// Moves Pointer to p, which must be a record of the pool, and loads it.
void MoveCursor(RunContext& ctx, Pointer p) {
    // The check comes before the write, so a bad target raises a run error and leaves the cursor
    // where it was.
    if (!ctx.store.IsValidPointer(p)) throw PointerOutsidePool(p);
    ctx.vars.Number(kSlotPointer) = p;
    LoadEventVariables(ctx);
}

Pointer CursorRecord(RunContext& ctx) {
    const Pointer p = ctx.vars.Number(kSlotPointer);
    if (!ctx.store.IsValidPointer(p)) throw PointerOutsidePool(p);
    return p;
}

}  // namespace

void LoadEventVariables(RunContext& ctx) {
    VariableTable& vars = ctx.vars;
    ChainStore& store = ctx.store;
    if (vars.Number(kSlotPointer) == 0) vars.Number(kSlotPointer) = 1;
    const Pointer p = CursorRecord(ctx);
    const ChainEvent& event = store.Event(p);
    const int chain = event.Chain;
    vars.Number(kSlotChain) = chain;
    // Following the cursor means later chain instructions act on this record's chain.
    store.SetCurrentChain(chain);
    vars.Number(kSlotFileType) = store.Header(chain).FileType;
    vars.Number(kSlotDivision) = store.Header(chain).Division;
    ResetEventVariables(vars);
    // A chain head stops here: it yields chain, file type and division, with every other event
    // variable at its default.
    if (!ChainStore::IsEventPointer(p)) return;
    vars.Number(kSlotTrack) = event.Track;
    vars.Number(kSlotTicks) = event.Ticks;
    // Each part is clamped because a large tick count could give values beyond int32.
    const BarPos bar = BarPosition(store, chain, event.Ticks);
    vars.Number(kSlotMeasure) = ClampToInt32(bar.measure);
    vars.Number(kSlotBeatInMeasure) = ClampToInt32(bar.beat);
    vars.Number(kSlotTickInBeat) = ClampToInt32(bar.tick);
    // The tempo-map lookup is made only when the program names Milliseconds and the chain is a
    // data chain.
    if (ctx.program.NamesMilliseconds && ChainStore::IsDataChain(chain)) {
        vars.Number(kSlotMilliseconds) =
            ClampToInt32(ctx.run.Tempos.Of(store, chain).TicksToMilliseconds(event.Ticks));
    }
    LoadStatusFields(ctx, event);
}

void ExecSetEvent(RunContext& ctx, const Instruction& ins) {
    const int32_t n = ctx.vars[OperandValueSlot(ctx.vars, ins, 1)].NumberValue;
    // A number of 0 or below, or one above PoolTop, is ignored rather than raising an error, and
    // the cursor stays put.
    if (n > 0 && n <= ctx.store.PoolTop()) MoveCursor(ctx, n);
}

void ExecSetNextEvent(RunContext& ctx, const Instruction&) {
    // MoveCursor raises a run error if the Next link leads outside the pool.
    MoveCursor(ctx, ctx.store.Event(CursorRecord(ctx)).Next);
}

void ExecSetPreviousEvent(RunContext& ctx, const Instruction&) {
    MoveCursor(ctx, ctx.store.Event(CursorRecord(ctx)).Prev);
}

}  // namespace elq::lang
