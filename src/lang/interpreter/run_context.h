// Everything an execute routine may touch, bundled so that routines in other files (event
// instructions, standby) reach the interpreter's state through one object.
#pragma once

#include "chains/chain_store.h"
#include "lang/compiler/compiler.h"
#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"
#include "lang/interpreter/run_state.h"
#include "lang/runtime/console.h"
#include "lang/runtime/host.h"

namespace elq::lang {

struct RunContext {
    VariableTable& vars;
    const InstructionList& code;
    const SectionStarts& SectionStart;
    RunState& run;
    ChainStore& store;
    Host& host;
    Console& console;
    const CompiledProgram& program;  // for the source line of a run-time error
};

}  // namespace elq::lang
