// The compiler: five section texts in, the instruction list and variable table out.
//
// CompileSections re-indents each section (FormatSection), compiles it line by line through the
// keyword table, checks that every IF, DOWHILE and FOREACHFILE of the section was closed in it
// and appends a SectionEnd; then it resolves the GOTO labels. The first error ends the compile.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "lang/compiler/instruction.h"
#include "lang/compiler/variables.h"
#include "lang/compiler/words.h"

namespace elq::lang {

using SectionTexts = std::array<std::string, kSectionCount>;

// The names of the sections, in order: "Main", "MIDI In", "MIDI Clocks", "PC Key", "Mouse".
extern const std::array<const char*, kSectionCount> kSectionNames;

// The line that compiled an instruction: its section, its number (from 1) and its place in the
// section's re-indented text. A SectionEnd has line 0 and an empty span.
struct SourceLine {
    int section = 0;
    int line = 0;
    LineSpan span;
};

struct CompiledProgram {
    VariableTable vars;
    InstructionList code;
    SectionStarts SectionStart{};
    SectionTexts texts;               // the re-indented texts that were compiled
    std::vector<SourceLine> sources;  // the source line of each instruction; [0] unused
    // The program reads or writes Milliseconds: only then does loading an event compute it.
    bool NamesMilliseconds = false;
};

// Where a compile failed. section is the section to show (0..4); when hasLine, offset and
// length (in bytes of the re-indented text of that section) select the faulty line, leading
// spaces included, CR LF excluded. A missing GOTO label has no line.
struct CompileError {
    int section = 0;
    bool hasLine = false;
    size_t offset = 0;
    size_t length = 0;
};

struct CompileResult {
    // The console shows "***Error*** " + status.message().
    Status status;
    // The texts for the editors to show afterwards: re-indented up to the section that failed,
    // the later ones unchanged.
    SectionTexts formatted;
    CompileError error;  // when !ok()

    bool ok() const { return status.ok(); }
};

// Where a compile failed, as a run-time error names its place: "Main line 3: LET X = 2" (the
// line without its indentation). Empty when it succeeded or the error has no line.
std::string CompileErrorLocation(const CompileResult& result);

// Compiles the program into out (which is reset first). foldersSelected tells FOREACHFILE
// whether the folder list is empty.
CompileResult CompileSections(const SectionTexts& texts, bool foldersSelected,
                              CompiledProgram& out);

// What linking the CALLs needs to know about the SUBs (see compile_sub.cpp).
struct SubRecords {
    // The type of the values that each SUB (by its instruction) returns, for those that do.
    std::vector<std::pair<int32_t, VarType>> results;
    std::vector<int32_t> valueCalls;  // the LET after the CALL of each LET = CALL
    int32_t numberResult = 0;         // the hidden variables that carry results; 0 until used
    int32_t textResult = 0;
};

// What a compile routine works on: the words of the line and the tables it appends to.
struct CompileContext {
    Words words;
    VariableTable& vars;
    InstructionList& code;
    bool foldersSelected = true;
    int section = kMainSection;  // the section being compiled
    int32_t sectionStart = 1;    // its first instruction
    int32_t openSub = 0;         // the SUB whose ENDSUB has not come yet
    SubRecords subs{};

    // Word k (from 1) with surrounding spaces removed; empty past the last word.
    std::string Word(int k) const {
        return static_cast<size_t>(k) < words.size() ? Trim(words[static_cast<size_t>(k)])
                                                     : std::string();
    }
    // The number of the last word (at least kMaxWords; the words past the line's are empty).
    int LastWord() const { return static_cast<int>(words.size()) - 1; }
    // Appends an instruction with the opcode and returns its index.
    int32_t Emit(Op op) {
        const int32_t index = code.NewInstruction();
        code[index].Opcode = op;
        return index;
    }
};

// A compile routine reads the words and appends zero or one instruction; it fails with the
// line's error.
using CompileRoutine = Status (*)(CompileContext&);

// Splits the line into words and runs the compile routine of its keyword.
Status CompileLine(CompileContext& ctx, std::string_view line);

// The shared routine of instructions without words after the keyword: an extra word is an
// error; otherwise one instruction with the opcode is appended.
Status CompileNoWords(CompileContext& ctx, Op op);

}  // namespace elq::lang
