/*
 * Compiles a line's words into steps for the expression stack machine. SplitTokens first splits
 * parentheses and unary minus off each word. A Parser then walks the tokens by recursive descent,
 * appending steps as each operator is read and tracking how deep the stack grows. CompileNumber
 * starts at the sum level and CompileCondition at OR; both hand the result to Finish, which checks
 * the depth and appends kEnd. The Is... helpers recognise the shortest step patterns so that such
 * lines can be handled by simpler forms.
 */
#include "lang/compiler/expression.h"

#include <array>
#include <cstdint>

#include "lang/compiler/variables.h"
#include "lang/compiler/words.h"

namespace elq::lang {

namespace {

// Appended to each "Unknown compare method" message.
constexpr const char* kCompareHelp = " ( expected =  <>  >  >=  <  or  <= )";

struct CompareWord {
    std::string_view word;
    CompareOp op;
};

// Searched both ways: FindCompare maps a word to its operator, and IsOneComparison maps an
// operator back to its word.
constexpr std::array<CompareWord, 6> kCompareWords = {{
    {"=", CompareOp::kEqual},
    {"<>", CompareOp::kNotEqual},
    {">", CompareOp::kGreater},
    {"<", CompareOp::kLess},
    {">=", CompareOp::kGreaterEqual},
    {"<=", CompareOp::kLessEqual},
}};

// An exact match; kNone tells ParseComparison that the current token is no comparison, which
// leaves it for the caller to report as an extra word.
CompareOp FindCompare(std::string_view word) {
    for (const CompareWord& entry : kCompareWords) {
        if (entry.word == word) return entry.op;
    }
    return CompareOp::kNone;
}

// Splits one word into tokens (see SplitTokens).
void SplitWord(std::string_view word, std::vector<std::string>& tokens) {
    // A lone "(" fails the size test and is pushed whole below; each split-off parenthesis may be
    // followed by a unary minus, so "(-A)" gives "(", "-", "A", ")".
    while (word.size() > 1 && word.front() == '(') {
        tokens.emplace_back("(");
        word.remove_prefix(1);
        if (word.size() > 1 && word.front() == '-' && !IsNumberStart(word[1])) {
            tokens.emplace_back("-");
            word.remove_prefix(1);
        }
    }
    // A minus before a name is split off and the rest split again, so "-(A" yields "-", "(", "A",
    // while "-5" and "-&H10" stay whole as negative numbers.
    if (word.size() > 1 && word.front() == '-' && !IsNumberStart(word[1])) {
        tokens.emplace_back("-");
        word.remove_prefix(1);
        SplitWord(word, tokens);
        return;
    }
    // Closing parentheses after the operand; a quoted text ends at its last quote.
    size_t end = word.size();
    // For a word opening with a quote, keep runs through its last quote, so parentheses inside the
    // text stay: "'a)')" splits into "'a)'" and ")". With no closing quote rfind finds position 0
    // and keep falls back to 1.
    const size_t quote = word.starts_with('\'') ? word.rfind('\'') : std::string_view::npos;
    const size_t keep = quote != std::string_view::npos && quote > 0 ? quote + 1 : 1;
    // keep is at least 1, so a word made only of closing parentheses keeps its first one as the
    // token: "))" gives ")" and ")".
    while (end > keep && word[end - 1] == ')')
        --end;
    tokens.emplace_back(word.substr(0, end));
    for (size_t i = end; i < word.size(); ++i)
        tokens.emplace_back(")");
}

// A recursive descent over the tokens, lowest precedence first: OR, AND, NOT, comparisons,
// + -, * / MOD, unary minus, operands and parentheses. Steps are appended as they are read.
class Parser {
  public:
    // Holds vars and tokens by reference, so both must outlive the parser; the caller reads steps,
    // error and maxDepth after a parse call.
    Parser(VariableTable& vars, const std::vector<std::string>& tokens, WordCase quoting)
        : vars_(vars), tokens_(tokens), quoting_(quoting) {}

    // What each parse level returns: kind decides which operators may follow. A text operand emits
    // no step and travels in text until a comparison uses it. word is the first operand's word,
    // quoted in messages.
    struct Value {
        ExprKind kind = ExprKind::kNumber;
        OperandRef text;  // a text operand, not yet on the stack
        std::string word;
    };

    // Once set, each level returns at its next check, so the first error found is the one reported
    // and the steps stay unfinished.
    Status error;
    std::vector<ExprStep> steps;
    // The greatest stack depth the emitted steps reach; Finish compares it with kMaxExprDepth, the
    // size EvalExpr's stack is built for.
    int maxDepth = 0;

