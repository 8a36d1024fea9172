#include "lang/compiler/compiler.h"

#include <utility>
#include <vector>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/expression.h"
#include "lang/compiler/format_section.h"
#include "lang/interpreter/shortcuts.h"
#include "lang/runtime/event_instructions.h"
#include "lang/runtime/standby.h"

namespace elq::lang {

const std::array<const char*, kSectionCount> kSectionNames = {"Main", "MIDI In", "MIDI Clocks",
                                                              "PC Key", "Mouse"};

namespace {

// Compile routine of each opcode; the keyword is OpcodeName(opcode). kNone and kSectionEnd
// have no keyword.
constexpr std::array<CompileRoutine, kOpcodeCount> kCompileRoutines = {
    nullptr,                  // kNone
    CompileLet,               // kLet
    CompileForEachFile,       // kForEachFile
    CompileNextFile,          // kNextFile
    CompileSetEvent,          // kSetEvent
    CompileSetNextEvent,      // kSetNextEvent
    CompileSetPreviousEvent,  // kSetPreviousEvent
    CompileInsertEvent,       // kInsertEvent
    CompileUpdateEvent,       // kUpdateEvent
    CompileDeleteEvent,       // kDeleteEvent
    CompileIf,                // kIf
    CompileEndIf,             // kEndIf
    CompileDisplay,           // kDisplay
    CompileDoWhile,           // kDoWhile
    CompileLoop,              // kLoop
    CompileSaveFile,          // kSaveFile
    CompileLoadFile,          // kLoadFile
    CompileUpdateChains,      // kUpdateChains
    CompileClearChain,        // kClearChain
    CompileLabel,             // kLabel
    CompileGoto,              // kGoto
    CompileInput,             // kInput
    CompileSendEvent,         // kSendEvent
    CompileStartClock,        // kStartClock
    CompileStartStandby,      // kStartStandby
    CompileStopStandby,       // kStopStandby
    nullptr,                  // kSectionEnd
    CompileElse,              // kElse
    CompileElseIf,            // kElseIf
    CompileSub,               // kSub
    CompileEndSub,            // kEndSub
    CompileCall,              // kCall
    CompileReturn,            // kReturn
    CompileRandomize,         // kRandomize
    CompileForEachEvent,      // kForEachEvent
    CompileNextEvent,         // kNextEvent
};
static_assert(kCompileRoutines.size() == kOpcodeCount);

CompileRoutine FindRoutine(const std::string& keyword) {
    if (keyword == kDeclareKeyword) return CompileDeclare;
    for (size_t op = 0; op < kCompileRoutines.size(); ++op) {
        if (kCompileRoutines[op] && keyword == OpcodeName(static_cast<Op>(op)))
            return kCompileRoutines[op];
    }
    return nullptr;
}

// A line of the instructions that take expressions (LET, IF, ELSEIF, DOWHILE, RETURN) that uses one
// of their forms (an operator, AND, OR, NOT, a parenthesis, a minus before a name): such a line may
// be longer than a classic line, since a condition of three comparisons alone takes 13 words. Other
// lines keep the classic limit.
bool IsExpressionLine(const std::string& keyword, const Words& words) {
    const bool takesExpressions =
        keyword == OpcodeName(Op::kLet) || keyword == OpcodeName(Op::kIf) ||
        keyword == OpcodeName(Op::kElseIf) || keyword == OpcodeName(Op::kDoWhile) ||
        keyword == OpcodeName(Op::kReturn);
    if (!takesExpressions) return false;
    for (size_t k = 2; k < words.size(); ++k) {
        const std::string_view word = words[k];
        if (word.empty() || word.front() == '\'') continue;
        if (IsOperatorWord(ToUpper(word)) || word.front() == '(' || word.back() == ')' ||
            (word.size() > 1 && word.front() == '-' && !IsNumberStart(word[1]))) {
            return true;
        }
    }
    return false;
}

// Fails result with status at the line span of section.
void FailAtLine(CompileResult& result, Status status, int section, const LineSpan& span) {
    result.status = std::move(status);
    result.error = {section, true, span.offset, span.length};
}

// Compiles the lines of one formatted section and records the source line of every
// instruction. False, with result failed, at the first faulty line.
bool CompileSectionLines(CompileContext& ctx, const std::string& text, int section,
                         std::vector<SourceLine>& sources, CompileResult& result) {
    int number = 0;
    for (const LineSpan& span : SplitLines(text)) {
        ++number;
        const std::string_view line =
            TrimLeftBlanks(std::string_view(text).substr(span.offset, span.length));
        if (line.empty() || line.front() == ';') continue;
        Status status = CompileLine(ctx, line);
        sources.resize(static_cast<size_t>(ctx.code.Count()) + 1,
                       SourceLine{section, number, span});
        if (!status.ok()) {
            FailAtLine(result, std::move(status), section, span);
            return false;
        }
    }
    return true;
}

// Compiles section s and closes it with its SectionEnd. False, with result failed, when a line
// is faulty or a block of the section is left open.
bool CompileOneSection(CompileContext& ctx, CompiledProgram& out, int s, CompileResult& result) {
    const int32_t start = out.code.Count() + 1;
    out.SectionStart[static_cast<size_t>(s)] = start;
    ctx.section = s;
    ctx.sectionStart = start;
    const std::string& text = out.texts[static_cast<size_t>(s)];
    if (!CompileSectionLines(ctx, text, s, out.sources, result)) return false;
    if (const UnclosedBlock open = FindUnclosedBlock(out.code, start); open.instruction != 0) {
        const SourceLine& source = out.sources[static_cast<size_t>(open.instruction)];
        FailAtLine(result, open.status, source.section, source.span);
        return false;
    }
    ctx.Emit(Op::kSectionEnd);
    out.sources.resize(static_cast<size_t>(out.code.Count()) + 1, SourceLine{s, 0, {}});
    return true;
}

}  // namespace

Status CompileLine(CompileContext& ctx, std::string_view line) {
    if (Status error = SplitWords(line, ctx.words); !error.ok()) return error;
    if (ctx.words[1].empty()) return Status::Ok();
    const std::string keyword = ToUpper(Trim(ctx.words[1]));
    // A DECLARE of many names or initial values may be as long as a line of expressions.
    if (ctx.LastWord() > kMaxWords && keyword != kDeclareKeyword &&
        !IsExpressionLine(keyword, ctx.words)) {
        return Status::Error(ExtraWordMessage(ctx.words[kMaxWords + 1], kMaxWords));
    }
    const CompileRoutine routine = FindRoutine(keyword);
    if (!routine) return Status::Error("Unknown instruction: " + ctx.words[1]);
    return routine(ctx);
}

Status CompileNoWords(CompileContext& ctx, Op op) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    ctx.Emit(op);
    return Status::Ok();
}

