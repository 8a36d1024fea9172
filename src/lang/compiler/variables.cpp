/*
 * Builds and searches the variable table during compilation and turns operand words into slot
 * references. Reset appends the system variables in the order of kSystemVariables, so that list's
 * positions must match the kSlot constants; declared variables and nameless constants follow them.
 * LookupVariable resolves names through FindName, and ResolveOperand falls back to AddConstant
 * when no name matches.
 */
#include "lang/compiler/variables.h"

#include <array>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "lang/compiler/words.h"
#include "lang/interpreter/run_error.h"

namespace elq::lang {

namespace {

struct SystemVariable {
    const char* name;
    VarType type;
};

// Entry k becomes slot k + 1. The five ControlValue entries fill slots 28 to 32, which Reset then
// treats as one array counted from its first slot.
constexpr std::array<SystemVariable, kSystemVariableCount> kSystemVariables = {{
    {"FileName", VarType::kString},       {"FolderName", VarType::kString},
    {"FileType", VarType::kNumeric},      {"Division", VarType::kNumeric},
    {"Pointer", VarType::kNumeric},       {"Chain", VarType::kNumeric},
    {"Track", VarType::kNumeric},         {"Channel", VarType::kNumeric},
    {"Type", VarType::kNumeric},          {"MetaType", VarType::kNumeric},
    {"Databyte1", VarType::kNumeric},     {"Databyte2", VarType::kNumeric},
    {"Text", VarType::kString},           {"Ticks", VarType::kNumeric},
    {"Measure", VarType::kNumeric},       {"BeatInMeasure", VarType::kNumeric},
    {"TickInBeat", VarType::kNumeric},    {"NoteLength", VarType::kNumeric},
    {"NotePointer", VarType::kNumeric},   {"KeyAction", VarType::kNumeric},
    {"KeyNumber", VarType::kNumeric},     {"ControlAction", VarType::kNumeric},
    {"ControlNumber", VarType::kNumeric}, {"Clock", VarType::kNumeric},
    {"MidiIn", VarType::kNumeric},        {"MidiOut", VarType::kNumeric},
    {"Tempo", VarType::kNumeric},         {"ControlValue", VarType::kNumeric},
    {"ControlValue", VarType::kNumeric},  {"ControlValue", VarType::kNumeric},
    {"ControlValue", VarType::kNumeric},  {"ControlValue", VarType::kNumeric},
    {"PartialLoad", VarType::kNumeric},   {"Microseconds", VarType::kNumeric},
    {"Milliseconds", VarType::kNumeric},
}};

// Constants have empty names, so an empty name finds nothing. The open SUB's parameters come
// first; the parameters of other SUBs are never found.
int32_t FindName(const VariableTable& vars, std::string_view name) {
    if (name.empty()) return 0;
    // A scope covers first up to first + count. With no open scope both bounds are 0, so this loop
    // does not run.
    for (int32_t slot = vars.OpenScopeFirst(); slot < vars.OpenScopeEnd(); ++slot) {
        if (EqualsNoCase(vars[slot].Name, name)) return slot;
    }
    // Matching ignores case and the lowest matching slot wins. A clock variable whose name was
    // cleared can never match, because name is not empty here.
    for (int32_t slot = 1; slot <= vars.Count(); ++slot) {
        if (EqualsNoCase(vars[slot].Name, name) && !vars.IsParameter(slot)) return slot;
    }
    return 0;
}

int32_t AddNumberConstant(VariableTable& vars, int32_t value) {
    const int32_t slot = vars.Add("", VarType::kNumeric);
    vars[slot].NumberValue = value;
    return slot;
}

// The index slot of the text after "@": a variable of that name, else a number constant.
int32_t IndexSlot(VariableTable& vars, std::string_view indexText) {
    if (const int32_t slot = FindName(vars, indexText)) return slot;
    // For "Scores@3" with no variable named 3, this appends a constant slot that holds 3, and
    // ElementSlot later reads that slot's NumberValue.
    const int32_t value = ReadWholeNumber(indexText);
    // A number that reads as 0 only when written as the digit 0 is an index all the same (and
    // outside every array); other text that reads as 0 gives no index, as it always has.
    if (value == 0 && Trim(indexText) != "0") return 0;
    return AddNumberConstant(vars, value);
}

}  // namespace

std::optional<VarType> VarTypeOfWord(std::string_view word) {
    if (EqualsNoCase(word, kStringTypeWord)) return VarType::kString;
    if (EqualsNoCase(word, kNumericTypeWord)) return VarType::kNumeric;
    return std::nullopt;
}

void HideClockVariable(VariableTable& vars, std::string_view name) {
    // Only the two clock slots are checked. Clearing a name makes FindName skip that slot, so the
    // program's own declaration is found instead.
    for (const int32_t slot : {kSlotMicroseconds, kSlotMilliseconds}) {
        if (EqualsNoCase(vars[slot].Name, Trim(name))) vars[slot].Name.clear();
    }
}

std::string_view SystemVariableName(int32_t slot) {
    if (slot < 1 || slot > kSystemVariableCount) return "";
    return kSystemVariables[static_cast<size_t>(slot - 1)].name;
}

void VariableTable::Reset() {
    items_.clear();
    items_.reserve(100);
    items_.emplace_back();
    for (const SystemVariable& system : kSystemVariables)
        Add(system.name, system.type);
    // Only the first ControlValue slot gets the element count, because ElementSlot reads the count
    // from the base slot; slots 29 to 32 keep 1.
    items_[kSlotControlValue].Elements = kControlCount;
    scopes_.clear();
    open_scope_ = {};
}

void VariableTable::OpenScope(int32_t first, int32_t count) {
    open_scope_ = {first, count};
    // A SUB without parameters still becomes the open scope and replaces any earlier one, but it
    // is not recorded, because it covers no slot.
    if (count > 0) scopes_.push_back(open_scope_);
}

bool VariableTable::IsParameter(int32_t slot) const {
    for (const Scope& scope : scopes_) {
        if (scope.Holds(slot)) return true;
    }
    return false;
}

int32_t VariableTable::Add(std::string name, VarType type) {
    Variable& variable = items_.emplace_back();
    variable.Name = std::move(name);
    variable.Type = type;
    return Count();
}

int32_t WholeNumber(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    // Values beyond the int32 range are clamped to its ends, so the cast below cannot overflow;
    // 3e9, for example, gives 2147483647.
    if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

int32_t ReadWholeNumber(std::string_view text) {
    return WholeNumber(ReadLeadingNumber(text));
}

void ThrowIndexOutside(const VariableTable& vars, int32_t slot, int32_t index) {
    throw RunError("Index " + std::to_string(vars[index].NumberValue) + " is outside " +
                   vars[slot].Name + " (1 to " + std::to_string(vars[slot].Elements) + ")");
}

OperandRef LookupVariable(VariableTable& vars, std::string_view word) {
    std::string_view base = word;
    OperandRef ref;
    const size_t at = word.find('@');
    // Only the first '@' splits the word. The index is resolved before the base name, so a numeric
    // index appends its constant even when the base turns out to be unknown. An empty index text
    // leaves index 0, which addresses the base slot itself.
    if (at != std::string_view::npos) {
        if (at > 0) base = word.substr(0, at);
        const std::string indexText = Trim(word.substr(at + 1));
        if (!indexText.empty()) ref.index = IndexSlot(vars, indexText);
    }
    ref.slot = FindName(vars, Trim(base));
    return ref;
}

int32_t AddConstant(VariableTable& vars, std::string_view word) {
    if (word.starts_with('\'')) {
        // A lone quote, or text without its closing quote, returns a negative code instead of a
        // slot. The stored value drops both quotes, so 'abc' holds abc.
        if (word.size() < 2 || !word.ends_with('\'')) return kConstantOpenQuote;
        const int32_t slot = vars.Add("", VarType::kString);
        vars[slot].StringValue = std::string(word.substr(1, word.size() - 2));
        return slot;
    }
    const double value = ReadLeadingNumber(word);
    // A word that reads as 0 counts as a number only when it is exactly "0".
    if (value == 0 && word != "0") return kConstantNotAConstant;
    return AddNumberConstant(vars, WholeNumber(value));
}

OperandRef ResolveOperand(VariableTable& vars, std::string_view word) {
    OperandRef ref = LookupVariable(vars, word);
    // The fallback runs only on slot 0, so a known variable always wins over a constant reading of
    // the same word. A failed constant leaves a negative slot for the caller to report.
    if (ref.slot == 0) ref = {AddConstant(vars, word), 0};
    return ref;
}

}  // namespace elq::lang