    // Each OR emits a kOrJump before its right side and later points it past that side. At run
    // time a nonzero left skips the right and stays as the result; a zero left is popped so that
    // the right's value replaces it, hence the -1 depth change.
    Value ParseOr() {
        Value left = ParseAnd();
        while (error.ok() && IsWord("OR")) {
            if (!RequireCondition(left)) return left;
            const size_t jump = Emit({ExprOp::kOrJump}, -1);
            ++pos_;
            Value right = ParseAnd();
            if (!error.ok() || !RequireCondition(right)) return right;
            // The target is the index of the next step to be emitted, which may be the following
            // OR's jump or the final kEnd.
            steps[jump].target = static_cast<int32_t>(steps.size());
        }
        return left;
    }

    // Left-associative: `A - B - C` emits push A, push B, subtract, push C, subtract. Each binary
    // step turns two stack values into one, hence the -1.
    Value ParseSum() {
        Value left = ParseTerm();
        for (;;) {
            if (!error.ok()) return left;
            const ExprOp op = IsWord("+")   ? ExprOp::kAdd
                              : IsWord("-") ? ExprOp::kSubtract
                                            : ExprOp::kEnd;
            if (op == ExprOp::kEnd) return left;
            if (!RequireNumber(left)) return left;
            ++pos_;
            Value right = ParseTerm();
            if (!error.ok() || !RequireNumber(right)) return right;
            Emit({op}, -1);
        }
    }

    // True when the condition or number needs nothing more, with the message for what is
    // left over.
    bool AtEnd() const { return pos_ >= tokens_.size(); }
    // Valid only while AtEnd() is false.
    const std::string& Current() const { return tokens_[pos_]; }
    void Skip() { ++pos_; }

    // Running out of tokens reads as an unfinished line; otherwise the word found where a
    // comparison was expected is named, so `IF A 5` reports "5".
    bool RequireCondition(const Value& value) {
        if (value.kind == ExprKind::kCondition) return true;
        if (AtEnd()) {
            error = Status::Error("Instruction incomplete");
        } else {
            error = Status::Error("Unknown compare method: " + Current() + kCompareHelp);
        }
        return false;
    }

  private:
    // Keywords starting with a letter match in any case (`and`, `Mod`); symbol operators, all
    // below 'A', must match exactly.
    bool IsWord(std::string_view word) const {
        return !AtEnd() &&
               (word.front() >= 'A' ? EqualsNoCase(Current(), word) : Current() == word);
    }

    // Returns the new step's index so that jumps can be patched later; depthChange is the step's
    // net effect on the stack.
    size_t Emit(ExprStep step, int depthChange) {
        depth_ += depthChange;
        if (depth_ > maxDepth) maxDepth = depth_;
        steps.push_back(step);
        return steps.size() - 1;
    }

    bool RequireNumber(const Value& value) {
        if (value.kind == ExprKind::kNumber) return true;
        if (value.kind == ExprKind::kText) {
            error = Status::Error("Can't calculate with a string: " + value.word);
        } else {
            error = Status::Error("A condition can't be calculated with");
        }
        return false;
    }

    // Binds tighter than OR, with the same jump scheme: a zero left skips the right side and stays
    // as the result.
    Value ParseAnd() {
        Value left = ParseNot();
        while (error.ok() && IsWord("AND")) {
            if (!RequireCondition(left)) return left;
            const size_t jump = Emit({ExprOp::kAndJump}, -1);
            ++pos_;
            Value right = ParseNot();
            if (!error.ok() || !RequireCondition(right)) return right;
            steps[jump].target = static_cast<int32_t>(steps.size());
        }
        return left;
    }

    // NOT takes the comparison after it: `NOT A = 1` is `NOT (A = 1)`.
    Value ParseNot() {
        if (!IsWord("NOT")) return ParseComparison();
        ++pos_;
        Value operand = ParseNot();
        if (!error.ok() || !RequireCondition(operand)) return operand;
        Emit({ExprOp::kNot}, 0);
        return operand;
    }

