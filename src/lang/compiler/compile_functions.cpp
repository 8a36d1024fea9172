// Compiling the function forms of LET: LET target = FUNCTION parameter1 ... parameter9.
#include <array>
#include <string_view>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/functions.h"

namespace elq::lang {

namespace {

constexpr int kMaxParameters = 9;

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
    Status remembered;
    for (int k = 1; k <= kMaxParameters; ++k) {
        const std::string word = ctx.Word(k + 4);
        if (word.empty()) {
            if (k - 1 < spec.minCount) return Status::Error(spec.countMessage);
            break;
        }
        if (k > spec.maxCount) return Status::Error("Unexpected extra word: " + word);
        Status stop = ReadParameter(ctx, let, spec, k, word, remembered);
        if (!stop.ok()) return stop;
    }
    // RANDOM takes no bounds or both; a lone word stays the extra word it always was.
    if (spec.code == kFnRandom && !ctx.Word(5).empty() && ctx.Word(6).empty()) {
        return Status::Error("Unexpected extra word: " + ctx.Word(5));
    }
    return remembered;
}

}  // namespace elq::lang
