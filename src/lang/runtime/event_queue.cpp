// The pending-change queue: INSERTEVENT, UPDATEEVENT and DELETEEVENT append records to the
// PendingChain, and UPDATECHAINS applies them in order. The queue lets a program change a
// chain while it walks it.
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "chains/note_changes.h"
#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_instructions.h"
#include "lang/runtime/event_types.h"

namespace elq::lang {

namespace {

// The queued change's target chain must be one the store keeps events in; anything else
// (0, the queue itself, the free list) is an error of the program rather than a place to write.
int TargetChain(const VariableTable& vars) {
    const int32_t chain = vars[kSlotChain].NumberValue;
    if (chain < 1 || chain >= kPendingChain) throw ChainCannotTakeEvents(chain);
    return chain;
}

// Statuses that an event in a chain can have. The store's own markers (heads, free records)
// and numbers beyond a byte would make a record that the store no longer treats as an event.
bool IsStorableStatus(int32_t status) {
    return status == kStatusSysEx || (status >= 0 && status <= 255);
}

void Enqueue(RunContext& ctx, int kind, int chain, const ChainEvent& values, int32_t length) {
    ChainStore& store = ctx.store;
    Pointer q = kNoPointer;
    try {
        q = store.InsertAfter(kPendingChain, store.Last(kPendingChain), values.Ticks, values.Status,
                              values.Data1, values.Data2, values.Text, values.Partner, values.Track,
                              false);
    } catch (const ChainLimitError& full) {
        throw RunError(full.what());
    }
    if (q == kNoPointer) return;
    ChainEvent& record = store.Event(q);
    record.Chain = static_cast<int16_t>(chain);
    record.Scratch = kind;
    record.PendingLength = length;
}

// The new event that the event variables describe, for INSERTEVENT and UPDATEEVENT. False when
// its status cannot be stored.
bool EventFromVariables(const VariableTable& vars, ChainEvent& event) {
    const int32_t type = vars[kSlotType].NumberValue;
    const int32_t metaType = vars[kSlotMetaType].NumberValue;
    const int32_t status = StatusFromType(type, vars[kSlotChannel].NumberValue, metaType);
    if (!IsStorableStatus(status)) return false;
    event.Ticks = vars[kSlotTicks].NumberValue;
    event.Status = static_cast<int16_t>(status);
    event.Data1 = static_cast<int16_t>(vars[kSlotDatabyte1].NumberValue);
    event.Data2 = static_cast<int16_t>(vars[kSlotDatabyte2].NumberValue);
    const std::string& text = vars[kSlotText].StringValue;
    event.Text = KeepsPlainText(type, metaType) ? text : NormalizeHexText(text);
    event.Track = vars[kSlotTrack].NumberValue;
    return true;
}

bool IsNoteOnStatus(int status) {
    return status >= 144 && status <= 159;
}

int32_t NoteLengthFor(const VariableTable& vars, const ChainEvent& event) {
    return IsNoteOnStatus(event.Status) ? vars[kSlotNoteLength].NumberValue : 0;
}

// A time a MIDI file can hold, for the event and for its note-off; the program learns of
// any other at the instruction, not from a damaged file later.
void CheckTimes(const ChainEvent& event, int32_t length) {
    if (event.Ticks < 0) throw TicksOutOfRange(event.Ticks);
    const int64_t end = int64_t{event.Ticks} + std::max(length, 0);
    if (end > INT32_MAX) throw NoteEndOutOfRange();
}

// Applies the queue. The records of the queue are collected first so that no queued change
// can address the queue itself, whatever pointers a program hands it.
class QueueApplier {
  public:
    // The queue is kept as a set of its own, not a mark per record of the pool: a program that
    // applies a short queue after every change pays for the queue, not for the chains.
    explicit QueueApplier(ChainStore& store) : store_(store) {
        for (Pointer q = store.First(kPendingChain); ChainStore::IsEventPointer(q);
             q = store.Event(q).Next) {
            queued_.insert(q);
        }
    }

    void ApplyAll() {
        for (Pointer q = store_.First(kPendingChain); ChainStore::IsEventPointer(q);
             q = store_.Event(q).Next) {
            const ChainEvent change = store_.Event(q);  // a copy: inserts may grow the pool
            switch (change.Scratch) {
                case kPendingInsert:
                    Insert(change, HintPosition(change), change.Data2);
                    break;
                case kPendingUpdate: {
                    Touch(change.Partner);
                    if (UpdateInPlace(change)) {
                        Touch(change.Partner);
                        break;
                    }
                    const int release = ReleaseVelocity(change.Partner, change.Data2);
                    Remove(change.Partner);
                    Insert(change, store_.FindPosition(change.Ticks, change.Chain), release);
                    break;
                }
                case kPendingDelete:
                    Touch(change.Partner);
                    Remove(change.Partner);
                    break;
                default:
                    break;
            }
        }
    }

    // Pairs the notes again where the queue changed them (the whole chain where that cannot be
    // told), in the chains that have a bar grid.
    void PairNotes() {
        for (int chain = kFirstUserChain; chain <= kLastUserChain; ++chain) {
            const auto span = changes_.Chains().find(chain);
            if (span != changes_.Chains().end() && !PairNotesAround(store_, chain, span->second))
                store_.PairNotes(chain);
        }
    }