    // At most one comparison per level: in `A = B = C` the second "=" is left unread and the
    // caller reports it as an extra word.
    Value ParseComparison() {
        Value left = ParseSum();
        if (!error.ok() || AtEnd()) return left;
        const CompareOp compare = FindCompare(Current());
        if (compare == CompareOp::kNone) return left;
        // A parenthesised condition cannot be compared again: `(A = 1) = 2` stops at the second
        // "=".
        if (left.kind == ExprKind::kCondition) {
            error = Status::Error("Unexpected extra word: " + Current());
            return left;
        }
        ++pos_;
        Value right = ParseSum();
        if (!error.ok()) return right;
        if (right.kind == ExprKind::kCondition) {
            error = Status::Error("Unknown compare method: " + right.word + kCompareHelp);
            return right;
        }
        if (left.kind != right.kind) {
            error = Status::Error("Can't compare type string with type numeric");
            return right;
        }
        // Text sides emit nothing when read, so the comparison carries both operands: kCompareText
        // holds the left and pushes the result (+1), and the kOperand after it holds the right and
        // is consumed by the same evaluation step.
        if (left.kind == ExprKind::kText) {
            Emit({ExprOp::kCompareText, compare, left.text.slot, left.text.index}, 1);
            Emit({ExprOp::kOperand, compare, right.text.slot, right.text.index}, 0);
        } else {
            // Both numbers are already on the stack; the comparison pops two and pushes one.
            Emit({ExprOp::kCompare, compare}, -1);
        }
        // Keeps the left word, which ParseComparison quotes when a condition stands where a right
        // operand was expected.
        return {ExprKind::kCondition, {}, left.word};
    }

    // Binds tighter than + and -: `A + B * C` emits the multiply before the add.
    Value ParseTerm() {
        Value left = ParseUnary();
        for (;;) {
            if (!error.ok()) return left;
            const ExprOp op = IsWord("*")     ? ExprOp::kMultiply
                              : IsWord("/")   ? ExprOp::kDivide
                              : IsWord("MOD") ? ExprOp::kModulus
                                              : ExprOp::kEnd;
            if (op == ExprOp::kEnd) return left;
            if (!RequireNumber(left)) return left;
            ++pos_;
            Value right = ParseUnary();
            if (!error.ok() || !RequireNumber(right)) return right;
            Emit({op}, -1);
        }
    }

    // Binds tighter than * and /: `-A * B` negates A first; negative literals written as one word
    // such as -5 never arrive here.
    Value ParseUnary() {
        if (!IsWord("-")) return ParsePrimary();
        ++pos_;
        Value operand = ParseUnary();
        if (!error.ok() || !RequireNumber(operand)) return operand;
        Emit({ExprOp::kNegate}, 0);
        return operand;
    }

    // A parenthesis restarts at OR, so a condition can be grouped anywhere; the caller decides
    // whether that kind fits.
    Value ParsePrimary() {
        if (AtEnd()) {
            error = Status::Error("Instruction incomplete");
            return {};
        }
        const std::string word = Current();
        ++pos_;
        if (word == "(") {
            Value inner = ParseOr();
            if (!error.ok()) return inner;
            if (!IsWord(")")) {
                error = Status::Error(AtEnd() ? "Closing parenthesis is missing"
                                              : "Unexpected extra word: " + Current());
                return inner;
            }
            ++pos_;
            return inner;
        }
        const OperandRef ref = ResolveOperand(vars_, word);
        // LET messages quote the word upper-cased, IF messages as written.
        const std::string quoted = quoting_ == WordCase::kUpper ? ToUpper(word) : word;
        // ResolveOperand reports failure through these sentinel slots, so neither may be used to
        // index vars_.
        if (ref.slot == kConstantOpenQuote) {
            error = Status::Error("End quote (') missing: " + quoted);
            return {};
        }
        if (ref.slot == kConstantNotAConstant) {
            error = Status::Error("Unknown variable or function: " + quoted);
            return {};
        }
        // String variables are not pushed; the reference waits in the Value for a comparison.
        if (vars_[ref.slot].Type == VarType::kString) return {ExprKind::kText, ref, word};
        // Index 0 marks a plain slot; any other index takes kPushIndexed, which resolves the
        // element at run time.
        Emit({ref.index == 0 ? ExprOp::kPush : ExprOp::kPushIndexed, CompareOp::kNone, ref.slot,
              ref.index},
             1);
        return {ExprKind::kNumber, {}, word};
    }

