// Compiling LET: its plain form and its expressions.
#include <string>
#include <vector>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/expression.h"
#include "lang/compiler/functions.h"

namespace elq::lang {

namespace {

// Reads a one-word source: a known variable is used as it is, otherwise the word is added as a
// constant. The types are compared only after the extra-word check, so an extra word is reported
// before any type mismatch.
Status CompilePlainSource(CompileContext& ctx, int32_t let, const std::string& source) {
    const VarType targetType = ctx.vars[ctx.code[let].OperandSlot[1]].Type;
    const std::string upper = ToUpper(source);
    const OperandRef variable = LookupVariable(ctx.vars, source);
    const bool isVariable = variable.slot != 0;
    OperandRef operand = variable;
    if (!isVariable) {
        // AddConstant reports a missing end quote or a word that is neither variable nor constant
        // through the two sentinel values tested below.
        const int32_t constant = AddConstant(ctx.vars, source);
        if (constant == kConstantOpenQuote) return Status::Error("End quote (') missing: " + upper);
        if (constant == kConstantNotAConstant)
            return Status::Error("Unknown variable or function: " + upper);
        operand = {constant, 0};
    }
    ctx.code[let].SetOperand(2, operand);
    if (const std::string extra = ctx.Word(5); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    const VarType sourceType = ctx.vars[operand.slot].Type;
    if (targetType == VarType::kString && sourceType == VarType::kNumeric) {
        return Status::Error("Can't assign a numeric value to a string variable");
    }
    if (targetType == VarType::kNumeric && sourceType == VarType::kString) {
        // The message differs by whether the string came from a variable or from a quoted
        // constant.
        return Status::Error(isVariable ? "Can't assign a string value to a numeric variable"
                                        : "Can't Let a string value to a numeric variable");
    }
    return Status::Ok();
}

// The words from k to the end of the line, trimmed.
std::vector<std::string> WordsFrom(const CompileContext& ctx, int k) {
    std::vector<std::string> words;
    for (; k <= ctx.LastWord(); ++k)
        words.push_back(ctx.Word(k));
    return words;
}

// Maps the operator of a single-operation expression to its classic function code; any operator
// not listed here gives kFnModulus.
FunctionCode FunctionOfOperation(ExprOp op) {
    switch (op) {
        case ExprOp::kAdd:
            return kFnAdd;
        case ExprOp::kSubtract:
            return kFnSubtract;
        case ExprOp::kMultiply:
            return kFnMultiply;
        case ExprOp::kDivide:
            return kFnDivide;
        default:
            return kFnModulus;
    }
}

// LET target = expression. A lone operand and a single operation compile to the classic forms.
Status CompileExpressionSource(CompileContext& ctx, int32_t let) {
    // The source is compiled as a whole from word 4 on, upper-cased, and the result's kind decides
    // whether it is text or numeric.
    CompiledExpr expr;
    const Status error =
        CompileNumber(ctx.vars, SplitTokens(WordsFrom(ctx, 4)), WordCase::kUpper, expr);
    if (!error.ok()) return error;
    Instruction& ins = ctx.code[let];
    const VarType targetType = ctx.vars[ins.OperandSlot[1]].Type;
    const bool text = expr.kind == ExprKind::kText;
    if (targetType == VarType::kString && !text) {
        return Status::Error("Can't assign a numeric value to a string variable");
    }
    if (targetType == VarType::kNumeric && text) {
        return Status::Error("Can't assign a string value to a numeric variable");
    }
    SetExpressionSource(ctx, let, expr);
    return Status::Ok();
}

// More than one word, or one that opens a parenthesis or negates a name, is an expression.
bool IsExpression(const CompileContext& ctx, const std::string& source) {
    return !ctx.Word(5).empty() || SplitTokens({source}).size() > 1;
}

}  // namespace

// Picks the most compact form: a lone operand fills only operand 2 and leaves FunctionCode
// untouched; one arithmetic operation becomes the matching function on operands 2 and 3; anything
// else stores its fused steps and is marked kFnExpression.
void SetExpressionSource(CompileContext& ctx, int32_t let, const CompiledExpr& expr) {
    Instruction& ins = ctx.code[let];
    OperandRef left;
    OperandRef right;
    ExprOp op = ExprOp::kEnd;
    if (IsLoneOperand(expr, left)) {
        ins.SetOperand(2, left);
    } else if (IsOneOperation(expr, left, right, op)) {
        ins.FunctionCode = FunctionOfOperation(op);
        ins.SetOperand(2, left);
        ins.SetOperand(3, right);
    } else {
        ins.FunctionCode = kFnExpression;
        ins.Expr = ctx.code.AddSteps(FuseSteps(ctx.vars, expr.steps));
    }
}

Status CompileLet(CompileContext& ctx) {
    // The check ignores case, so Pointer and pointer are refused too.
    if (ToUpper(ctx.Word(2)) == "POINTER") {
        return Status::Error(
            "You can't assign a value to Pointer this way, use instruction SetEvent");
    }
    // The call form is handed off before any LET is emitted.
    if (IsCallSource(ctx)) return CompileLetCall(ctx);
    // The LET is emitted and its target set before the target is validated, so the instruction
    // exists even when the line fails.
    const int32_t let = ctx.Emit(Op::kLet);
    const OperandRef target = LookupVariable(ctx.vars, ctx.words[2]);
    ctx.code[let].SetOperand(1, target);
    if (target.slot == 0) return Status::Error("Unknown variablename: " + ToUpper(ctx.words[2]));
    if (ctx.Word(3) != "=") return Status::Error("Expected = instead of " + ctx.words[3]);
    return CompileLetSource(ctx, let);
}

Status CompileLetSource(CompileContext& ctx, int32_t let) {
    const std::string source = ctx.Word(4);
    if (source.empty())
        return Status::Error("Missing constant, variable or function to assign to " + ctx.words[2]);
    // TEXT is a function only when a word follows that is not an operator: LET S = TEXT N calls
    // it, while a line such as LET S = TEXT with nothing after it falls through to the variable
    // and expression checks below.
    if (const std::string name = ToUpper(source); IsTextFunction(name, ctx.Word(5))) {
        return CompileFunction(ctx, let, name);
    } else if (IsFunctionName(name) && name != "TEXT") {
        // The newer function names give way to a variable of that name.
        if (!GivesWayToVariable(name) || LookupVariable(ctx.vars, source).slot == 0) {
            return CompileFunction(ctx, let, name);
        }
    }
    // An expression is tested only after the function forms, and the plain form is used last.
    if (IsExpression(ctx, source)) return CompileExpressionSource(ctx, let);
    return CompilePlainSource(ctx, let, source);
}

}  // namespace elq::lang
