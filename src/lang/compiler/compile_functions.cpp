// Compiling the function forms of LET: LET target = FUNCTION parameter1 ... parameter9.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/functions.h"

namespace elq::lang {

namespace {

// How a function's parameters are read and what is said about them. The messages that name a
// word are followed by it.
struct FunctionSpec {
    std::string_view name;
    FunctionCode code;
    VarType result;
    VarType firstParameter;   // type of parameter 1
    VarType otherParameters;  // type of parameters 2 and on
    int minCount;
    int maxCount;
    const char* targetMessage;       // result type does not fit the target
    const char* countMessage;        // fewer than minCount parameters
    const char* firstWrongVariable;  // parameter 1 is a variable of the wrong type
    const char* firstWrongConstant;  // parameter 1 is no variable and fails the quote test
    const char* otherWrongVariable;
    const char* otherWrongConstant;
    const char* constantFailed;  // AddConstant refused the word (the compile goes on)
};

constexpr VarType kNum = VarType::kNumeric;
constexpr VarType kStr = VarType::kString;

constexpr const char* kAtLeastTwo = "Function requires at least 2 parameters";
constexpr const char* kExactlyTwo = "Function requires 2 parameters";
constexpr const char* kOne = "Function requires a parameters";
constexpr const char* kNotNumeric = "Variable is not numeric: ";
constexpr const char* kExpectNumeric = "Expected numeric variable or constant: ";
constexpr const char* kNotString = "Variable is not type string: ";
constexpr const char* kExpectString = "Expected variable or constant of type string: ";
constexpr const char* kUnknown = "Unknown variable: ";
constexpr const char* kOpenQuote = "End quote (') is missing: ";
constexpr const char* kOneParameter = "Function requires 1 parameter";

constexpr std::array<FunctionSpec, kFunctionCount - 1> kFunctions = {{
    {"ADD", kFnAdd, kNum, kNum, kNum, 2, 9, "Can't use Add function with string variable ",
     kAtLeastTwo, kNotNumeric, kExpectNumeric, kNotNumeric, kExpectNumeric, kUnknown},
    {"SUBTRACT", kFnSubtract, kNum, kNum, kNum, 2, 2,
     "Can't use Subtract function with string variable ", kExactlyTwo, kNotNumeric, kExpectNumeric,
     kNotNumeric, kExpectNumeric, kUnknown},
    {"MULTIPLY", kFnMultiply, kNum, kNum, kNum, 2, 9,
     "Can't use Multiply function with string variable ", kAtLeastTwo, kNotNumeric, kExpectNumeric,
     kNotNumeric, kExpectNumeric, kUnknown},
    {"DIVIDE", kFnDivide, kNum, kNum, kNum, 2, 2, "Can't use Divide function with string variable ",
     kExactlyTwo, kNotNumeric, kExpectNumeric, kNotNumeric, kExpectNumeric, kUnknown},
    {"MODULUS", kFnModulus, kNum, kNum, kNum, 2, 2,
     "Can't use Modulus function with string variable ", kExactlyTwo, kNotNumeric, kExpectNumeric,
     kNotNumeric, kExpectNumeric, kUnknown},
    // RANDOM alone, or RANDOM low high.
    {"RANDOM", kFnRandom, kNum, kNum, kNum, 0, 2, "Can't use Random function with string variable ",
     kExactlyTwo, kNotNumeric, kExpectNumeric, kNotNumeric, kExpectNumeric, kUnknown},
    {"CONCATENATE", kFnConcatenate, kStr, kStr, kStr, 2, 9,
     "Can't use Concatenate function with numeric variable ", kAtLeastTwo, kNotString,
     kExpectString, kNotString, kExpectString, kOpenQuote},
    {"SUBSTRING", kFnSubstring, kStr, kStr, kNum, 2, 3,
     "Can't use Substring function with numeric variable ", kAtLeastTwo,
     "First parameter must be type string: ", "First parameter must be type string: ",
     "second and third parameter must be numeric: ", "second and third parameter must be numeric: ",
     kUnknown},
    {"STRINGPOSITION", kFnStringPosition, kNum, kStr, kStr, 2, 2,
     "Can't use Stringposition function with string variable ", kExactlyTwo, kNotString,
     kExpectString, kNotString, kExpectString, kOpenQuote},
    {"HEXTONUM", kFnHexToNum, kNum, kStr, kStr, 1, 1,
     "Can't use HexToNum function with string variable ", kOne, "Variable must be of type string: ",
     "Expected string variable or constant: ", "", "", kUnknown},
    {"NUMTOHEX", kFnNumToHex, kStr, kNum, kNum, 1, 1,
     "Can't use NumToHex function with numeric variable ", kOne,
     "Variable must be of type numeric: ", kExpectNumeric, "", "", kUnknown},
    {"MIN", kFnMin, kNum, kNum, kNum, 2, 9, "Can't use Min function with string variable ",
     kAtLeastTwo, kNotNumeric, kExpectNumeric, kNotNumeric, kExpectNumeric, kUnknown},
    {"MAX", kFnMax, kNum, kNum, kNum, 2, 9, "Can't use Max function with string variable ",
     kAtLeastTwo, kNotNumeric, kExpectNumeric, kNotNumeric, kExpectNumeric, kUnknown},
    {"CHAINEND", kFnChainEnd, kNum, kNum, kNum, 0, 0,
     "Can't use ChainEnd function with string variable ", "", "", "", "", "", ""},
    {"TRACKCOUNT", kFnTrackCount, kNum, kNum, kNum, 0, 0,
     "Can't use TrackCount function with string variable ", "", "", "", "", "", ""},
    {"TEXT", kFnText, kStr, kNum, kNum, 1, 1, "Can't use Text function with numeric variable ",
     kOneParameter, kNotNumeric, kExpectNumeric, "", "", kUnknown},
    {"NUMBER", kFnNumber, kNum, kStr, kStr, 1, 1, "Can't use Number function with string variable ",
     kOneParameter, kNotString, kExpectString, "", "", kOpenQuote},
    {"NOTENAME", kFnNoteName, kStr, kNum, kNum, 1, 1,
     "Can't use NoteName function with numeric variable ", kOneParameter, kNotNumeric,
     kExpectNumeric, "", "", kUnknown},
    {"TICKSTOMS", kFnTicksToMs, kNum, kNum, kNum, 1, 1,
     "Can't use TicksToMs function with string variable ", kOneParameter, kNotNumeric,
     kExpectNumeric, "", "", kUnknown},
    {"MSTOTICKS", kFnMsToTicks, kNum, kNum, kNum, 1, 1,
     "Can't use MsToTicks function with string variable ", kOneParameter, kNotNumeric,
     kExpectNumeric, "", "", kUnknown},
}};

const FunctionSpec* FindFunction(std::string_view name) {
    for (const FunctionSpec& spec : kFunctions) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

// Reads parameter k (word k + 4) into operand k + 1. Returns a message that stops the compile,
// or sets remembered for a constant that AddConstant refused.
Status ReadParameter(CompileContext& ctx, int32_t let, const FunctionSpec& spec, int k,
                     const std::string& word, Status& remembered) {
    const bool first = k == 1;
    const VarType wanted = first ? spec.firstParameter : spec.otherParameters;
    const OperandRef variable = LookupVariable(ctx.vars, word);
    if (variable.slot != 0) {
        if (ctx.vars[variable.slot].Type != wanted) {
            return Status::Error((first ? spec.firstWrongVariable : spec.otherWrongVariable) +
                                 word);
        }
        ctx.code[let].SetOperand(k + 1, variable);
        return Status::Ok();
    }
    if (word.starts_with('\'') != (wanted == VarType::kString)) {
        return Status::Error((first ? spec.firstWrongConstant : spec.otherWrongConstant) + word);
    }
    const int32_t constant = AddConstant(ctx.vars, word);
    if (constant < 0) {
        remembered = Status::Error(spec.constantFailed + word);
    } else {
        ctx.code[let].SetOperand(k + 1, {constant, 0});
    }
    return Status::Ok();
}

// One parameter of a function: a word, or a parenthesised expression of several words.
struct Parameter {
    std::string text;  // the words as written, joined by spaces
    std::vector<std::string> words;
};

// A parenthesised parameter whose value a LET into a hidden variable computes first.
struct ComputedParameter {
    int32_t slot = 0;
    CompiledExpr expr;
};

bool StartsGroup(std::string_view word) {
    return word.starts_with('(');
}

// Opening minus closing parentheses of a word, outside quotes.
int ParenthesisBalance(std::string_view word) {
    int balance = 0;
    bool quoted = false;
    for (const char c : word) {
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        balance += (c == '(') - (c == ')');
    }
    return balance;
}

// The parameters from word 5 on: a word that opens a parenthesis takes the words up to the one
// that closes it.
Status GroupParameters(const CompileContext& ctx, std::vector<Parameter>& parameters) {
    int k = 5;
    while (!ctx.Word(k).empty()) {
        Parameter parameter;
        int balance = 0;
        do {
            const std::string word = ctx.Word(k++);
            if (word.empty()) return Status::Error("Closing parenthesis is missing");
            if (!parameter.text.empty()) parameter.text += ' ';
            parameter.text += word;
            parameter.words.push_back(word);
            if (StartsGroup(parameter.words.front())) balance += ParenthesisBalance(word);
        } while (balance > 0);
        parameters.push_back(std::move(parameter));
    }
    return Status::Ok();
}

// An operator between plain parameters (`MIN V + 3 127`) means an expression meant as one
// parameter: the message shows the line with it in parentheses, as it would compile.
Status CheckBareOperators(const CompileContext& ctx, const FunctionSpec& spec,
                          const std::vector<Parameter>& parameters) {
    const auto isOperator = [&](size_t i) {
        if (i >= parameters.size() || parameters[i].words.size() != 1) return false;
        const std::string upper = ToUpper(parameters[i].text);
        return IsOperatorWord(upper) && upper != "AND" && upper != "OR" && upper != "NOT";
    };
    size_t first = 0;
    while (first < parameters.size() && !isOperator(first))
        ++first;
    if (first == parameters.size()) return Status::Ok();
    const VarType wanted = first == 0 ? spec.firstParameter : spec.otherParameters;
    if (wanted != VarType::kNumeric) return Status::Ok();  // the parameter's own message says it
    // The expression: the parameter before the operator, then operator and operand pairs.
    const size_t start = first > 0 && !isOperator(first - 1) ? first - 1 : first;
    size_t end = first;
    while (end + 1 < parameters.size() && (isOperator(end) || isOperator(end + 1)))
        ++end;
    std::string line = ctx.Word(4);
    for (size_t i = 0; i < parameters.size(); ++i) {
        line += i == start ? " (" : " ";
        line += parameters[i].text;
        if (i == end) line += ')';
    }
    return Status::Error("Put an expression in parentheses: " + line);
}

// Parameter k written in parentheses: a lone operand is read as it would be without them; an
// expression (numeric parameters only) gets a hidden variable that a LET before this one fills.
Status ReadGroupParameter(CompileContext& ctx, int32_t let, const FunctionSpec& spec, int k,
                          const Parameter& parameter, std::vector<ComputedParameter>& computed) {
    const bool first = k == 1;
    const VarType wanted = first ? spec.firstParameter : spec.otherParameters;
    CompiledExpr expr;
    const Status error =
        CompileNumber(ctx.vars, SplitTokens(parameter.words), WordCase::kUpper, expr);
    if (!error.ok()) return error;
    OperandRef operand;
    if (IsLoneOperand(expr, operand)) {
        if (ctx.vars[operand.slot].Type != wanted) {
            return Status::Error((first ? spec.firstWrongVariable : spec.otherWrongVariable) +
                                 parameter.text);
        }
        ctx.code[let].SetOperand(k + 1, operand);
        return Status::Ok();
    }
    if (wanted != VarType::kNumeric) {
        return Status::Error((first ? spec.firstWrongConstant : spec.otherWrongConstant) +
                             parameter.text);
    }
    const int32_t slot = ctx.vars.Add("", VarType::kNumeric);
    ctx.code[let].SetOperand(k + 1, {slot, 0});
    computed.push_back({slot, std::move(expr)});
    return Status::Ok();
}

// Puts a LET for each computed parameter before the function's LET at let, which moves to the
// end of the line's instructions.
void ComputeBefore(CompileContext& ctx, int32_t let,
                   const std::vector<ComputedParameter>& computed) {
    if (computed.empty()) return;
    const Instruction call = ctx.code[let];
    for (size_t i = 0; i < computed.size(); ++i) {
        const int32_t at = i == 0 ? let : ctx.Emit(Op::kLet);
        ctx.code[at] = Instruction();
        ctx.code[at].Opcode = Op::kLet;
        ctx.code[at].SetOperand(1, {computed[i].slot, 0});
        SetExpressionSource(ctx, at, computed[i].expr);
    }
    ctx.code[ctx.Emit(Op::kLet)] = call;
}

}  // namespace

std::string_view FunctionName(FunctionCode code) {
    for (const FunctionSpec& spec : kFunctions) {
        if (spec.code == code) return spec.name;
    }
    return "";
}

bool IsFunctionName(const std::string& name) {
    return FindFunction(name) != nullptr;
}

bool GivesWayToVariable(const std::string& name) {
    const FunctionSpec* spec = FindFunction(name);
    return spec != nullptr && spec->code >= kFnMin;
}

bool IsTextFunction(const std::string& name, const std::string& nextWord) {
    return name == "TEXT" && !nextWord.empty() && !IsOperatorWord(ToUpper(nextWord));
}

Status CompileRandomize(CompileContext& ctx) {
    const std::string word = ctx.Word(2);
    if (word.empty()) return Status::Error("Instruction incomplete");
    const OperandRef seed = ResolveOperand(ctx.vars, word);
    if (seed.slot == kConstantOpenQuote || seed.slot == kConstantNotAConstant) {
        return Status::Error("Unknown variable or function: " + word);
    }
    if (ctx.vars[seed.slot].Type != VarType::kNumeric) return Status::Error(kExpectNumeric + word);
    if (const std::string extra = ctx.Word(3); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    ctx.code[ctx.Emit(Op::kRandomize)].SetOperand(1, seed);
    return Status::Ok();
}

Status CompileFunction(CompileContext& ctx, int32_t let, const std::string& name) {
    const FunctionSpec& spec = *FindFunction(name);
    const int32_t target = ctx.code[let].OperandSlot[1];
    if (ctx.vars[target].Type != spec.result)
        return Status::Error(spec.targetMessage + ctx.words[2]);
    ctx.code[let].FunctionCode = spec.code;
    std::vector<Parameter> parameters;
    if (Status grouped = GroupParameters(ctx, parameters); !grouped.ok()) return grouped;
    if (Status bare = CheckBareOperators(ctx, spec, parameters); !bare.ok()) return bare;
    Status remembered;
    std::vector<ComputedParameter> computed;
    for (int k = 1; k <= static_cast<int>(parameters.size()); ++k) {
        const Parameter& parameter = parameters[static_cast<size_t>(k - 1)];
        if (k > spec.maxCount) return Status::Error("Unexpected extra word: " + parameter.text);
        Status stop = parameter.words.size() == 1 && !StartsGroup(parameter.text)
                          ? ReadParameter(ctx, let, spec, k, parameter.text, remembered)
                          : ReadGroupParameter(ctx, let, spec, k, parameter, computed);
        if (!stop.ok()) return stop;
    }
    if (static_cast<int>(parameters.size()) < spec.minCount)
        return Status::Error(spec.countMessage);
    // RANDOM takes no bounds or both; a lone word stays the extra word it always was.
    if (spec.code == kFnRandom && parameters.size() == 1) {
        return Status::Error("Unexpected extra word: " + parameters[0].text);
    }
    if (remembered.ok()) ComputeBefore(ctx, let, computed);
    return remembered;
}

}  // namespace elq::lang