CompileResult CompileSections(const SectionTexts& texts, bool foldersSelected,
                              CompiledProgram& out) {
    CompileResult result;
    result.formatted = texts;  // sections after a faulty one stay as they were
    out.vars.Reset();
    out.code.Reset();
    out.SectionStart.fill(0);
    out.texts = texts;
    out.sources.assign(1, SourceLine{});
    out.NamesMilliseconds = false;
    CompileContext ctx{{}, out.vars, out.code, foldersSelected};
    for (int s = 0; s < kSectionCount; ++s) {
        const auto at = static_cast<size_t>(s);
        out.texts[at] = FormatSection(texts[at]);
        result.formatted[at] = out.texts[at];
        if (!CompileOneSection(ctx, out, s, result)) return result;
    }
    if (Status labels = ResolveLabels(out.code); !labels.ok()) {
        result.status = std::move(labels);
        result.error = {kSectionCount - 1, false, 0, 0};
        return result;
    }
    if (const CallFault fault = ResolveCalls(ctx); fault.instruction != 0) {
        const SourceLine& source = out.sources[static_cast<size_t>(fault.instruction)];
        FailAtLine(result, fault.status, source.section, source.span);
        return result;
    }
    ChooseShortcuts(out.code, out.vars);
    out.NamesMilliseconds =
        !out.vars[kSlotMilliseconds].Name.empty() && out.code.Mentions(kSlotMilliseconds);
    return result;
}

std::string CompileErrorLocation(const CompileResult& result) {
    const CompileError& error = result.error;
    if (result.ok() || !error.hasLine) return "";
    const std::string_view text = result.formatted[static_cast<size_t>(error.section)];
    if (error.offset > text.size()) return "";
    int line = 1;
    for (size_t i = 0; i < error.offset; ++i) {
        if (text[i] == '\n') ++line;
    }
    return std::string(kSectionNames[static_cast<size_t>(error.section)]) + " line " +
           std::to_string(line) + ": " +
           std::string(TrimLeft(text.substr(error.offset, error.length)));
}

}  // namespace elq::lang
