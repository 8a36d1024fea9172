// Expressions and compound conditions: `(Databyte1 + 12) * 2 - Y / 3`, `Type = 1 AND NOT
// Channel = 10`. The compiler turns the words into a short list of steps for a small stack
// machine; a condition leaves 1 (holds) or 0 on the stack. AND and OR jump over their right
// side as soon as the result is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "lang/compiler/instruction.h"

namespace elq::lang {

class VariableTable;
struct Variable;

// The words that join and negate conditions and the remainder operator; no variable may take
// their names.
bool IsReservedWord(std::string_view upper);
// An operator standing as a word of its own: + - * / and the reserved words.
bool IsOperatorWord(std::string_view upper);
// Whether a word whose first character is "-" and second c is a negative number (not a minus
// before a name): c is a digit, a point or the & of &H and &O.
bool IsNumberStart(char c);

// The tokens of words: a parenthesis or a unary minus that touches its operand is split off
// (`(A` `-B)`); quoted texts stay whole.
std::vector<std::string> SplitTokens(const std::vector<std::string>& words);

// Every value on the stack takes a word of its own and every operator another, so a line of
// kMaxExpressionWords words stays below this depth.
constexpr int kMaxExprDepth = 128;

enum class ExprKind : int8_t { kNumber, kText, kCondition };

// What an expression compiled into, and what the caller may make of it.
struct CompiledExpr {
    ExprKind kind = ExprKind::kNumber;
    std::vector<ExprStep> steps;  // ends with kEnd; empty for a lone text operand
    OperandRef text;              // the operand when kind is kText
};

// How unknown words are quoted in messages: LET quotes them in upper case, IF as written.
enum class WordCase : int8_t { kAsWritten, kUpper };

// Compiles tokens as a number (LET's right side) or as a condition (IF, ELSEIF, DOWHILE; a
// THEN at the end is ignored). Fails with the message of the first faulty word.
Status CompileNumber(VariableTable& vars, const std::vector<std::string>& tokens, WordCase quoting,
                     CompiledExpr& out);
Status CompileCondition(VariableTable& vars, const std::vector<std::string>& tokens,
                        CompiledExpr& out);

// The classic forms an expression may reduce to, so that such lines run as before (and by the
// interpreter's shortcuts). A lone operand: `A`, `(A)`.
bool IsLoneOperand(const CompiledExpr& expr, OperandRef& operand);
// Two operands and one operator of + - * / MOD; op is the operator's step.
bool IsOneOperation(const CompiledExpr& expr, OperandRef& left, OperandRef& right, ExprOp& op);
// One comparison of two operands; word is the comparison as the user writes it.
bool IsOneComparison(const CompiledExpr& expr, OperandRef& left, OperandRef& right,
                     CompareOp& compare, std::string& word);

// The steps with each push of a plain operand fused into the operation that takes it (fewer
// steps to run), and divisions by constants turned into multiplications; jump targets follow.
std::vector<ExprStep> FuseSteps(const VariableTable& vars, const std::vector<ExprStep>& steps);

// Runs the steps from first (an index into steps) to their kEnd and returns the value on top.
// Throws RunError on overflow, division by zero or an operand outside the table.
int32_t EvalExpr(const VariableTable& vars, const ExprStep* steps, int32_t first);

}  // namespace elq::lang
