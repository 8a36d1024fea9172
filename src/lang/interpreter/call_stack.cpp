#include "lang/interpreter/call_stack.h"

#include <array>
#include <utility>

namespace elq::lang {

namespace {

// Saved parameter values kept ready: a few per CALL at full depth.
constexpr size_t kSavedRoom = 4 * kMaxCallDepth;

}  // namespace

CallStack::CallStack() : saved_(kSavedRoom) {
    frames_.reserve(kMaxCallDepth + 1);
}

void CallStack::EnterWithParameters(VariableTable& vars, const Instruction& call,
                                    const Instruction& sub, const Instruction* back) {
    const auto count = static_cast<size_t>(sub.FunctionCode);
    std::array<int32_t, kMaxOperands + 1> from{};
    for (size_t k = 1; k <= count; ++k)
        from[k] = OperandValueSlot(vars, call, static_cast<int>(k));
    frames_.push_back({back, &sub, top_});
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

const Instruction* CallStack::LeaveWithParameters(VariableTable& vars) {
    const Frame frame = frames_.back();
    frames_.pop_back();
    const auto count = static_cast<size_t>(frame.sub->FunctionCode);
    const int32_t first = frame.sub->OperandSlot[1];
    for (size_t k = 0; k < count; ++k) {
        Variable& param = vars[first + static_cast<int32_t>(k)];
        Saved& keep = saved_[frame.saved + k];
        if (param.Type == VarType::kString) {
            std::swap(param.StringValue, keep.text);
        } else {
            param.NumberValue = keep.number;
        }
    }
    top_ = frame.saved;
    return frame.back;
}

void CallStack::Unwind(VariableTable& vars, size_t depth) {
    while (frames_.size() > depth)
        Leave(vars);
}

}  // namespace elq::lang
