// Compiling subroutines: SUB with its parameters, ENDSUB, RETURN with or without a value, CALL
// with its arguments and LET = CALL; and, once every section is compiled, linking each CALL to
// its SUB.
//
// A parameter is a variable of its own that only the lines of its SUB see. A CALL saves the
// parameters' values and gives them the arguments'; the return puts the saved values back, so
// every call, recursive ones too, has its own. A RETURN value is a LET of a hidden result
// variable (one per type) followed by the RETURN; LET = CALL is the CALL followed by a LET
// from that variable.
#include <string>
#include <vector>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/expression.h"

namespace elq::lang {

namespace {

constexpr int kFirstParameterWord = 3;

struct Parameter {
    std::string name;
    VarType type = VarType::kNumeric;
};

bool IsSystemVariableName(const std::string& name) {
    for (int32_t slot = 1; slot <= kSystemVariableCount; ++slot) {
        if (EqualsNoCase(SystemVariableName(slot), name)) return true;
    }
    return false;
}

// A word that would read as a constant, an operator or an element is no name.
bool IsPlainName(const std::string& word) {
    const char first = word.front();
    return !IsNumberStart(first) && first != '\'' && first != '-' && first != '(' &&
           word.find_first_of("@)") == std::string::npos && !IsOperatorWord(word);
}

Status CheckParameterName(const std::string& word, const std::vector<Parameter>& params) {
    const std::string upper = ToUpper(word);
    if (IsReservedWord(upper)) return Status::Error("Reserved word: " + word);
    if (!IsPlainName(upper)) return Status::Error("Parameter must be a name: " + word);
    if (IsSystemVariableName(word)) return Status::Error("Parameter is a system variable: " + word);
    for (const Parameter& param : params) {
        if (EqualsNoCase(param.name, word)) return Status::Error("Parameter named twice: " + word);
    }
    return Status::Ok();
}

// The parameters after the SUB's name. As in DECLARE, a type word gives its type to the names
// before it (back to the previous type word); names after the last type word are NUMERIC.
Status ReadParameters(const CompileContext& ctx, std::vector<Parameter>& params) {
    size_t typed = 0;
    for (int k = kFirstParameterWord; k <= ctx.LastWord() && !ctx.Word(k).empty(); ++k) {
        const std::string word = ctx.Word(k);
        if (const std::optional<VarType> type = VarTypeOfWord(word)) {
            if (typed == params.size()) return Status::Error("Parameter name missing: " + word);
            for (; typed < params.size(); ++typed)
                params[typed].type = *type;
            continue;
        }
        if (Status error = CheckParameterName(word, params); !error.ok()) return error;
        params.push_back({word, VarType::kNumeric});
    }
    return Status::Ok();
}

// The argument that starts at word k, up to the word that closes its parentheses; k moves
// past it. An operand as LET takes it, or an expression in parentheses, which a hidden
// variable set just before the CALL carries.
Status CompileArgument(CompileContext& ctx, int& k, OperandRef& ref) {
    const std::string word = ctx.Word(k);
    if (IsOperatorWord(ToUpper(word))) {
        return Status::Error("Unexpected operator: " + word +
                             " (put an expression in parentheses)");
    }
    if (!word.starts_with('(')) {
        ++k;
        ref = ResolveOperand(ctx.vars, word);
        if (ref.slot == kConstantOpenQuote) return Status::Error("End quote (') missing: " + word);
        if (ref.slot == kConstantNotAConstant) {
            return Status::Error("Unknown variable name: " + word);
        }
        return Status::Ok();
    }
    std::vector<std::string> words;
    int depth = 0;
    do {
        const std::string part = ctx.Word(k++);
        if (part.empty()) return Status::Error("Closing parenthesis is missing");
        for (const std::string& token : SplitTokens({part}))
            depth += token == "(" ? 1 : token == ")" ? -1 : 0;
        words.push_back(part);
    } while (depth > 0);
    CompiledExpr expr;
    const Status error = CompileNumber(ctx.vars, SplitTokens(words), WordCase::kUpper, expr);
    if (!error.ok()) return error;
    if (expr.kind == ExprKind::kText) {
        ref = expr.text;
    } else if (!IsLoneOperand(expr, ref)) {
        ref = {ctx.vars.Add("", VarType::kNumeric), 0};
        const int32_t let = ctx.Emit(Op::kLet);
        ctx.code[let].SetOperand(1, ref);
        SetExpressionSource(ctx, let, expr);
    }
    return Status::Ok();
}

// CALL name and its arguments from word first on; returns the CALL's index in call.
Status CompileCallFrom(CompileContext& ctx, int first, int32_t& call) {
    const std::string name = ctx.Word(first - 1);
    if (name.empty()) return Status::Error("Missing SUB name");
    std::vector<OperandRef> args;
    for (int k = first; k <= ctx.LastWord() && !ctx.Word(k).empty();) {
        if (args.size() == kMaxOperands) {
            return Status::Error("Unexpected extra word: " + ctx.Word(k) +
                                 " (a CALL passes at most " + std::to_string(kMaxOperands) +
                                 " values)");
        }
        OperandRef ref;
        if (Status error = CompileArgument(ctx, k, ref); !error.ok()) return error;
        args.push_back(ref);
    }
    call = ctx.Emit(Op::kCall);
    Instruction& ins = ctx.code[call];
    ins.LabelName = name;
    ins.FunctionCode = static_cast<int16_t>(args.size());
    for (size_t k = 0; k < args.size(); ++k)
        ins.SetOperand(static_cast<int>(k) + 1, args[k]);
    return Status::Ok();
}

// The type of RETURN's value, tried on copies: a text when it compiles as the source of a LET
// to a STRING, else a number (whose compile then reports any fault).
VarType ReturnValueType(const CompileContext& ctx) {
    VariableTable vars = ctx.vars;
    InstructionList code;
    CompileContext scratch{ctx.words, vars, code, ctx.foldersSelected, ctx.section};
    const int32_t let = scratch.Emit(Op::kLet);
    code[let].SetOperand(1, {vars.Add("", VarType::kString), 0});
    return CompileLetSource(scratch, let).ok() ? VarType::kString : VarType::kNumeric;
}

int32_t& ResultSlot(SubRecords& subs, VarType type) {
    return type == VarType::kString ? subs.textResult : subs.numberResult;
}

const char* TypeName(VarType type) {
    return type == VarType::kString ? "texts" : "numbers";
}

// The type of the values the SUB at index sub returns; kNone when it returns none.
const VarType* FindResultType(const SubRecords& subs, int32_t sub) {
    for (const auto& [index, type] : subs.results) {
        if (index == sub) return &type;
    }
    return nullptr;
}

int32_t FindSub(const InstructionList& code, const std::string& name) {
    for (int32_t j = 1; j <= code.Count(); ++j) {
        if (code[j].Opcode == Op::kSub && EqualsNoCase(code[j].LabelName, name)) return j;
    }
    return 0;
}

// The arguments of the CALL at index call against the parameters of its SUB.
Status CheckArguments(const CompileContext& ctx, int32_t call) {
    const Instruction& ins = ctx.code[call];
    const Instruction& sub = ctx.code[ins.Link];
    const int params = sub.FunctionCode;
    if (ins.FunctionCode != params) {
        return Status::Error("SUB " + sub.LabelName + " takes " + std::to_string(params) +
                             (params == 1 ? " value" : " values") + ", not " +
                             std::to_string(ins.FunctionCode));
    }
    for (int k = 1; k <= params; ++k) {
        const Variable& param = ctx.vars[sub.Operand(k).slot];
        if (ctx.vars[ins.Operand(k).slot].Type == param.Type) continue;
        const bool text = param.Type == VarType::kString;
        return Status::Error(std::string("Can't pass a ") + (text ? "numeric" : "string") +
                             " value to " + (text ? "STRING" : "NUMERIC") + " parameter " +
                             param.Name + " of SUB " + sub.LabelName);
    }
    return Status::Ok();
}

// The LET after a LET = CALL takes the SUB's result; from a SUB that returns no value it takes
// 0 or ''.
Status LinkResult(CompileContext& ctx, int32_t let) {
    Instruction& ins = ctx.code[let];
    const int32_t sub = ctx.code[let - 1].Link;
    const VarType target = ctx.vars[ins.Operand(1).slot].Type;
    const VarType* result = FindResultType(ctx.subs, sub);
    if (result == nullptr) {
        ins.SetOperand(2, {ctx.vars.Add("", target), 0});
        return Status::Ok();
    }
    if (*result != target) {
        return Status::Error(target == VarType::kString
                                 ? "Can't assign a numeric value to a string variable"
                                 : "Can't assign a string value to a numeric variable");
    }
    ins.SetOperand(2, {ResultSlot(ctx.subs, target), 0});
    return Status::Ok();
}

// A SUB that returns values gives 0 or '' when it ends without one: its plain RETURNs and its
// ENDSUB clear the result.
void ClearResultOnPlainReturns(CompileContext& ctx) {
    for (const auto& [sub, type] : ctx.subs.results) {
        const int32_t result = ResultSlot(ctx.subs, type);
        const int32_t end = ctx.code[sub].Link;
        for (int32_t i = sub + 1; i <= end; ++i) {
            Instruction& ins = ctx.code[i];
            const bool plainReturn =
                ins.Opcode == Op::kReturn &&
                !(ctx.code[i - 1].Opcode == Op::kLet && ctx.code[i - 1].OperandSlot[1] == result);
            if (plainReturn || ins.Opcode == Op::kEndSub) ins.OperandSlot[1] = result;
        }
    }
}

}  // namespace

Status CompileSub(CompileContext& ctx) {
    const std::string name = ctx.Word(2);
    if (name.empty()) return Status::Error("Missing SUB name");
    if (ctx.section != kMainSection) return Status::Error("SUB belongs in the Main section");
    if (ctx.openSub != 0) return Status::Error("SUB inside a SUB (ENDSUB is missing)");
    if (FindUnclosedBlock(ctx.code, ctx.sectionStart).instruction != 0) {
        return Status::Error("SUB inside a block");
    }
    if (FindSub(ctx.code, name) != 0) return Status::Error("SUB already exists: " + name);
    std::vector<Parameter> params;
    if (Status error = ReadParameters(ctx, params); !error.ok()) return error;
    ctx.openSub = ctx.Emit(Op::kSub);
    Instruction& sub = ctx.code[ctx.openSub];
    sub.LabelName = name;
    sub.FunctionCode = static_cast<int16_t>(params.size());
    const int32_t first = ctx.vars.Count() + 1;
    for (size_t k = 0; k < params.size(); ++k) {
        const int32_t slot = ctx.vars.Add(params[k].name, params[k].type);
        sub.SetOperand(static_cast<int>(k) + 1, {slot, 0});
    }
    ctx.vars.OpenScope(first, static_cast<int32_t>(params.size()));
    return Status::Ok();
}

Status CompileEndSub(CompileContext& ctx) {
    if (const std::string extra = ctx.Word(2); !extra.empty()) {
        return Status::Error("Unexpected extra word: " + extra);
    }
    if (ctx.openSub == 0) return Status::Error("Preceding SUB is missing");
    if (const UnclosedBlock open = FindUnclosedBlock(ctx.code, ctx.openSub + 1);
        open.instruction != 0) {
        return open.status;
    }
    const int32_t close = ctx.Emit(Op::kEndSub);
    ctx.code[ctx.openSub].Link = close;
    ctx.code[close].Link = ctx.openSub;
    ctx.openSub = 0;
    ctx.vars.CloseScope();
    return Status::Ok();
}

Status CompileReturn(CompileContext& ctx) {
    if (ctx.openSub == 0) return Status::Error("RETURN outside a SUB");
    if (ctx.Word(2).empty()) return CompileNoWords(ctx, Op::kReturn);
    // The value takes the place of a LET's source (word 4 on).
    Words words = {"", "LET", "", "="};
    words.insert(words.end(), ctx.words.begin() + 2, ctx.words.end());
    ctx.words = std::move(words);
    const VarType type = ReturnValueType(ctx);
    if (const VarType* known = FindResultType(ctx.subs, ctx.openSub); !known) {
        ctx.subs.results.emplace_back(ctx.openSub, type);
    } else if (*known != type) {
        return Status::Error("SUB " + ctx.code[ctx.openSub].LabelName + " returns both " +
                             TypeName(*known) + " and " + TypeName(type));
    }
    int32_t& result = ResultSlot(ctx.subs, type);
    if (result == 0) result = ctx.vars.Add("", type);
    const int32_t let = ctx.Emit(Op::kLet);
    ctx.code[let].SetOperand(1, {result, 0});
    if (Status error = CompileLetSource(ctx, let); !error.ok()) return error;
    ctx.Emit(Op::kReturn);
    return Status::Ok();
}

Status CompileCall(CompileContext& ctx) {
    int32_t call = 0;
    return CompileCallFrom(ctx, 3, call);
}

bool IsCallSource(const CompileContext& ctx) {
    return ctx.Word(3) == "=" && ToUpper(ctx.Word(4)) == OpcodeName(Op::kCall) &&
           LookupVariable(ctx.vars, ctx.Word(4)).slot == 0;
}

Status CompileLetCall(CompileContext& ctx) {
    const OperandRef target = LookupVariable(ctx.vars, ctx.words[2]);
    if (target.slot == 0) return Status::Error("Unknown variablename: " + ToUpper(ctx.words[2]));
    int32_t call = 0;
    if (Status error = CompileCallFrom(ctx, 6, call); !error.ok()) return error;
    const int32_t let = ctx.Emit(Op::kLet);
    ctx.code[let].SetOperand(1, target);
    ctx.subs.valueCalls.push_back(let);
    return Status::Ok();
}

CallFault ResolveCalls(CompileContext& ctx) {
    InstructionList& code = ctx.code;
    for (int32_t i = 1; i <= code.Count(); ++i) {
        if (code[i].Opcode != Op::kCall) continue;
        code[i].Link = FindSub(code, code[i].LabelName);
        if (code[i].Link == 0) return {i, Status::Error("SUB not found: " + code[i].LabelName)};
        if (Status error = CheckArguments(ctx, i); !error.ok()) return {i, error};
    }
    for (const int32_t let : ctx.subs.valueCalls) {
        if (Status error = LinkResult(ctx, let); !error.ok()) return {let - 1, error};
    }
    ClearResultOnPlainReturns(ctx);
    return {};
}

}  // namespace elq::lang
