// The chain walks (FOREACHEVENT ... NEXTEVENT) under way in one activation of a section. A walk
// goes over the chain its FOREACHEVENT names, or chain Chain when it names none.
//
// A walk keeps its own chain and the event it stands on, so the body may change Chain, move the
// cursor or start a walk of its own: NEXTEVENT goes on from the walk's event in the walk's
// chain. Where the walk ends depends on where it runs: in Main outside a SUB the cursor stays
// on the chain's head (as SETEVENT Chain leaves it); in a SUB or an event section the event
// variables, Pointer and Chain get back the values they had before the walk, so the message
// being handled is as it was. Walks left by GOTO are dropped when their block or one around
// them starts again; walks of a SUB end (restoring) when it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lang/interpreter/run_context.h"

namespace elq::lang {

class ChainWalks {
  public:
    // FOREACHEVENT at instruction opener, at CALL depth depth; restores: whether the walk gives
    // the event variables back at its end. Returns the instruction to go on with: 0 for the
    // body, or the one after the NEXTEVENT for an empty chain.
    int32_t Begin(RunContext& ctx, int32_t opener, size_t depth, bool restores);
    // NEXTEVENT closing the walk of opener: the body again for the next event (opener + 1), or
    // 0 once the last event has had its turn.
    int32_t Next(RunContext& ctx, int32_t opener, size_t depth);
    // A SUB returned to CALL depth depth: its walks end.
    void LeaveCall(RunContext& ctx, size_t depth);

  private:
    struct Walk {
        int32_t opener = 0;
        size_t depth = 0;
        int chain = 0;
        int32_t at = 0;  // the event the body runs for
        bool restores = false;
        std::vector<Variable> saved;  // the event variables before the walk, when it restores
        int savedChain = 0;           // and the store's current chain
    };

    void End(RunContext& ctx);

    std::vector<Walk> walks_;
};

}  // namespace elq::lang
