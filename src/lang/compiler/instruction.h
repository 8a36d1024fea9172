// The compiled form of a program: fixed instruction records in one 1-based list, and the first
// instruction of each of the five sections.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lang/compiler/opcodes.h"

namespace elq::lang {

constexpr int kMaxOperands = 11;
constexpr int kSectionCount = 5;
constexpr int kMainSection = 0;

// IF and DOWHILE comparisons, decoded at compile time so that nothing is parsed while running.
// Each value is a mask: bit (order + 1) tells whether the comparison holds when the left
// operand is below (order -1), equal to (0) or above (1) the right one.
enum class CompareOp : int8_t {
    kNone = 0b000,
    kEqual = 0b010,
    kNotEqual = 0b101,
    kGreater = 0b100,
    kLess = 0b001,
    kGreaterEqual = 0b110,
    kLessEqual = 0b011,
};

// Whether the comparison holds for an order of -1, 0 or 1.
constexpr bool CompareHolds(CompareOp op, int order) {
    return (static_cast<int>(op) >> (order + 1)) & 1;
}

// A quicker way to run an instruction, chosen once the program is compiled (ChooseShortcuts):
// the dispatch loop runs these inline, with the same effect as the opcode's routine. Each
// applies only to operands without @, so that every slot is known before the run.
enum class Shortcut : int8_t {
    kNone,            // the opcode's routine
    kCopyNumber,      // LET: numeric op1 = op2; op1 has no assignment effects
    kAddNumbers,      // LET: op1 = ADD op2 op3; op1 has no assignment effects
    kCompareNumbers,  // IF, ELSEIF, DOWHILE: numeric op1 CompareOperator op2
    kEvalNumber,      // LET: numeric op1 = the expression at Expr; op1 has no assignment effects
};

// A step of an expression's stack machine (see expression.h).
enum class ExprOp : uint8_t {
    kEnd,          // the value on top is the result
    kPush,         // push the number in slot
    kPushIndexed,  // push the number in slot moved by the value of index (Name@index)
    kNegate,       // top = -top
    kAdd,          // pop b, a; push a + b (likewise the four below)
    kSubtract,
    kMultiply,
    kDivide,       // truncated toward zero
    kModulus,      // sign of the dividend
    kCompare,      // pop b, a; push 1 when a compare b holds, else 0
    kCompareText,  // push 1 when the text of slot/index compare that of the next step holds
    kOperand,      // the right operand of the kCompareText before it; skipped
    kNot,          // top = 1 when top is 0, else 0
    kAndJump,      // top is 0: jump to target, keeping it; else pop it
    kOrJump,       // top is not 0: jump to target, keeping it; else pop it
    // A push of slot fused with the operation after it: top = top op (number in slot).
    kAddSlot,
    kSubtractSlot,
    kMultiplySlot,
    kDivideSlot,
    kModulusSlot,
    kCompareSlot,
    // kDivideSlot and kModulusSlot by a constant of magnitude 2 or more: a multiply by its
    // reciprocal in place of a division, while the slot still holds divisor.
    kDivideByConstant,
    kModulusByConstant,
    // A push of the number in left fused with the slot operation after it: push left op slot.
    kAddSlots,
    kSubtractSlots,
    kMultiplySlots,
    kDivideSlots,
    kModulusSlots,
    kCompareSlots,
    kDivideSlotByConstant,
    kModulusSlotByConstant,
};

struct ExprStep {
    ExprOp op = ExprOp::kEnd;
    CompareOp compare = CompareOp::kNone;
    int32_t slot = 0;
    int32_t index = 0;
    int32_t target = 0;       // of a jump: a step index in the same list
    int32_t left = 0;         // the left operand's slot of a fused push
    int32_t divisor = 0;      // of a constant division
    uint64_t reciprocal = 0;  // 2^64 / |divisor|, rounded up
};

// An operand reference: slot of the variable (first element of an array) or constant, and the
// slot of the @ index variable or 0.
struct OperandRef {
    int32_t slot = 0;
    int32_t index = 0;
};

// Records start on a cache line, and their size (192 bytes) makes a jump's address quick to
// compute from its instruction number.
struct alignas(64) Instruction {
    Op Opcode = Op::kNone;
    int16_t FunctionCode = 0;  // LET: 0 plain assignment, 1..11 a function
    int32_t Link = 0;          // partner or jump target; 0 if none
    CompareOp Compare = CompareOp::kNone;
    Shortcut Quick = Shortcut::kNone;
    // A shortcut LET of Databyte1: the tempo of a tempo event follows (see ApplyTempoShortcut).
    bool FollowsTempo = false;
    int32_t Expr = 0;  // first step of its expression or condition (InstructionList::Steps)
    // Operands 1..11; element 0 is unused so that operand k is at [k].
    std::array<int32_t, kMaxOperands + 1> OperandSlot{};
    std::array<int32_t, kMaxOperands + 1> OperandIndex{};
    std::string CompareOperator;  // IF, DOWHILE: as written
    std::string LabelName;        // LABEL, GOTO: as written, trimmed

    void SetOperand(int k, OperandRef ref) {
        OperandSlot[static_cast<size_t>(k)] = ref.slot;
        OperandIndex[static_cast<size_t>(k)] = ref.index;
    }
    OperandRef Operand(int k) const {
        return {OperandSlot[static_cast<size_t>(k)], OperandIndex[static_cast<size_t>(k)]};
    }
};

// 1-based list of instructions; index 0 holds an empty record that is never executed.
class InstructionList {
  public:
    InstructionList() { Reset(); }
    void Reset() {
        items_.assign(1, Instruction());
        steps_.assign(1, ExprStep());
    }
    // Appends an empty record and returns its index.
    int32_t NewInstruction() {
        items_.emplace_back();
        return Count();
    }
    int32_t Count() const { return static_cast<int32_t>(items_.size()) - 1; }
    Instruction& operator[](int32_t index) { return items_[static_cast<size_t>(index)]; }
    const Instruction& operator[](int32_t index) const {
        return items_[static_cast<size_t>(index)];
    }

    // Appends the steps of one expression (jump targets counted from its first step) and
    // returns the index of its first step; 0 is never one.
    int32_t AddSteps(const std::vector<ExprStep>& steps) {
        const auto first = static_cast<int32_t>(steps_.size());
        for (ExprStep step : steps) {
            if (step.op == ExprOp::kAndJump || step.op == ExprOp::kOrJump) step.target += first;
            steps_.push_back(step);
        }
        return first;
    }
    const ExprStep* Steps() const { return steps_.data(); }

    // True when an instruction or an expression step reads or writes the slot (also as an
    // @ index).
    bool Mentions(int32_t slot) const {
        for (const Instruction& ins : items_) {
            for (int k = 1; k <= kMaxOperands; ++k) {
                const auto at = static_cast<size_t>(k);
                if (ins.OperandSlot[at] == slot || ins.OperandIndex[at] == slot) return true;
            }
        }
        for (const ExprStep& step : steps_) {
            if (step.slot == slot || step.index == slot || step.left == slot) return true;
        }
        return false;
    }

  private:
    std::vector<Instruction> items_;
    std::vector<ExprStep> steps_;  // [0] unused
};

using SectionStarts = std::array<int32_t, kSectionCount>;

}  // namespace elq::lang
