// Compiling the blocks: IF/ENDIF, DOWHILE/LOOP, LABEL/GOTO and FOREACHFILE/NEXTFILE.
#include <array>
#include <string_view>

#include "lang/compile_routines.h"

namespace elq::lang {

namespace {

// Pairs the spelling of a comparison operator with its CompareOp.
struct CompareWord {
    std::string_view word;
    CompareOp op;
};

constexpr std::array<CompareWord, 6> kCompareWords = {{
    {"=", CompareOp::kEqual},
    {"<>", CompareOp::kNotEqual},
    {">", CompareOp::kGreater},
    {"<", CompareOp::kLess},
    {">=", CompareOp::kGreaterEqual},
    {"<=", CompareOp::kLessEqual},
}};

// Words are matched whole, so ">=" never matches ">". Returns kNone when nothing matches, and
// CompileCondition reports that case.
CompareOp FindCompare(std::string_view word) {
    for (const CompareWord& entry : kCompareWords) {
        if (entry.word == word) return entry.op;
    }
    return CompareOp::kNone;
}

// An operand of a comparison: a variable, else a constant. Returns an error text.
std::string ReadCompareOperand(CompileContext& ctx, const std::string& word, OperandRef& ref) {
    // Two sentinel slot values mark the errors. Any other slot indexes ctx.vars, where
    // CompileCondition reads its type.
    ref = ResolveOperand(ctx.vars, word);
    if (ref.slot == kConstantOpenQuote) return "End quote (') missing: " + word;
    if (ref.slot == kConstantNotAConstant) return "Unknown variable or function: " + word;
    return "";
}

// Reads word 2 as the left operand, word 3 as the operator and word 4 as the right operand. The
// instruction is emitted only after every check passes, so an error leaves no instruction behind.
// The operator's text is kept beside its code.
std::string CompileCondition(CompileContext& ctx, Op op) {
    const std::string leftWord = ctx.Word(2);
    if (leftWord.empty()) return "Instruction incomplete";
    OperandRef left;
    if (std::string error = ReadCompareOperand(ctx, leftWord, left); !error.empty()) return error;
    const std::string compareWord = ctx.Word(3);
    if (compareWord.empty()) return "Instruction incomplete";
    const CompareOp compare = FindCompare(compareWord);
    if (compare == CompareOp::kNone) {
        return "Unknown compare method: " + compareWord + " ( expected =  <>  >  >=  <  or  <= )";
    }
    const std::string rightWord = ctx.Word(4);
    if (rightWord.empty()) return "Instruction incomplete";
    OperandRef right;
    if (std::string error = ReadCompareOperand(ctx, rightWord, right); !error.empty()) return error;
    // Constants resolve to slots as well, so a quoted text compared with a number fails here.
    if (ctx.vars[left.slot].Type != ctx.vars[right.slot].Type) {
        return "Can't compare type string with type numeric";
    }
    Instruction& ins = ctx.code[ctx.Emit(op)];
    ins.SetOperand(1, left);
    ins.SetOperand(2, right);
    ins.Compare = compare;
    ins.CompareOperator = compareWord;
    return "";
}

// Appends the closing instruction and links it with the nearest open opener before it in its
// own section: a block never reaches back over a SectionEnd.
std::string CompileClose(CompileContext& ctx, Op opener, Op closer, const char* missing) {
    // An extra word is rejected before anything is emitted.
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return "Unexpected extra word: " + extra;
    }
    // The closer is emitted before the search. When no opener is found, it stays in the code with
    // Link 0 and the error text is returned.
    const int32_t close = ctx.Emit(closer);
    int depth = 0;
    // Index 0 is never an instruction. Inner blocks are skipped by counting: for IF(1) IF(2)
    // ENDIF(3) ENDIF(4), the search from 4 raises depth at 3, lowers it at 2, and links 1.
    for (int32_t i = close - 1; i >= 1 && ctx.code[i].Opcode != Op::kSectionEnd; --i) {
        const Op op = ctx.code[i].Opcode;
        if (op == closer) {
            ++depth;
        } else if (op == opener && depth > 0) {
            --depth;
        } else if (op == opener) {
            // Both ends get a nonzero Link, which FindUnclosedBlock relies on to tell closed
            // openers from open ones.
            ctx.code[i].Link = close;
            ctx.code[close].Link = i;
            return "";
        }
    }
    return missing;
}

std::string CompileLabelName(CompileContext& ctx, Op op) {
    const std::string name = ctx.Word(2);
    if (name.empty()) return "Missing label name";
    ctx.code[ctx.Emit(op)].LabelName = name;
    if (const std::string extra = ctx.Word(3); !extra.empty()) {
        return "Unexpected extra word: " + extra;
    }
    return "";
}

// The SectionEnd that closes the section holding instruction i.
int32_t SectionEndAfter(const InstructionList& code, int32_t i) {
    // Returns Count() when no SectionEnd follows i.
    while (i < code.Count() && code[i].Opcode != Op::kSectionEnd)
        ++i;
    return i;
}

// Searches case-insensitively from the first instruction through last, which covers earlier
// sections and labels after the goto. The first match wins, and 0 means none.
int32_t FindLabel(const InstructionList& code, const std::string& name, int32_t last) {
    for (int32_t j = 1; j <= last; ++j) {
        if (code[j].Opcode == Op::kLabel && EqualsNoCase(code[j].LabelName, name)) return j;
    }
    return 0;
}

}  // namespace

