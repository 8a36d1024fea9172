// The saved values of the parameters of the CALLs in progress: a CALL of a SUB with parameters
// keeps their values here and gives them the arguments'; its return puts them back. Sections
// that interrupt Main save on top of Main's and leave nothing behind. Room for deep calls is
// made once, so that a CALL in an event section allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"

namespace elq::lang {

// CALLs may nest this deep in one section; one more is a run-time error.
constexpr size_t kMaxCallDepth = 1000;

class CallStack {
  public:
    CallStack();

    // The CALL call enters its SUB sub: the parameters keep their values here and take the
    // arguments' (all read before any is written, so that an argument may name a parameter of
    // the SUB it calls). Throws RunError when an argument's index is outside its array, before
    // anything changes.
    void Enter(VariableTable& vars, const Instruction& call, const Instruction& sub);
    // The return from the latest CALL of sub: its parameters get their values back.
    void Leave(VariableTable& vars, const Instruction& sub);

  private:
    struct Saved {
        int32_t number = 0;
        std::string text;
    };
    // Entries above top_ keep their strings, so that their room serves the next CALL.
    std::vector<Saved> saved_;
    size_t top_ = 0;
};

}  // namespace elq::lang