  private:
    // A chain a program changed is offered for saving at exit, like one changed by hand.
    void MarkChanged(int chain) {
        if (chain >= kFirstUserChain && chain <= kLastUserChain)
            store_.Header(chain).Changed = true;
    }

    // The record after which an insert goes: the program's hint when it lies in the target
    // chain at the right time, otherwise where the time belongs.
    Pointer HintPosition(const ChainEvent& change) {
        const Pointer h = change.Partner;
        if (IsPlaceInChain(h, change.Chain)) {
            const ChainEvent& hint = store_.Event(h);
            const Pointer after = hint.Next;
            const bool fits =
                hint.Ticks <= change.Ticks &&
                (!ChainStore::IsEventPointer(after) || store_.Event(after).Ticks >= change.Ticks);
            if (fits) return h;
        }
        return store_.FindPosition(change.Ticks, change.Chain);
    }

    // The head of chain or one of its events (not a queued record that names chain).
    bool IsPlaceInChain(Pointer p, int chain) const {
        if (p == chain) return true;
        return p > 0 && ChainStore::IsEventPointer(p) && store_.IsValidPointer(p) &&
               store_.Event(p).Chain == chain && !IsQueued(p);
    }

    // An update that leaves an event in its chain at its time (and a note at its length)
    // changes the record where it stands: taking it out and putting it back would move it
    // behind the other events of its time, and a note-on among note-offs of the same key
    // would then pair with another note. A note's note-off takes the new key and channel and
    // keeps its own release velocity. False when the change must move the event.
    bool UpdateInPlace(const ChainEvent& change) {
        const Pointer target = change.Partner;
        if (!store_.IsLiveEvent(target) || IsQueued(target)) return false;
        const ChainEvent& old = store_.Event(target);
        if (old.Chain != change.Chain || old.Ticks != change.Ticks) return false;
        // Time signatures keep their twins and the bar grid through the remove and insert.
        if (old.Status == kMetaTimeSignature || change.Status == kMetaTimeSignature) return false;
        const bool wasNote = store_.IsNoteOn(target);
        const bool isNote = IsNoteOnStatus(change.Status) && change.Data2 > 0;
        if (wasNote != isNote || (!wasNote && IsNoteOnStatus(change.Status))) return false;
        if (isNote && !UpdateNoteInPlace(target, change)) return false;
        ChainEvent& e = store_.Event(target);
        e.Status = change.Status;
        e.Data1 = change.Data1;
        e.Data2 = change.Data2;
        e.Text = change.Text;
        e.Track = change.Track;
        return true;
    }

    bool UpdateNoteInPlace(Pointer on, const ChainEvent& change) {
        const Pointer off = store_.Event(on).Partner;
        if (!store_.IsLiveEvent(off) || IsQueued(off) || !store_.IsNoteOff(off) ||
            store_.Event(off).Partner != on || store_.Event(off).Chain != change.Chain) {
            return false;
        }
        const int64_t length = int64_t{store_.Event(off).Ticks} - change.Ticks;
        if (length != change.PendingLength) return false;
        ChainEvent& offEvent = store_.Event(off);
        offEvent.Status = static_cast<int16_t>(offEvent.Status / 16 * 16 + change.Status % 16);
        offEvent.Data1 = change.Data1;
        // A note-off may lie in another track than its note-on; it follows only a move.
        if (change.Track != store_.Event(on).Track) offEvent.Track = change.Track;
        return true;
    }

    // The release velocity of the note whose note-on is target; otherwise the given one. A
    // note that moves keeps its own.
    int ReleaseVelocity(Pointer target, int otherwise) const {
        if (!store_.IsLiveEvent(target) || IsQueued(target) || !store_.IsNoteOn(target))
            return otherwise;
        const Pointer off = store_.Event(target).Partner;
        if (!store_.IsLiveEvent(off) || IsQueued(off) || !store_.IsNoteOff(off) ||
            store_.Event(off).Partner != target) {
            return otherwise;
        }
        return store_.Event(off).Data2;
    }

    void Remove(Pointer target) {
        if (!store_.IsValidPointer(target) || IsQueued(target)) return;
        if (store_.IsLiveEvent(target)) MarkChanged(store_.Event(target).Chain);
        store_.RemoveEvent(target, true, true);
    }

