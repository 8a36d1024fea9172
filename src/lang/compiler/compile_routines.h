// Compile routines of the instructions of the language core: variables and LET, control flow,
// the file walk and the console. Each reads CompileContext::words and returns how it went.
#pragma once

#include <string>

#include "lang/compiler/compiler.h"
#include "lang/compiler/expression.h"

namespace elq::lang {

Status CompileDeclare(CompileContext& ctx);
Status CompileLet(CompileContext& ctx);
Status CompileForEachFile(CompileContext& ctx);
Status CompileNextFile(CompileContext& ctx);
Status CompileForEachEvent(CompileContext& ctx);
Status CompileNextEvent(CompileContext& ctx);
Status CompileIf(CompileContext& ctx);
Status CompileEndIf(CompileContext& ctx);
Status CompileDoWhile(CompileContext& ctx);
Status CompileLoop(CompileContext& ctx);
Status CompileLabel(CompileContext& ctx);
Status CompileGoto(CompileContext& ctx);
Status CompileElse(CompileContext& ctx);
Status CompileElseIf(CompileContext& ctx);
Status CompileSub(CompileContext& ctx);
Status CompileEndSub(CompileContext& ctx);
Status CompileReturn(CompileContext& ctx);
Status CompileCall(CompileContext& ctx);
Status CompileRandomize(CompileContext& ctx);
Status CompileDisplay(CompileContext& ctx);
Status CompileInput(CompileContext& ctx);

// The function forms of LET; the LET instruction exists already with its target as operand 1.
// name is word 4 in upper case. Returns false when name is not a function.
bool IsFunctionName(const std::string& name);
// True for the function names that a declared variable of the same name hides (MIN, MAX,
// CHAINEND, TRACKCOUNT): programs that declared such a variable keep reading it.
bool GivesWayToVariable(const std::string& name);
Status CompileFunction(CompileContext& ctx, int32_t let, const std::string& name);
// TEXT names the system variable Text as well: it is the function only with an operand after
// it (LET S = TEXT N), not alone or before an operator (LET S = Text).
bool IsTextFunction(const std::string& name, const std::string& nextWord);

// Makes LET instruction let (its target set) compute the numeric or text expression: a lone
// operand and a single operation take the classic forms, anything else runs its steps.
void SetExpressionSource(CompileContext& ctx, int32_t let, const CompiledExpr& expr);

// Links every GOTO to the first LABEL of its name before the end of its own section. Fails,
// naming the label, at the first GOTO that finds none.
Status ResolveLabels(InstructionList& code);
// The source of LET instruction let, whose target is set: words 4 on.
Status CompileLetSource(CompileContext& ctx, int32_t let);
// LET target = CALL name arguments: the CALL, then a LET of the target from the SUB's result.
// IsCallSource tells such a line (unless a variable named CALL is in reach).
bool IsCallSource(const CompileContext& ctx);
Status CompileLetCall(CompileContext& ctx);

// Links every CALL to the SUB of its name and checks its arguments, and every LET = CALL to the
// SUB's result. The first CALL that fails, with its message; instruction 0 when all are linked.
struct CallFault {
    int32_t instruction = 0;
    Status status;
};
CallFault ResolveCalls(CompileContext& ctx);

// The first IF, DOWHILE, FOREACHFILE, FOREACHEVENT or SUB from instruction from on left without its
// partner, and the failure naming it; 0 and success when every block is closed.
struct UnclosedBlock {
    int32_t instruction = 0;
    Status status;
};
UnclosedBlock FindUnclosedBlock(const InstructionList& code, int32_t from);

}  // namespace elq::lang
