// The CALLs in progress: where each returns to, and the values its SUB's parameters had before
// it, put back when it returns. Sections that interrupt Main run their CALLs on top of Main's
// and leave none behind (see Unwind). Room for deep calls is made once, so that a CALL in an
// event section allocates nothing.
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

    size_t Depth() const { return frames_.size(); }
    // The CALL call enters its SUB sub: the parameters keep their values here and take the
    // arguments' (all read before any is written, so that an argument may name a parameter of
    // the SUB it calls). back is where the return goes. Throws RunError when an argument's
    // index is outside its array, before anything changes.
    void Enter(VariableTable& vars, const Instruction& call, const Instruction& sub,
               const Instruction* back) {
        if (sub.FunctionCode == 0) {
            frames_.push_back({back, &sub, top_});
        } else {
            EnterWithParameters(vars, call, sub, back);
        }
    }
    // The return of the latest CALL: its parameters get their values back. Returns where the
    // CALL goes on.
    const Instruction* Leave(VariableTable& vars) {
        const Frame frame = frames_.back();
        if (frame.sub->FunctionCode != 0) return LeaveWithParameters(vars);
        frames_.pop_back();
        return frame.back;
    }
    // Leaves the CALLs down to depth.
    void Unwind(VariableTable& vars, size_t depth);

  private:
    void EnterWithParameters(VariableTable& vars, const Instruction& call, const Instruction& sub,
                             const Instruction* back);
    const Instruction* LeaveWithParameters(VariableTable& vars);

    struct Frame {
        const Instruction* back;
        const Instruction* sub;
        size_t saved;  // the first of its saved values
    };
    struct Saved {
        int32_t number = 0;
        std::string text;
    };
    std::vector<Frame> frames_;
    // Entries above top_ keep their strings, so that their room serves the next CALL.
    std::vector<Saved> saved_;
    size_t top_ = 0;
};

}  // namespace elq::lang
