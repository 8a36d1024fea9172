// Executing the function forms of LET. All arithmetic is 32-bit; a result outside that range
// is a run-time error.
#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "base/hex_text.h"
#include "base/numbers.h"
#include "chains/note_names.h"
#include "chains/tempo_map.h"
#include "lang/compiler/expression.h"
#include "lang/compiler/functions.h"
#include "lang/interpreter/exec_routines.h"
#include "lang/interpreter/run_error.h"

namespace elq::lang {

namespace {

// Every run-time error of these functions leaves through here as a RunError, so ExecFunction
// writes no target when an operand is refused.
[[noreturn]] void Fail(const std::string& what) {
    throw RunError(what);
}

// Value slots of operands 2 .. 11 that are present; parameters are contiguous from operand 2.
template <typename Visit>
void ForEachParameter(const VariableTable& vars, const Instruction& ins, Visit visit) {
    // Stops at the first absent operand (slot 0 or below), so three parameters visit operands 2, 3
    // and 4 and nothing past them; with none present the visitor never runs.
    for (int k = 2; k <= kMaxOperands; ++k) {
        const int32_t slot = OperandValueSlot(vars, ins, k);
        if (slot <= 0) break;
        visit(vars[slot]);
    }
}

// Number and Text read operand k without checking that it is present; Substring and the RANDOM
// case test OperandValueSlot themselves before reading an optional operand.
int32_t Number(const VariableTable& vars, const Instruction& ins, int k) {
    return vars[OperandValueSlot(vars, ins, k)].NumberValue;
}

const std::string& Text(const VariableTable& vars, const Instruction& ins, int k) {
    return vars[OperandValueSlot(vars, ins, k)].StringValue;
}

// The overflow test runs at each step, so 2147483647 followed by 1 fails at once even if a later
// -1 would bring the total back into range; no parameters give 0.
int32_t Add(const VariableTable& vars, const Instruction& ins) {
    int32_t sum = 0;
    ForEachParameter(vars, ins, [&](const Variable& p) {
        if (__builtin_add_overflow(sum, p.NumberValue, &sum)) ThrowOverflow("ADD");
    });
    return sum;
}

// The same per-step rule, starting from 1, so no parameters give 1 and 65536 times 65536 fails as
// soon as the second factor is multiplied in.
int32_t Multiply(const VariableTable& vars, const Instruction& ins) {
    int32_t product = 1;
    ForEachParameter(vars, ins, [&](const Variable& p) {
        if (__builtin_mul_overflow(product, p.NumberValue, &product)) ThrowOverflow("MULTIPLY");
    });
    return product;
}

int32_t Subtract(int32_t a, int32_t b) {
    int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) ThrowOverflow("SUBTRACT");
    return difference;
}

// The smallest value divided by -1 would be 2147483648, one past the range, so it is reported as
// overflow before dividing; other quotients truncate toward zero, e.g. -7 / 2 gives -3.
int32_t Divide(int32_t a, int32_t b) {
    if (b == 0) Fail("Division by zero");
    if (a == std::numeric_limits<int32_t>::min() && b == -1) ThrowOverflow("DIVIDE");
    return a / b;
}

// The result takes the sign of a, e.g. -7 % 3 gives -1 and 7 % -3 gives 1.
int32_t Modulus(int32_t a, int32_t b) {
    if (b == 0) Fail("Division by zero");
    if (b == -1) return 0;  // also for the smallest value, whose quotient would not fit
    return a % b;
}

// Scales a draw in [0, 1) to 0 to 1000 with half-even rounding; a rounded 1000 wraps to 0 through
// the modulus, so results lie in 0 to 999.
int32_t Random(std::mt19937& generator) {
    const double r = std::generate_canonical<double, 53>(generator);
    return static_cast<int32_t>(RoundHalfEven(1000 * r)) % 1000;
}

// RANDOM low high: every whole number from low to high alike.
int32_t RandomBetween(std::mt19937& generator, int32_t low, int32_t high) {
    if (low > high) {
        Fail("RANDOM " + std::to_string(low) + " " + std::to_string(high) +
             ": the first bound is above the second");
    }
    // Two generator outputs form a 64-bit draw, and span counts the values from low to high in 64
    // bits: -2147483648 to 2147483647 gives 4294967296 without overflow, and -2 to 3 gives 6, so
    // the result is -2 + draw % 6.
    const uint64_t draw = (uint64_t{generator()} << 32) | generator();
    const uint64_t span = static_cast<uint64_t>(int64_t{high} - low) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(draw % span));
}

