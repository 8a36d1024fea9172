// Compile routines of the instructions of the language core: variables and LET, control flow,
// the file walk and the console. Each reads CompileContext::words and returns an error text.
#pragma once

#include <string>

#include "lang/compiler/compiler.h"

namespace elq::lang {

std::string CompileDeclare(CompileContext& ctx);
std::string CompileLet(CompileContext& ctx);
std::string CompileForEachFile(CompileContext& ctx);
std::string CompileNextFile(CompileContext& ctx);
std::string CompileIf(CompileContext& ctx);
std::string CompileEndIf(CompileContext& ctx);
std::string CompileDoWhile(CompileContext& ctx);
std::string CompileLoop(CompileContext& ctx);
std::string CompileLabel(CompileContext& ctx);
std::string CompileGoto(CompileContext& ctx);
std::string CompileElse(CompileContext& ctx);
std::string CompileElseIf(CompileContext& ctx);
std::string CompileSub(CompileContext& ctx);
std::string CompileEndSub(CompileContext& ctx);
std::string CompileReturn(CompileContext& ctx);
std::string CompileCall(CompileContext& ctx);
std::string CompileRandomize(CompileContext& ctx);
std::string CompileDisplay(CompileContext& ctx);
std::string CompileInput(CompileContext& ctx);

// The function forms of LET; the LET instruction exists already with its target as operand 1.
// name is word 4 in upper case. Returns false when name is not a function.
bool IsFunctionName(const std::string& name);
// True for the function names that a declared variable of the same name hides (MIN, MAX,
// CHAINEND, TRACKCOUNT): programs that declared such a variable keep reading it.
bool GivesWayToVariable(const std::string& name);
std::string CompileFunction(CompileContext& ctx, int32_t let, const std::string& name);

// Links every GOTO to the first LABEL of its name before the end of its own section. Returns
// the label of the first GOTO that finds none, or the empty text.
std::string ResolveLabels(InstructionList& code);
// Links every CALL to the SUB of its name. Returns the first CALL that finds none, or 0.
int32_t ResolveCalls(InstructionList& code);

// The first IF, DOWHILE or FOREACHFILE from instruction from on left without its partner, and
// the message for it; 0 and the empty text when every block is closed.
struct UnclosedBlock {
    int32_t instruction = 0;
    std::string message;
};
UnclosedBlock FindUnclosedBlock(const InstructionList& code, int32_t from);

}  // namespace elq::lang