    VariableTable& vars_;
    const std::vector<std::string>& tokens_;
    WordCase quoting_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// Checked only after a successful parse. A text result keeps no steps and no kEnd; steps are moved
// out, so the parser is spent afterwards.
Status Finish(Parser& parser, const Parser::Value& value, CompiledExpr& out) {
    if (parser.maxDepth > kMaxExprDepth) return Status::Error("Expression too long");
    out.kind = value.kind;
    out.text = value.text;
    out.steps = std::move(parser.steps);
    if (value.kind != ExprKind::kText) out.steps.push_back({ExprOp::kEnd});
    return Status::Ok();
}

}  // namespace

// Expects the word already upper-cased.
bool IsReservedWord(std::string_view upper) {
    return upper == "AND" || upper == "OR" || upper == "NOT" || upper == "MOD";
}

bool IsOperatorWord(std::string_view upper) {
    return upper == "+" || upper == "-" || upper == "*" || upper == "/" || IsReservedWord(upper);
}

bool IsNumberStart(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '&';
}

namespace {

bool IsPush(const ExprStep& step) {
    return step.op == ExprOp::kPush || step.op == ExprOp::kPushIndexed;
}

OperandRef RefOf(const ExprStep& step) {
    return {step.slot, step.index};
}

}  // namespace

// A number operand compiles to exactly one push and kEnd, and parentheses add no steps, so `(A)`
// matches as well; an indexed push counts too.
bool IsLoneOperand(const CompiledExpr& expr, OperandRef& operand) {
    if (expr.kind == ExprKind::kText) {
        operand = expr.text;
        return true;
    }
    if (expr.steps.size() != 2 || !IsPush(expr.steps[0])) return false;
    operand = RefOf(expr.steps[0]);
    return true;
}

// Matches push, push, operator, kEnd, the steps of `A + B`; longer forms such as `A + B + C` or
// `-A + B` do not match.
bool IsOneOperation(const CompiledExpr& expr, OperandRef& left, OperandRef& right, ExprOp& op) {
    const std::vector<ExprStep>& s = expr.steps;
    if (s.size() != 4 || !IsPush(s[0]) || !IsPush(s[1])) return false;
    op = s[2].op;
    if (op != ExprOp::kAdd && op != ExprOp::kSubtract && op != ExprOp::kMultiply &&
        op != ExprOp::kDivide && op != ExprOp::kModulus) {
        return false;
    }
    left = RefOf(s[0]);
    right = RefOf(s[1]);
    return true;
}

// The numeric form is push, push, kCompare, kEnd; the text form is kCompareText, kOperand, kEnd.
// Either way the first two steps carry the left and right operands, so RefOf reads them alike; a
// NOT or a second condition lengthens the list and fails the match.
bool IsOneComparison(const CompiledExpr& expr, OperandRef& left, OperandRef& right,
                     CompareOp& compare, std::string& word) {
    const std::vector<ExprStep>& s = expr.steps;
    if (s.size() == 4 && IsPush(s[0]) && IsPush(s[1]) && s[2].op == ExprOp::kCompare) {
        compare = s[2].compare;
    } else if (s.size() == 3 && s[0].op == ExprOp::kCompareText) {
        compare = s[0].compare;
    } else {
        return false;
    }
    left = RefOf(s[0]);
    right = RefOf(s[1]);
    // Reverse lookup of the operator's word in kCompareWords.
    for (const CompareWord& entry : kCompareWords) {
        if (entry.op == compare) word = entry.word;
    }
    return true;
}

std::vector<std::string> SplitTokens(const std::vector<std::string>& words) {
    std::vector<std::string> tokens;
    for (const std::string& word : words) {
        // Empty words are skipped.
        if (!word.empty()) SplitWord(word, tokens);
    }
    return tokens;
}

// Starts at the sum level, so comparison and logic words are left unread and reported as extra; a
// condition can only arrive through parentheses, as in `(A = 1)`, and is rejected.
Status CompileNumber(VariableTable& vars, const std::vector<std::string>& tokens, WordCase quoting,
                     CompiledExpr& out) {
    Parser parser(vars, tokens, quoting);
    const Parser::Value value = parser.ParseSum();
    if (!parser.error.ok()) return parser.error;
    if (!parser.AtEnd()) return Status::Error("Unexpected extra word: " + parser.Current());
    if (value.kind == ExprKind::kCondition) return Status::Error("A condition can't be assigned");
    return Finish(parser, value, out);
}

Status CompileCondition(VariableTable& vars, const std::vector<std::string>& tokens,
                        CompiledExpr& out) {
    // Starts at OR; the result must be a condition, and one THEN in any case may follow it.
    Parser parser(vars, tokens, WordCase::kAsWritten);
    const Parser::Value value = parser.ParseOr();
    if (!parser.error.ok()) return parser.error;
    if (!parser.RequireCondition(value)) return parser.error;
    if (!parser.AtEnd() && EqualsNoCase(parser.Current(), "THEN")) parser.Skip();
    if (!parser.AtEnd()) return Status::Error("Unexpected extra word: " + parser.Current());
    return Finish(parser, value, out);
}

}  // namespace elq::lang