// MIN and MAX: operand 2 seeds the result and ForEachParameter visits it again, which changes
// nothing because the min or max of a value with itself is that value.
template <typename Pick>
int32_t Extreme(const VariableTable& vars, const Instruction& ins, Pick pick) {
    int32_t best = Number(vars, ins, 2);
    ForEachParameter(vars, ins, [&](const Variable& p) { best = pick(best, p.NumberValue); });
    return best;
}

// The chain that Chain names, for the chain functions.
int ChainOfVariable(const RunContext& ctx, const char* function) {
    // Chain is read from its system variable slot, not from an operand; the function name only
    // labels the error message.
    const int32_t chain = ctx.vars[kSlotChain].NumberValue;
    if (!ChainStore::IsDataChain(chain)) {
        Fail(std::string(function) + ": Chain " + std::to_string(chain) +
             " is not a chain of events (1 to 98)");
    }
    return chain;
}

// The chain's kept end time, or its last event's time where that lies later; 0 when empty.
int32_t ChainEnd(const RunContext& ctx) {
    const int chain = ChainOfVariable(ctx, "CHAINEND");
    // When Last gives no event pointer, last_ticks is 0 and the header's EndTicks alone decides.
    const Pointer last = ctx.store.Last(chain);
    const int32_t last_ticks = ChainStore::IsEventPointer(last) ? ctx.store.Event(last).Ticks : 0;
    return std::max(ctx.store.Header(chain).EndTicks, last_ticks);
}

int32_t TrackCount(const RunContext& ctx) {
    // Walks from First along Next until the pointer is no event, keeping the highest Track number,
    // so a chain holding only tracks 1 and 5 gives 5, not 2; an empty chain gives 0.
    const int chain = ChainOfVariable(ctx, "TRACKCOUNT");
    int32_t highest = 0;
    for (Pointer p = ctx.store.First(chain); ChainStore::IsEventPointer(p);
         p = ctx.store.Event(p).Next) {
        highest = std::max<int32_t>(highest, ctx.store.Event(p).Track);
    }
    return highest;
}

// NUMBER reads a text as INPUT reads a reply ("12abc" is 12); a text that does not begin with
// a number is an error rather than a silent 0.
int32_t NumberOfText(const std::string& text) {
    if (!StartsWithNumber(text)) Fail("NUMBER: '" + text + "' is no number");
    return ReadWholeNumber(text);
}

std::string NoteNameOf(const RunContext& ctx, int32_t key) {
    // The key must be 0 to 127; the run's Middle setting goes to NoteName together with it.
    if (key < 0 || key > 127) Fail("NOTENAME: " + std::to_string(key) + " is outside 0 to 127");
    return NoteName(key, ctx.run.Middle);
}

// Only the upper bound is tested: a 64-bit conversion result above 2147483647 is an overflow, and
// any other result is narrowed as it is.
int32_t FitsNumber(int64_t value, const char* function) {
    if (value > std::numeric_limits<int32_t>::max()) ThrowOverflow(function);
    return static_cast<int32_t>(value);
}

