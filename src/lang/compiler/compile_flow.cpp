// Compiling the blocks: IF/ENDIF, DOWHILE/LOOP, LABEL/GOTO, FOREACHFILE/NEXTFILE and
// FOREACHEVENT/NEXTEVENT.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/expression.h"

namespace elq::lang {

namespace {

// The words from 2 to the end of the line, trimmed.
std::vector<std::string> WordsAfterKeyword(const CompileContext& ctx) {
    std::vector<std::string> words;
    for (int k = 2; k <= ctx.LastWord(); ++k)
        words.push_back(ctx.Word(k));
    return words;
}

// A FOREACHEVENT after instruction from and before instruction to that no NEXTEVENT has closed
// yet: a block that closes around it would cross the walk, which its jumps cannot follow.
Status CrossedWalk(const InstructionList& code, int32_t from, int32_t to) {
    for (int32_t i = from + 1; i < to; ++i) {
        if (code[i].Opcode == Op::kForEachEvent && code[i].Link == 0) {
            return Status::Error("Closing NEXTEVENT is missing");
        }
    }
    return Status::Ok();
}

// IF, ELSEIF and DOWHILE: a single comparison keeps the classic form (and its shortcut); any
// other condition becomes steps of the instruction.
Status CompileTest(CompileContext& ctx, Op op) {
    CompiledExpr expr;
    const Status error = CompileCondition(ctx.vars, SplitTokens(WordsAfterKeyword(ctx)), expr);
    if (!error.ok()) return error;
    Instruction& ins = ctx.code[ctx.Emit(op)];
    OperandRef left;
    OperandRef right;
    if (IsOneComparison(expr, left, right, ins.Compare, ins.CompareOperator)) {
        ins.SetOperand(1, left);
        ins.SetOperand(2, right);
    } else {
        ins.Expr = ctx.code.AddSteps(FuseSteps(ctx.vars, expr.steps));
    }
    return Status::Ok();
}

// The innermost IF before instruction before, in the same section, that no ENDIF has closed;
// 0 when there is none.
int32_t FindOpenIf(const CompileContext& ctx, int32_t before) {
    int depth = 0;
    for (int32_t i = before - 1; i >= 1 && ctx.code[i].Opcode != Op::kSectionEnd; --i) {
        const Op op = ctx.code[i].Opcode;
        if (op == Op::kEndIf) {
            ++depth;
        } else if (op == Op::kIf && depth > 0) {
            --depth;
        } else if (op == Op::kIf) {
            return i;
        }
    }
    return 0;
}

// The last test (the IF or its latest ELSEIF) of the IF at index open, or 0 when the IF has
// an ELSE already. Each test links to the ELSE before the next branch.
int32_t LastTest(const InstructionList& code, int32_t open) {
    int32_t test = open;
    while (code[test].Link != 0) {
        const int32_t branch = code[test].Link;
        if (code[branch + 1].Opcode != Op::kElseIf) return 0;
        test = branch + 1;
    }
    return test;
}

// ELSE, and the ELSE that starts an ELSEIF: the branch before it jumps here when its test
// fails, and the branch that ran jumps on from here to the ENDIF.
Status CompileBranch(CompileContext& ctx, bool elseIf) {
    if (!elseIf) {
        if (const std::string extra = ctx.Word(2); !extra.empty()) {
            return Status::Error("Unexpected extra word: " + extra);
        }
    }
    const int32_t branch = ctx.Emit(Op::kElse);
    const int32_t open = FindOpenIf(ctx, branch);
    if (open == 0) return Status::Error("Preceding If is missing");
    const int32_t test = LastTest(ctx.code, open);
    if (test == 0) return Status::Error(elseIf ? "ELSEIF after ELSE" : "Second ELSE in one IF");
    if (Status crossed = CrossedWalk(ctx.code, test, branch); !crossed.ok()) return crossed;
    if (elseIf) {
        if (Status error = CompileTest(ctx, Op::kElseIf); !error.ok()) return error;
    }
    ctx.code[test].Link = branch;
    return Status::Ok();
}

// ENDIF: every ELSE of the IF jumps here, and the last test jumps past it when it fails.
Status CompileEndIfChain(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    const int32_t close = ctx.Emit(Op::kEndIf);
    const int32_t open = FindOpenIf(ctx, close);
    if (open == 0) return Status::Error("Preceding If is missing");
    if (Status crossed = CrossedWalk(ctx.code, open, close); !crossed.ok()) return crossed;
    for (int32_t test = open;;) {
        const int32_t branch = ctx.code[test].Link;
        if (branch == 0) {
            ctx.code[test].Link = close;
            break;
        }
        ctx.code[branch].Link = close;
        if (ctx.code[branch + 1].Opcode != Op::kElseIf) break;
        test = branch + 1;
    }
    ctx.code[close].Link = open;
    return Status::Ok();
}

// Appends the closing instruction and links it with the nearest open opener before it in its
// own section: a block never reaches back over a SectionEnd.
Status CompileClose(CompileContext& ctx, Op opener, Op closer, const char* missing) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    const int32_t close = ctx.Emit(closer);
    int depth = 0;
    for (int32_t i = close - 1; i >= 1 && ctx.code[i].Opcode != Op::kSectionEnd; --i) {
        const Op op = ctx.code[i].Opcode;
        if (op == closer) {
            ++depth;
        } else if (op == opener && depth > 0) {
            --depth;
        } else if (op == opener) {
            if (Status crossed = CrossedWalk(ctx.code, i, close); !crossed.ok()) return crossed;
            ctx.code[i].Link = close;
            ctx.code[close].Link = i;
            return Status::Ok();
        }
    }
    return Status::Error(missing);
}

Status CompileLabelName(CompileContext& ctx, Op op) {
    const std::string name = ctx.Word(2);
    if (name.empty()) return Status::Error("Missing label name");
    ctx.code[ctx.Emit(op)].LabelName = name;
    if (const std::string extra = ctx.Word(3); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    return Status::Ok();
}

// The SectionEnd that closes the section holding instruction i.
int32_t SectionEndAfter(const InstructionList& code, int32_t i) {
    while (i < code.Count() && code[i].Opcode != Op::kSectionEnd)
        ++i;
    return i;
}

int32_t FindLabel(const InstructionList& code, const std::string& name, int32_t last) {
    for (int32_t j = 1; j <= last; ++j) {
        if (code[j].Opcode == Op::kLabel && EqualsNoCase(code[j].LabelName, name)) return j;
    }
    return 0;
}

}  // namespace

Status CompileIf(CompileContext& ctx) {
    return CompileTest(ctx, Op::kIf);
}
Status CompileDoWhile(CompileContext& ctx) {
    return CompileTest(ctx, Op::kDoWhile);
}
Status CompileElse(CompileContext& ctx) {
    return CompileBranch(ctx, false);
}
Status CompileElseIf(CompileContext& ctx) {
    return CompileBranch(ctx, true);
}

Status CompileEndIf(CompileContext& ctx) {
    return CompileEndIfChain(ctx);
}

Status CompileLoop(CompileContext& ctx) {
    return CompileClose(ctx, Op::kDoWhile, Op::kLoop, "Preceding DoWhile is missing");
}

Status CompileLabel(CompileContext& ctx) {
    return CompileLabelName(ctx, Op::kLabel);
}
Status CompileGoto(CompileContext& ctx) {
    return CompileLabelName(ctx, Op::kGoto);
}

Status CompileForEachFile(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word" + extra);
    }
    if (!ctx.foldersSelected) return Status::Error("No folders selected");
    ctx.Emit(Op::kForEachFile);
    return Status::Ok();
}

