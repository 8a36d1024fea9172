/*
 * Saves and restores SUB parameters around CALLs. Enter pushes each parameter's current value onto
 * saved_ and then assigns the argument values; Leave pops the same count and puts the saved values
 * back. Enter and Leave for the same SUB must therefore pair in last-in first-out order. The SUB
 * instruction's FunctionCode gives the parameter count, and its first operand slot is the first of
 * the consecutive parameter slots.
 */
#include "lang/interpreter/call_stack.h"

#include <array>
#include <utility>

namespace elq::lang {

namespace {

// Saved parameter values kept ready: a few per CALL at full depth.
constexpr size_t kSavedRoom = 4 * kMaxCallDepth;

}  // namespace

CallStack::CallStack() : saved_(kSavedRoom) {}

void CallStack::Enter(VariableTable& vars, const Instruction& call, const Instruction& sub) {
    const auto count = static_cast<size_t>(sub.FunctionCode);
    std::array<int32_t, kMaxOperands + 1> from{};
    for (size_t k = 1; k <= count; ++k)
        from[k] = OperandValueSlot(vars, call, static_cast<int>(k));
    if (saved_.size() < top_ + count) saved_.resize(top_ + count);
    const int32_t first = sub.OperandSlot[1];
    for (size_t k = 0; k < count; ++k) {
        const Variable& param = vars[first + static_cast<int32_t>(k)];
        Saved& keep = saved_[top_ + k];
        if (param.Type == VarType::kString) {
            keep.text.assign(param.StringValue);
        } else {
            keep.number = param.NumberValue;
        }
    }
    // An argument that is one of these parameters gives the value it had before this CALL.
    for (size_t k = 0; k < count; ++k) {
        Variable& param = vars[first + static_cast<int32_t>(k)];
        // The difference is cast to size_t, so a slot below first wraps to a huge value and fails
        // own < count. With first 40 and count 3, slot 41 is the second parameter and slot 39 is
        // none.
        const auto own = static_cast<size_t>(from[k + 1] - first);
        const bool isParameter = own < count;
        if (param.Type == VarType::kString) {
            param.StringValue.assign(isParameter ? saved_[top_ + own].text
                                                 : vars[from[k + 1]].StringValue);
        } else {
            param.NumberValue =
                isParameter ? saved_[top_ + own].number : vars[from[k + 1]].NumberValue;
        }
    }
    top_ += count;
}

void CallStack::Leave(VariableTable& vars, const Instruction& sub) {
    const auto count = static_cast<size_t>(sub.FunctionCode);
    const int32_t first = sub.OperandSlot[1];
    top_ -= count;
    for (size_t k = 0; k < count; ++k) {
        Variable& param = vars[first + static_cast<int32_t>(k)];
        Saved& keep = saved_[top_ + k];
        if (param.Type == VarType::kString) {
            std::swap(param.StringValue, keep.text);
        } else {
            param.NumberValue = keep.number;
        }
    }
}

}  // namespace elq::lang