std::string CompileIf(CompileContext& ctx) {
    return CompileCondition(ctx, Op::kIf);
}
std::string CompileDoWhile(CompileContext& ctx) {
    return CompileCondition(ctx, Op::kDoWhile);
}

std::string CompileEndIf(CompileContext& ctx) {
    return CompileClose(ctx, Op::kIf, Op::kEndIf, "Preceding If is missing");
}

std::string CompileLoop(CompileContext& ctx) {
    return CompileClose(ctx, Op::kDoWhile, Op::kLoop, "Preceding DoWhile is missing");
}

std::string CompileLabel(CompileContext& ctx) {
    return CompileLabelName(ctx, Op::kLabel);
}
std::string CompileGoto(CompileContext& ctx) {
    return CompileLabelName(ctx, Op::kGoto);
}

std::string CompileForEachFile(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return "Unexpected extra word" + extra;
    }
    // A file walk needs folders that were selected before compiling.
    if (!ctx.foldersSelected) return "No folders selected";
    ctx.Emit(Op::kForEachFile);
    return "";
}

std::string CompileNextFile(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return "Unexpected extra word: " + extra;
    }
    const int32_t next = ctx.Emit(Op::kNextFile);
    // No depth counting: walks cannot be nested.
    for (int32_t i = next - 1; i >= 1 && ctx.code[i].Opcode != Op::kSectionEnd; --i) {
        if (ctx.code[i].Opcode == Op::kForEachFile) {
            ctx.code[i].Link = next;
            ctx.code[next].Link = i;
            return "";
        }
    }
    return "Preceding ForEachFile is missing";
}

// Runs once every instruction has been compiled, so a GOTO can jump forward to a label later in
// its own section. Returns the name of the first label that cannot be found, or an empty text when
// all are resolved.
std::string ResolveLabels(InstructionList& code) {
    for (int32_t i = 1; i <= code.Count(); ++i) {
        if (code[i].Opcode != Op::kGoto) continue;
        const int32_t label = FindLabel(code, code[i].LabelName, SectionEndAfter(code, i));
        if (label == 0) return code[i].LabelName;
        code[i].Link = label;
    }
    return "";
}

// Reports the first opener from index from on whose Link is still 0. A closer without an opener is
// not reported here, because CompileClose returned that error already. An empty UnclosedBlock
// means every block is closed.
UnclosedBlock FindUnclosedBlock(const InstructionList& code, int32_t from) {
    for (int32_t i = from; i <= code.Count(); ++i) {
        if (code[i].Link != 0) continue;
        switch (code[i].Opcode) {
            case Op::kIf:
                return {i, "Closing ENDIF is missing"};
            case Op::kDoWhile:
                return {i, "Closing LOOP is missing"};
            case Op::kForEachFile:
                return {i, "Closing NEXTFILE is missing"};
            default:
                break;
        }
    }
    return {};
}

}  // namespace elq::lang