Status CompileNextFile(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    const int32_t next = ctx.Emit(Op::kNextFile);
    // No depth counting: walks cannot be nested.
    for (int32_t i = next - 1; i >= 1 && ctx.code[i].Opcode != Op::kSectionEnd; --i) {
        if (ctx.code[i].Opcode == Op::kForEachFile) {
            if (Status crossed = CrossedWalk(ctx.code, i, next); !crossed.ok()) return crossed;
            ctx.code[i].Link = next;
            ctx.code[next].Link = i;
            return Status::Ok();
        }
    }
    return Status::Error("Preceding ForEachFile is missing");
}

// FOREACHEVENT [chain]: without a word the walk takes chain Chain.
Status CompileForEachEvent(CompileContext& ctx) {
    const std::string word = ctx.Word(2);
    if (word.empty()) return CompileNoWords(ctx, Op::kForEachEvent);
    const OperandRef chain = ResolveOperand(ctx.vars, word);
    if (chain.slot <= 0) return Status::Error("Unknown variable " + word);
    if (ctx.vars[chain.slot].Type != VarType::kNumeric) {
        return Status::Error("Variable is not numeric: " + word);
    }
    ctx.code[ctx.Emit(Op::kForEachEvent)].SetOperand(1, chain);
    if (const std::string extra = ctx.Word(3); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    return Status::Ok();
}

// NEXTEVENT closes the nearest open FOREACHEVENT; a block opened inside the walk must be
// closed first, since the walk jumps back over its end.
Status CompileNextEvent(CompileContext& ctx) {
    const Status closed =
        CompileClose(ctx, Op::kForEachEvent, Op::kNextEvent, "Preceding ForEachEvent is missing");
    if (!closed.ok()) return closed;
    const int32_t next = ctx.code.Count();
    if (const UnclosedBlock open = FindUnclosedBlock(ctx.code, ctx.code[next].Link + 1);
        open.instruction != 0 && open.instruction < next) {
        return open.status;
    }
    return Status::Ok();
}

Status ResolveLabels(InstructionList& code) {
    for (int32_t i = 1; i <= code.Count(); ++i) {
        if (code[i].Opcode != Op::kGoto) continue;
        const int32_t label = FindLabel(code, code[i].LabelName, SectionEndAfter(code, i));
        if (label == 0) return Status::Error("Goto label not found: " + code[i].LabelName);
        code[i].Link = label;
    }
    return Status::Ok();
}

UnclosedBlock FindUnclosedBlock(const InstructionList& code, int32_t from) {
    for (int32_t i = from; i <= code.Count(); ++i) {
        const int32_t link = code[i].Link;
        // An IF is closed once its ENDIF has linked its ELSEs too.
        if (code[i].Opcode == Op::kIf && link != 0 && code[link].Opcode == Op::kElse &&
            code[link].Link == 0) {
            return {i, Status::Error("Closing ENDIF is missing")};
        }
        if (link != 0) continue;
        switch (code[i].Opcode) {
            case Op::kIf:
                return {i, Status::Error("Closing ENDIF is missing")};
            case Op::kSub:
                return {i, Status::Error("Closing ENDSUB is missing")};
            case Op::kDoWhile:
                return {i, Status::Error("Closing LOOP is missing")};
            case Op::kForEachFile:
                return {i, Status::Error("Closing NEXTFILE is missing")};
            case Op::kForEachEvent:
                return {i, Status::Error("Closing NEXTEVENT is missing")};
            default:
                break;
        }
    }
    return {};
}

}  // namespace elq::lang
