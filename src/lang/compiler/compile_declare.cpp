// Compiling DECLARE: DECLARE Name... type [count] [= value ...]. The names before the type word
// each get a variable (an array of count elements with a count); the values after = fill
// their elements in order, and a run starts from them since it starts from the table the
// compile left.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "lang/compiler/compile_routines.h"
#include "lang/compiler/expression.h"

namespace elq::lang {

namespace {

constexpr int32_t kMaxDeclareCount = 32767;  // the count is a 16-bit number

// The word of the type: the first NUMERIC or STRING from word 3 on; 0 when there is none.
int FindTypeWord(const CompileContext& ctx) {
    for (int k = 3; k <= ctx.LastWord() && !ctx.Word(k).empty(); ++k) {
        if (VarTypeOfWord(ctx.Word(k))) return k;
    }
    return 0;
}

// A name after the first that reads as a constant or "=" is a misplaced word, not a name.
bool LooksLikeName(const std::string& word) {
    return word != "=" && !word.starts_with('\'') && !StartsWithNumber(word);
}

Status CheckNewName(CompileContext& ctx, const std::string& name) {
    HideClockVariable(ctx.vars, name);
    if (LookupVariable(ctx.vars, name).slot != 0) {
        return Status::Error("Variablename already exists: " + name);
    }
    if (IsReservedWord(ToUpper(name))) return Status::Error("Reserved word: " + name);
    return Status::Ok();
}

// Gives the variable the initial value word: a whole number in decimal for a NUMERIC,
// a quoted text for a STRING.
Status SetInitialValue(Variable& variable, const std::string& word) {
    if (variable.Type == VarType::kString) {
        if (word.size() < 2 || !word.starts_with('\'') || !word.ends_with('\'')) {
            return Status::Error("Not a quoted text: " + word);
        }
        variable.StringValue = word.substr(1, word.size() - 2);
        return Status::Ok();
    }
    const size_t digits = word.starts_with('+') ? 1 : 0;
    int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data() + digits, end, value);
    if (error == std::errc::result_out_of_range) {
        return Status::Error("Initial value outside -2147483648 to 2147483647: " + word);
    }
    if (error != std::errc() || stop != end || word.size() == digits) {
        return Status::Error("Not a whole number: " + word);
    }
    variable.NumberValue = value;
    return Status::Ok();
}

// The values after "=" (at word k) for the elements from slot first on.
Status SetInitialValues(CompileContext& ctx, int k, int32_t first, int32_t elements) {
    int32_t words = 0;
    while (!ctx.Word(k + 1 + words).empty())
        ++words;
    if (words != elements) {
        return Status::Error(std::to_string(words) + " initial values for " +
                             std::to_string(elements) + (elements == 1 ? " element" : " elements"));
    }
    for (int32_t i = 0; i < elements; ++i) {
        if (Status error = SetInitialValue(ctx.vars[first + i], ctx.Word(k + 1 + i)); !error.ok()) {
            return error;
        }
    }
    return Status::Ok();
}

}  // namespace

Status CompileDeclare(CompileContext& ctx) {
    if (ctx.Word(2).empty()) return Status::Error("Variablename not specified");
    if (Status error = CheckNewName(ctx, ctx.Word(2)); !error.ok()) return error;
    const int typeAt = FindTypeWord(ctx);
    if (typeAt == 0) {
        const std::string typeWord = ToUpper(ctx.Word(3));
        if (typeWord.empty()) return Status::Error("Variabletype not specified");
        return Status::Error("Unknown variabletype: " + typeWord);
    }
    for (int n = 3; n < typeAt; ++n) {
        if (!LooksLikeName(ctx.Word(n)))
            return Status::Error("Not a variable name: " + ctx.Word(n));
    }
    const VarType type = *VarTypeOfWord(ctx.Word(typeAt));
    int k = typeAt + 1;
    int32_t count = 1;
    if (const std::string word = ctx.Word(k); !word.empty() && word != "=") {
        if (!StartsWithNumber(word)) return Status::Error("Unexpected extra word: " + word);
        count = std::clamp(ReadWholeNumber(word), 1, kMaxDeclareCount);
        ++k;
    }
    if (const std::string word = ctx.Word(k); !word.empty() && word != "=") {
        return Status::Error("Unexpected extra word: " + word);
    }
    const int32_t first = ctx.vars.Count() + 1;
    for (int n = 2; n < typeAt; ++n) {
        const std::string name = ctx.Word(n);
        if (Status error = CheckNewName(ctx, name); !error.ok()) return error;
        const int32_t slot = ctx.vars.Add(name, type);
        ctx.vars[slot].Elements = static_cast<int16_t>(count);
        for (int32_t i = 1; i < count; ++i)
            ctx.vars.Add(name, type);
    }
    if (ctx.Word(k) != "=") return Status::Ok();
    return SetInitialValues(ctx, k, first, ctx.vars.Count() + 1 - first);
}

}  // namespace elq::lang
