#include "lang/interpreter/chain_walks.h"

#include <string>

#include "lang/interpreter/run_error.h"
#include "lang/runtime/event_instructions.h"

namespace elq::lang {

namespace {

// The slots LoadEventVariables writes, as ranges of slots: FileType to NotePointer, Pointer and
// Chain among them. An event variable in a slot of its own needs a range here too.
struct SlotRange {
    int32_t first;
    int32_t last;
};
constexpr SlotRange kEventSlots[] = {{kSlotFileType, kSlotNotePointer},
                                     {kSlotMicroseconds, kSlotMilliseconds}};
static_assert(kSlotPointer > kSlotFileType && kSlotChain > kSlotFileType &&
              kSlotText < kSlotNotePointer);

std::vector<Variable> SaveEventVariables(const VariableTable& vars) {
    std::vector<Variable> saved;
    for (const SlotRange range : kEventSlots) {
        for (int32_t slot = range.first; slot <= range.last; ++slot)
            saved.push_back(vars[slot]);
    }
    return saved;
}

void RestoreEventVariables(VariableTable& vars, std::vector<Variable>& saved) {
    size_t next = 0;
    for (const SlotRange range : kEventSlots) {
        for (int32_t slot = range.first; slot <= range.last; ++slot)
            vars[slot] = std::move(saved[next++]);
    }
}

void MoveCursor(RunContext& ctx, int32_t pointer) {
    ctx.vars.Number(kSlotPointer) = pointer;
    LoadEventVariables(ctx);
}

}  // namespace

int32_t ChainWalks::Begin(RunContext& ctx, int32_t opener, size_t depth, bool restores) {
    // Walks of this activation that opened at or after this block were left by a GOTO.
    while (!walks_.empty() && (walks_.back().depth > depth ||
                               (walks_.back().depth == depth && walks_.back().opener >= opener))) {
        walks_.pop_back();
    }
    const Instruction& ins = ctx.code[opener];
    const int32_t chain = ins.OperandSlot[1] == 0
                              ? ctx.vars.Number(kSlotChain)
                              : ctx.vars[OperandValueSlot(ctx.vars, ins, 1)].NumberValue;
    // The queue of changes (98) is no chain of its own: its records name the chain they go to.
    if (!ChainStore::IsDataChain(chain) || chain == kPendingChain) {
        throw RunError("Chain " + std::to_string(chain) + " cannot be walked (chains 1 to 97 can)");
    }
    Walk walk{opener, depth, chain, ctx.store.First(chain), restores, {}, 0};
    if (restores) {
        walk.saved = SaveEventVariables(ctx.vars);
        walk.savedChain = ctx.store.CurrentChain();
    }
    walks_.push_back(std::move(walk));
    if (walks_.back().at == chain) {
        End(ctx);
        return ctx.code[opener].Link + 1;
    }
    MoveCursor(ctx, walks_.back().at);
    return 0;
}

int32_t ChainWalks::Next(RunContext& ctx, int32_t opener, size_t depth) {
    // Walks inside this one that a GOTO left.
    while (!walks_.empty() && (walks_.back().depth > depth ||
                               (walks_.back().depth == depth && walks_.back().opener > opener))) {
        walks_.pop_back();
    }
    if (walks_.empty() || walks_.back().opener != opener || walks_.back().depth != depth) {
        throw RunError("NEXTEVENT reached without its FOREACHEVENT");
    }
    Walk& walk = walks_.back();
    const ChainStore& store = ctx.store;
    if (!store.IsLiveEvent(walk.at) || store.Event(walk.at).Chain != walk.chain) {
        throw RunError("The event of FOREACHEVENT has left chain " + std::to_string(walk.chain) +
                       " (apply the changes with UPDATECHAINS after NEXTEVENT)");
    }
    const int32_t next = store.Event(walk.at).Next;
    if (next == walk.chain) {
        End(ctx);
        return 0;
    }
    walk.at = next;
    MoveCursor(ctx, next);
    return opener + 1;
}

void ChainWalks::LeaveCall(RunContext& ctx, size_t depth) {
    while (!walks_.empty() && walks_.back().depth > depth)
        End(ctx);
}

void ChainWalks::End(RunContext& ctx) {
    Walk walk = std::move(walks_.back());
    walks_.pop_back();
    if (!walk.restores) {
        MoveCursor(ctx, walk.chain);
        return;
    }
    RestoreEventVariables(ctx.vars, walk.saved);
    ctx.store.SetCurrentChain(walk.savedChain);
}

}  // namespace elq::lang