// TICKSTOMS and MSTOTICKS over the tempo map of chain Chain; times before its start are errors.
const TempoMap& TempoMapOf(RunContext& ctx, const char* function, int32_t time) {
    // The chain is checked before the time, so a bad Chain is reported even when the time is
    // negative as well; the map comes from ctx.run.Tempos, which StoreDivision and RunProgram tell
    // to forget.
    const int chain = ChainOfVariable(ctx, function);
    if (time < 0) Fail(std::string(function) + ": " + std::to_string(time) + " is below 0");
    return ctx.run.Tempos.Of(ctx.store, chain);
}

// Joins the StringValue of operands 2 onward in order, e.g. 'ab', '' and 'c' give 'abc'; no
// parameters give an empty text.
std::string Concatenate(const VariableTable& vars, const Instruction& ins) {
    std::string joined;
    ForEachParameter(vars, ins, [&](const Variable& p) { joined += p.StringValue; });
    return joined;
}

// Start counts from 1 and the length defaults to the whole text, which substr clips at the end:
// 'hello', 2, 3 gives 'ell' and 'hello', 4, 10 gives 'lo'.
std::string Substring(const VariableTable& vars, const Instruction& ins) {
    const std::string& text = Text(vars, ins, 2);
    const int32_t start = Number(vars, ins, 3);
    if (start < 1) Fail("SUBSTRING start below 1: " + std::to_string(start));
    int64_t length = static_cast<int64_t>(text.size());
    if (OperandValueSlot(vars, ins, 4) > 0) {
        length = Number(vars, ins, 4);
        if (length < 0) Fail("SUBSTRING length below 0: " + std::to_string(length));
    }
    const auto from = static_cast<size_t>(start - 1);
    // A start beyond the text gives '' here, because substr would throw std::out_of_range for a
    // start past the end.
    if (from >= text.size()) return "";
    return text.substr(from, static_cast<size_t>(length));
}

// Gives the 1-based position of the first match, 0 when there is none: 'banana' and 'na' give 3.
// An empty text gives 0 even for an empty part, while an empty part in any other text gives 1.
int32_t StringPosition(const std::string& text, const std::string& part) {
    if (text.empty()) return 0;
    const size_t at = text.find(part);
    return at == std::string::npos ? 0 : static_cast<int32_t>(at + 1);
}

// HEXTONUM reads upper-case digits only.
int HexDigit(char c) {
    return c >= 'a' && c <= 'f' ? -1 : HexDigitValue(c);
}