    // Inserts the event after position; a note-on gets its note-off with release velocity.
    // At one tick a note-off goes before the note-ons of its key, so that notes played legato
    // stay whole.
    void Insert(const ChainEvent& change, Pointer position, int release) {
        const int chain = change.Chain;
        MarkChanged(chain);
        const bool note = IsNoteOnStatus(change.Status) || change.Status / 16 == 8;
        if (note) {
            // A note-on of velocity 0 ends a note, so it goes where a note-off goes.
            const bool ends = change.Status / 16 == 8 || change.Data2 == 0;
            const int placed = ends ? 128 + change.Status % 16 : change.Status;
            position = store_.NotePlace(position, change.Ticks, placed, change.Data1);
        }
        const Pointer on =
            store_.InsertAfter(chain, position, change.Ticks, change.Status, change.Data1,
                               change.Data2, change.Text, kNoPointer, change.Track, true);
        if (!IsNoteOnStatus(change.Status) || change.PendingLength < 0) {
            Touch(on);
            return;
        }
        int32_t offTicks = 0;
        if (__builtin_add_overflow(change.Ticks, change.PendingLength, &offTicks)) {
            throw NoteEndOutOfRange();
        }
        const int offStatus = change.Status - 16;
        Pointer off = kNoPointer;
        try {
            const Pointer offPlace = store_.NotePlace(store_.FindPosition(offTicks, chain),
                                                      offTicks, offStatus, change.Data1, on);
            off = store_.InsertAfter(chain, offPlace, offTicks, offStatus, change.Data1, release,
                                     change.Text, on, change.Track, true);
        } catch (const PoolFullError&) {
            // A note-on without its note-off would break the pairs that playback and saving
            // rely on: the note goes whole or not at all.
            Pointer lone = on;
            store_.RemoveEvent(lone, false, false);
            throw;
        }
        store_.Event(on).Partner = off;
        Touch(on);
    }

    // Notes the queue reached at p: the queue's own records are no notes of a chain.
    void Touch(Pointer p) {
        if (IsQueued(p) || !store_.IsLiveEvent(p)) return;
        changes_.Touch(store_, p);
    }

    // Records of the queue; inserts only take records beyond them or from the free list.
    bool IsQueued(Pointer p) const { return queued_.count(p) != 0; }

    ChainStore& store_;
    std::unordered_set<Pointer> queued_;
    NoteChanges changes_;
};

}  // namespace

void ExecInsertEvent(RunContext& ctx, const Instruction& ins) {
    const int32_t type = ctx.vars[kSlotType].NumberValue;
    const bool storable = (type >= kTypeNoteOn && type <= kTypeChannelAftertouch) ||
                          type == kTypeSysEx || type == kTypeOther;
    ChainEvent event;
    if (!storable || !EventFromVariables(ctx.vars, event)) return;
    event.Partner = ctx.vars[OperandValueSlot(ctx.vars, ins, 1)].NumberValue;
    CheckTimes(event, NoteLengthFor(ctx.vars, event));
    Enqueue(ctx, kPendingInsert, TargetChain(ctx.vars), event, NoteLengthFor(ctx.vars, event));
}

void ExecUpdateEvent(RunContext& ctx, const Instruction&) {
    if (ctx.vars[kSlotType].NumberValue == kTypeNone) return;
    const Pointer p = ctx.vars[kSlotPointer].NumberValue;
    ChainEvent event;
    if (p <= kLastUserChain || !EventFromVariables(ctx.vars, event)) return;
    event.Partner = p;
    CheckTimes(event, NoteLengthFor(ctx.vars, event));
    Enqueue(ctx, kPendingUpdate, TargetChain(ctx.vars), event, NoteLengthFor(ctx.vars, event));
}

void ExecDeleteEvent(RunContext& ctx, const Instruction&) {
    const Pointer p = ctx.vars[kSlotPointer].NumberValue;
    if (p <= kLastUserChain) return;
    if (!ctx.store.IsValidPointer(p)) throw PointerOutsidePool(p);
    // A free record or a chain head has nothing to delete, and a copy of it in the queue would
    // carry the store's own marker.
    if (!ctx.store.IsLiveEvent(p)) return;
    ChainEvent event = ctx.store.Event(p);  // a copy: enqueuing may grow the pool
    event.Partner = p;
    Enqueue(ctx, kPendingDelete, event.Chain, event, 0);
}

// The chains whose tempo maps the queue changes: those it adds a tempo to, or changes or
// removes one in.
void ForgetChangedTempos(RunContext& ctx) {
    const ChainStore& store = ctx.store;
    for (Pointer q = store.First(kPendingChain); ChainStore::IsEventPointer(q);
         q = store.Event(q).Next) {
        const ChainEvent& change = store.Event(q);
        if (change.Status == kMetaTempo) ctx.run.Tempos.Forget(change.Chain);
        const Pointer target = change.Partner;
        if (change.Scratch != kPendingInsert && store.IsLiveEvent(target) &&
            store.Event(target).Status == kMetaTempo) {
            ctx.run.Tempos.Forget(store.Event(target).Chain);
        }
    }
}

void ExecUpdateChains(RunContext& ctx, const Instruction&) {
    ChainStore& store = ctx.store;
    ForgetChangedTempos(ctx);
    QueueApplier applier(store);
    try {
        applier.ApplyAll();
    } catch (const ChainLimitError& full) {
        // The changes applied so far stay; the rest of the queue goes, which frees its records.
        store.ClearChain(kPendingChain);
        throw RunError(full.what());
    }
    applier.PairNotes();
    store.ClearChain(kPendingChain);
    store.SetCurrentChain(1);
    store.Header(1).Cursor = 1;
    ctx.vars.Number(kSlotPointer) = 1;
}

}  // namespace elq::lang
