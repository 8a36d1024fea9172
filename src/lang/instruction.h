// The compiled form of a program: fixed instruction records in one 1-based list, and the first
// instruction of each of the five sections.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lang/opcodes.h"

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
    kCompareNumbers,  // IF, DOWHILE: numeric op1 CompareOperator op2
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
    void Reset() { items_.assign(1, Instruction()); }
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

  private:
    std::vector<Instruction> items_;
};

using SectionStarts = std::array<int32_t, kSectionCount>;

}  // namespace elq::lang