// Reads only the first two characters, as the high and the low digit, e.g. '7F' gives 7 * 16 + 15
// = 127; anything after them is ignored, and a shorter text or a refused digit gives -1.
int32_t HexToNum(const std::string& text) {
    if (text.size() < 2) return -1;
    const int high = HexDigit(text[0]);
    const int low = HexDigit(text[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::string NumToHex(int32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The remainder keeps the sign; a negative one shows as its 16-bit two's complement.
    auto bits = static_cast<uint16_t>(value % 256);
    std::string hex;
    // Digits are put in front from the low end, and the do-while still yields '0' for 0; 300 keeps
    // 44 and becomes '2C', while -1 becomes 65535 and so 'FFFF'.
    do {
        hex.insert(hex.begin(), kDigits[bits & 15]);
        bits = static_cast<uint16_t>(bits >> 4);
    } while (bits != 0);
    // A single digit is padded to two, so 5 gives '05'; each result ends with a space, e.g. '2C '.
    if (hex.size() == 1) hex.insert(hex.begin(), '0');
    return hex + " ";
}

}  // namespace

void ThrowOverflow(const char* function) {
    Fail(std::string("Overflow: ") + function +
         " gives a number outside -2147483648 to 2147483647");
}

void ExecRandomize(RunContext& ctx, const Instruction& ins) {
    // The seed's bits are read as unsigned, so -1 seeds the generator with 4294967295.
    const int32_t seed = Number(ctx.vars, ins, 1);
    ctx.run.Random.seed(static_cast<std::mt19937::result_type>(static_cast<uint32_t>(seed)));
}

int32_t ExecFunction(RunContext& ctx, const Instruction& ins) {
    VariableTable& vars = ctx.vars;
    // Operand 1 is the target; its slot is returned so that ExecLet can apply the effects of
    // writing a system variable.
    const int32_t t = OperandValueSlot(vars, ins, 1);
    Variable& target = vars[t];
    // Each case writes only the field its function yields, NumberValue or StringValue; kFnNone
    // leaves the target as it was.
    switch (static_cast<FunctionCode>(ins.FunctionCode)) {
        case kFnNone:
            break;
        case kFnAdd:
            target.NumberValue = Add(vars, ins);
            break;
        case kFnSubtract:
            target.NumberValue = Subtract(Number(vars, ins, 2), Number(vars, ins, 3));
            break;
        case kFnMultiply:
            target.NumberValue = Multiply(vars, ins);
            break;
        case kFnDivide:
            target.NumberValue = Divide(Number(vars, ins, 2), Number(vars, ins, 3));
            break;
        case kFnModulus:
            target.NumberValue = Modulus(Number(vars, ins, 2), Number(vars, ins, 3));
            break;
        case kFnRandom:
            // A present operand 2 selects RANDOM low high; without it the 0 to 999 form runs.
            target.NumberValue =
                OperandValueSlot(vars, ins, 2) > 0
                    ? RandomBetween(ctx.run.Random, Number(vars, ins, 2), Number(vars, ins, 3))
                    : Random(ctx.run.Random);
            break;
        case kFnConcatenate:
            target.StringValue = Concatenate(vars, ins);
            break;
        case kFnSubstring:
            target.StringValue = Substring(vars, ins);
            break;
        case kFnStringPosition:
            target.NumberValue = StringPosition(Text(vars, ins, 2), Text(vars, ins, 3));
            break;
        case kFnHexToNum:
            target.NumberValue = HexToNum(Text(vars, ins, 2));
            break;
        case kFnNumToHex:
            target.StringValue = NumToHex(Number(vars, ins, 2));
            break;
        case kFnMin:
            target.NumberValue =
                Extreme(vars, ins, [](int32_t a, int32_t b) { return std::min(a, b); });
            break;
        case kFnMax:
            target.NumberValue =
                Extreme(vars, ins, [](int32_t a, int32_t b) { return std::max(a, b); });
            break;
        case kFnChainEnd:
            target.NumberValue = ChainEnd(ctx);
            break;
        case kFnTrackCount:
            target.NumberValue = TrackCount(ctx);
            break;
        case kFnText:
            target.StringValue = std::to_string(Number(vars, ins, 2));
            break;
        case kFnNumber:
            target.NumberValue = NumberOfText(Text(vars, ins, 2));
            break;
        case kFnNoteName:
            target.StringValue = NoteNameOf(ctx, Number(vars, ins, 2));
            break;
        case kFnTicksToMs: {
            // TempoMapOf checks Chain and the time before any conversion runs; the 64-bit result
            // must then fit in 32 bits.
            const int32_t ticks = Number(vars, ins, 2);
            target.NumberValue = FitsNumber(
                TempoMapOf(ctx, "TICKSTOMS", ticks).TicksToMilliseconds(ticks), "TICKSTOMS");
            break;
        }
        case kFnMsToTicks: {
            const int32_t ms = Number(vars, ins, 2);
            target.NumberValue =
                FitsNumber(TempoMapOf(ctx, "MSTOTICKS", ms).MillisecondsToTicks(ms), "MSTOTICKS");
            break;
        }
        case kFnExpression:
            // The expression is evaluated over the compiled steps of ctx.code, starting from
            // ins.Expr, with the variables read directly.
            target.NumberValue = EvalExpr(vars, ctx.code.Steps(), ins.Expr);
            break;
    }
    return t;
}

}  // namespace elq::lang
