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
enum class CompareOp : int8_t {
    kNone,
    kEqual,
    kNotEqual,
    kGreater,
    kLess,
    kGreaterEqual,
    kLessEqual
};

// An operand reference: slot of the variable (first element of an array) or constant, and the
// slot of the @ index variable or 0.
struct OperandRef {
    int32_t slot = 0;
    int32_t index = 0;
};

struct Instruction {
    Op Opcode = Op::kNone;
    int16_t FunctionCode = 0;  // LET: 0 plain assignment, 1..11 a function
    int32_t Link = 0;          // partner or jump target; 0 if none
    // Operands 1..11; element 0 is unused so that operand k is at [k].
    std::array<int32_t, kMaxOperands + 1> OperandSlot{};
    std::array<int32_t, kMaxOperands + 1> OperandIndex{};
    CompareOp Compare = CompareOp::kNone;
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
