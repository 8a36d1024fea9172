// The variable table: 33 system variables, then declared variables and one hidden variable per
// constant of the program text, all addressed by 1-based slot numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/compiler/instruction.h"

namespace elq::lang {

enum class VarType : int16_t { kString = 1, kNumeric = 2 };

// The type a type word names (STRING or NUMERIC, any case); nothing for another word.
std::optional<VarType> VarTypeOfWord(std::string_view word);

// The three small fields share the last eight bytes (72 in all), which keeps slot addressing
// cheap in the interpreter's loop.
struct Variable {
    std::string Name;  // as declared, trimmed; empty for a constant
    std::string StringValue;
    int32_t NumberValue = 0;
    VarType Type = VarType::kNumeric;
    // The elements Name@1 .. Name@Elements, from this slot on: the declared count in the first
    // element of an array (elements after the first keep 1).
    int16_t Elements = 1;
};

// Slots of the system variables.
constexpr int32_t kSlotFileName = 1;
constexpr int32_t kSlotFolderName = 2;
constexpr int32_t kSlotFileType = 3;
constexpr int32_t kSlotDivision = 4;
constexpr int32_t kSlotPointer = 5;
constexpr int32_t kSlotChain = 6;
constexpr int32_t kSlotTrack = 7;
constexpr int32_t kSlotChannel = 8;
constexpr int32_t kSlotType = 9;
constexpr int32_t kSlotMetaType = 10;
constexpr int32_t kSlotDatabyte1 = 11;
constexpr int32_t kSlotDatabyte2 = 12;
constexpr int32_t kSlotText = 13;
constexpr int32_t kSlotTicks = 14;
constexpr int32_t kSlotMeasure = 15;
constexpr int32_t kSlotBeatInMeasure = 16;
constexpr int32_t kSlotTickInBeat = 17;
constexpr int32_t kSlotNoteLength = 18;
constexpr int32_t kSlotNotePointer = 19;
constexpr int32_t kSlotKeyAction = 20;
constexpr int32_t kSlotKeyNumber = 21;
constexpr int32_t kSlotControlAction = 22;
constexpr int32_t kSlotControlNumber = 23;
constexpr int32_t kSlotClock = 24;
constexpr int32_t kSlotMidiIn = 25;
constexpr int32_t kSlotMidiOut = 26;
constexpr int32_t kSlotTempo = 27;
constexpr int32_t kSlotControlValue = 28;  // ControlValue@1 .. @5 are slots 28 .. 32
constexpr int32_t kControlCount = 5;
constexpr int32_t kSlotPartialLoad = 33;  // 1 when the last load read its file only partly
// Event variables of clock time: a tempo event's microseconds per quarter note, and the event's
// time in milliseconds through its chain's tempo map. A program that declares a variable of
// either name keeps it (see HideClockVariable).
constexpr int32_t kSlotMicroseconds = 34;
constexpr int32_t kSlotMilliseconds = 35;
constexpr int32_t kSystemVariableCount = 35;

// The name of system variable slot 1 .. kSystemVariableCount ("FileName" ... "ControlValue",
// which slots 28 to 32 share); "" for any other slot.
std::string_view SystemVariableName(int32_t slot);

class VariableTable {
  public:
    VariableTable() { Reset(); }
    // Empties the table and creates the system variables in slots 1 to 33.
    void Reset();
    int32_t Count() const { return static_cast<int32_t>(items_.size()) - 1; }
    // Appends a variable with empty values and returns its slot.
    int32_t Add(std::string name, VarType type);

    bool IsValidSlot(int64_t slot) const { return slot >= 1 && slot <= Count(); }
    // Unchecked access; the slot must be valid.
    Variable& operator[](int32_t slot) { return items_[static_cast<size_t>(slot)]; }
    const Variable& operator[](int32_t slot) const { return items_[static_cast<size_t>(slot)]; }
    // Values of system variables by slot.
    int32_t& Number(int32_t slot) { return (*this)[slot].NumberValue; }
    std::string& String(int32_t slot) { return (*this)[slot].StringValue; }

    // The parameters of a SUB: count slots from first, named, that names find only between
    // OpenScope and CloseScope (the lines of their SUB); there they hide other variables.
    void OpenScope(int32_t first, int32_t count);
    void CloseScope() { open_scope_ = {}; }
    int32_t OpenScopeFirst() const { return open_scope_.first; }
    int32_t OpenScopeEnd() const { return open_scope_.first + open_scope_.count; }
    // True for a parameter slot, open or not.
    bool IsParameter(int32_t slot) const;

  private:
    struct Scope {
        int32_t first = 0;
        int32_t count = 0;
        bool Holds(int32_t slot) const { return slot >= first && slot < first + count; }
    };
    std::vector<Variable> items_;  // index 0 unused
    std::vector<Scope> scopes_;
    Scope open_scope_;
};

// For DECLARE: a program that declares Microseconds or Milliseconds, written before they were
// system variables, keeps a variable of its own: the system variable loses its name.
void HideClockVariable(VariableTable& vars, std::string_view name);

// Codes of AddConstant besides a slot.
constexpr int32_t kConstantOpenQuote = -1;
constexpr int32_t kConstantNotAConstant = -2;

// Finds the variable a word names: "Name" or "Name@index" (index a variable name or a number).
// Slot 0 when no variable has that name. A numeric index adds a constant to the table.
OperandRef LookupVariable(VariableTable& vars, std::string_view word);
// Adds a hidden variable for a string ('text') or numeric constant and returns its slot, or
// kConstantOpenQuote, or kConstantNotAConstant.
int32_t AddConstant(VariableTable& vars, std::string_view word);
// LookupVariable, and AddConstant when no variable has that name (slot may then be negative).
OperandRef ResolveOperand(VariableTable& vars, std::string_view word);

// A value read from text as a whole number: rounded half to even, limited to the 32-bit range
// (NaN gives 0).
int32_t WholeNumber(double value);
// ReadLeadingNumber of the text as a WholeNumber.
int32_t ReadWholeNumber(std::string_view text);

// The run-time error of operand Name@index whose index lies outside 1 to Name's element count.
[[noreturn]] void ThrowIndexOutside(const VariableTable& vars, int32_t slot, int32_t index);

// The slot of element Name@index: slot is Name's, index the slot of the index variable or
// constant (0: no index, Name itself). Throws RunError when the index is outside the array.
inline int32_t ElementSlot(const VariableTable& vars, int32_t slot, int32_t index) {
    if (index == 0) return slot;
    // One unsigned compare covers both ends (an index of 0 or less wraps round to a large one).
    const uint32_t offset = static_cast<uint32_t>(vars[index].NumberValue) - 1u;
    if (offset >= static_cast<uint32_t>(vars[slot].Elements)) ThrowIndexOutside(vars, slot, index);
    return slot + static_cast<int32_t>(offset);
}

// The slot an operand addresses at run time (see ElementSlot); 0 for an absent operand.
inline int32_t OperandValueSlot(const VariableTable& vars, const Instruction& ins, int k) {
    return ElementSlot(vars, ins.OperandSlot[static_cast<size_t>(k)],
                       ins.OperandIndex[static_cast<size_t>(k)]);
}

}  // namespace elq::lang
