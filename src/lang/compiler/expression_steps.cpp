// Running the steps of an expression, and the fusions that make them fewer and cheaper.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "lang/compiler/expression.h"
#include "lang/compiler/variables.h"
#include "lang/interpreter/run_error.h"

namespace elq::lang {

namespace {

[[noreturn]] void Overflow(const char* op) {
    throw RunError(std::string("Overflow: ") + op +
                   " gives a number outside -2147483648 to 2147483647");
}

int Order(int32_t a, int32_t b) {
    return (a > b) - (a < b);
}

int32_t Divide(int32_t a, int32_t b) {
    if (b == 0) throw RunError("Division by zero");
    if (a == std::numeric_limits<int32_t>::min() && b == -1) Overflow("/");
    return a / b;
}

int32_t Modulus(int32_t a, int32_t b) {
    if (b == 0) throw RunError("Division by zero");
    return b == -1 ? 0 : a % b;
}

int32_t Add(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) Overflow("+");
    return sum;
}

int32_t Subtract(int32_t a, int32_t b) {
    int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) Overflow("-");
    return difference;
}

int32_t Multiply(int32_t a, int32_t b) {
    int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) Overflow("*");
    return product;
}

int32_t Compare(CompareOp compare, int32_t a, int32_t b) {
    return CompareHolds(compare, Order(a, b));
}

// The operation that takes its right operand from a slot, for one that takes it from the stack.
ExprOp WithSlot(ExprOp op) {
    switch (op) {
        case ExprOp::kAdd:
            return ExprOp::kAddSlot;
        case ExprOp::kSubtract:
            return ExprOp::kSubtractSlot;
        case ExprOp::kMultiply:
            return ExprOp::kMultiplySlot;
        case ExprOp::kDivide:
            return ExprOp::kDivideSlot;
        case ExprOp::kModulus:
            return ExprOp::kModulusSlot;
        case ExprOp::kCompare:
            return ExprOp::kCompareSlot;
        default:
            return ExprOp::kEnd;
    }
}

// The operation that also takes its left operand from a slot.
ExprOp WithSlots(ExprOp op) {
    switch (op) {
        case ExprOp::kAddSlot:
            return ExprOp::kAddSlots;
        case ExprOp::kSubtractSlot:
            return ExprOp::kSubtractSlots;
        case ExprOp::kMultiplySlot:
            return ExprOp::kMultiplySlots;
        case ExprOp::kDivideSlot:
            return ExprOp::kDivideSlots;
        case ExprOp::kModulusSlot:
            return ExprOp::kModulusSlots;
        case ExprOp::kCompareSlot:
            return ExprOp::kCompareSlots;
        case ExprOp::kDivideByConstant:
            return ExprOp::kDivideSlotByConstant;
        case ExprOp::kModulusByConstant:
            return ExprOp::kModulusSlotByConstant;
        default:
            return ExprOp::kEnd;
    }
}

uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// A division by a literal runs as a multiplication: with r = 2^64 / d rounded up, the high
// 64 bits of r * n are n / d for every 32-bit n (the rounding error stays below 1 / d).
void UseReciprocal(const VariableTable& vars, ExprStep& step) {
    if (step.op != ExprOp::kDivideSlot && step.op != ExprOp::kModulusSlot) return;
    const Variable& divisor = vars[step.slot];
    if (!divisor.Name.empty() || Magnitude(divisor.NumberValue) < 2) return;
    step.op =
        step.op == ExprOp::kDivideSlot ? ExprOp::kDivideByConstant : ExprOp::kModulusByConstant;
    step.divisor = divisor.NumberValue;
    step.reciprocal = UINT64_MAX / Magnitude(divisor.NumberValue) + 1;
}

// The high 64 bits of reciprocal * n, from two 32 x 32-bit products that cannot overflow.
uint32_t QuotientOfMagnitudes(uint32_t n, uint64_t reciprocal) {
    const uint64_t high = (reciprocal >> 32) * n;
    const uint64_t low = (reciprocal & UINT32_MAX) * n;
    return static_cast<uint32_t>((high + (low >> 32)) >> 32);
}

// A write through an @ index may have reached the constant's slot: then it divides as written.
int32_t DivideByConstant(int32_t n, const ExprStep& step, const Variable* slots) {
    if (slots[step.slot].NumberValue != step.divisor) [[unlikely]]
        return Divide(n, slots[step.slot].NumberValue);
    const uint32_t q = QuotientOfMagnitudes(Magnitude(n), step.reciprocal);
    // |d| >= 2 keeps q within 2^30, so the negation cannot overflow.
    return (n < 0) != (step.divisor < 0) ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

// The remainder takes the sign of the dividend, as MODULUS does.
int32_t ModulusByConstant(int32_t n, const ExprStep& step, const Variable* slots) {
    if (slots[step.slot].NumberValue != step.divisor) [[unlikely]]
        return Modulus(n, slots[step.slot].NumberValue);
    const uint32_t magnitude = Magnitude(n);
    const uint32_t r =
        magnitude - QuotientOfMagnitudes(magnitude, step.reciprocal) * Magnitude(step.divisor);
    return n < 0 ? -static_cast<int32_t>(r) : static_cast<int32_t>(r);
}

bool IsPlainPush(const ExprStep& step) {
    return step.op == ExprOp::kPush;
}

}  // namespace

// A push fuses into the operation after it, and a push before that into the same step: `A * 3`
// is one step. A jump lands after a complete condition, never between a push and its
// operation.
std::vector<ExprStep> FuseSteps(const VariableTable& vars, const std::vector<ExprStep>& steps) {
    std::vector<int32_t> moved(steps.size() + 1);
    std::vector<ExprStep> fused;
    const auto takes = [&](size_t i) {
        return i < steps.size() && WithSlot(steps[i].op) != ExprOp::kEnd;
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        moved[i] = static_cast<int32_t>(fused.size());
        const bool pair = i + 1 < steps.size() && IsPlainPush(steps[i + 1]) && takes(i + 2);
        if (!IsPlainPush(steps[i]) || !(pair || takes(i + 1))) {
            fused.push_back(steps[i]);
            continue;
        }
        const size_t right = pair ? i + 1 : i;
        ExprStep step = steps[right + 1];
        step.op = WithSlot(step.op);
        step.slot = steps[right].slot;
        UseReciprocal(vars, step);
        if (pair) {
            step.op = WithSlots(step.op);
            step.left = steps[i].slot;
        }
        fused.push_back(step);
        for (size_t k = i + 1; k <= right + 1; ++k)
            moved[k] = static_cast<int32_t>(fused.size()) - 1;
        i = right + 1;
    }
    moved[steps.size()] = static_cast<int32_t>(fused.size());
    for (ExprStep& step : fused) {
        if (step.op == ExprOp::kAndJump || step.op == ExprOp::kOrJump) {
            step.target = moved[static_cast<size_t>(step.target)];
        }
    }
    return fused;
}

// The top of the stack lives in a local, so that a chain of operations passes its value in a
// register instead of through memory; the stack holds the values below it.
int32_t EvalExpr(const VariableTable& vars, const ExprStep* steps, int32_t first) {
    std::array<int32_t, kMaxExprDepth + 1> stack;
    int32_t* below = stack.data();  // where the value under the top goes
    int32_t top = 0;
    const Variable* const slots = &vars[0];  // the table keeps its size during a run
    const auto push = [&](int32_t value) {
        *below++ = top;
        top = value;
    };
    const auto pop = [&] { return *--below; };
    for (const ExprStep* step = steps + first;; ++step) {
        const auto right = [&] { return slots[step->slot].NumberValue; };
        const auto left = [&] { return slots[step->left].NumberValue; };
        switch (step->op) {
            case ExprOp::kEnd:
                return top;
            case ExprOp::kPush:
                push(right());
                break;
            case ExprOp::kPushIndexed:
                push(vars[ElementSlot(vars, step->slot, step->index)].NumberValue);
                break;
            case ExprOp::kNegate:
                top = Subtract(0, top);
                break;
            case ExprOp::kAdd:
                top = Add(pop(), top);
                break;
            case ExprOp::kSubtract:
                top = Subtract(pop(), top);
                break;
            case ExprOp::kMultiply:
                top = Multiply(pop(), top);
                break;
            case ExprOp::kDivide:
                top = Divide(pop(), top);
                break;
            case ExprOp::kModulus:
                top = Modulus(pop(), top);
                break;
            case ExprOp::kCompare:
                top = Compare(step->compare, pop(), top);
                break;
            case ExprOp::kAddSlot:
                top = Add(top, right());
                break;
            case ExprOp::kSubtractSlot:
                top = Subtract(top, right());
                break;
            case ExprOp::kMultiplySlot:
                top = Multiply(top, right());
                break;
            case ExprOp::kDivideSlot:
                top = Divide(top, right());
                break;
            case ExprOp::kModulusSlot:
                top = Modulus(top, right());
                break;
            case ExprOp::kCompareSlot:
                top = Compare(step->compare, top, right());
                break;
            case ExprOp::kDivideByConstant:
                top = DivideByConstant(top, *step, slots);
                break;
            case ExprOp::kModulusByConstant:
                top = ModulusByConstant(top, *step, slots);
                break;
            case ExprOp::kAddSlots:
                push(Add(left(), right()));
                break;
            case ExprOp::kSubtractSlots:
                push(Subtract(left(), right()));
                break;
            case ExprOp::kMultiplySlots:
                push(Multiply(left(), right()));
                break;
            case ExprOp::kDivideSlots:
                push(Divide(left(), right()));
                break;
            case ExprOp::kModulusSlots:
                push(Modulus(left(), right()));
                break;
            case ExprOp::kCompareSlots:
                push(Compare(step->compare, left(), right()));
                break;
            case ExprOp::kDivideSlotByConstant:
                push(DivideByConstant(left(), *step, slots));
                break;
            case ExprOp::kModulusSlotByConstant:
                push(ModulusByConstant(left(), *step, slots));
                break;
            case ExprOp::kCompareText: {
                const ExprStep& second = step[1];
                const int text =
                    vars[ElementSlot(vars, step->slot, step->index)].StringValue.compare(
                        vars[ElementSlot(vars, second.slot, second.index)].StringValue);
                push(CompareHolds(step->compare, (text > 0) - (text < 0)));
                ++step;
                break;
            }
            case ExprOp::kOperand:
                break;
            case ExprOp::kNot:
                top = top == 0;
                break;
            case ExprOp::kAndJump:
                if (top == 0) {
                    step = steps + step->target - 1;
                } else {
                    top = pop();
                }
                break;
            case ExprOp::kOrJump:
                if (top != 0) {
                    step = steps + step->target - 1;
                } else {
                    top = pop();
                }
                break;
            default:
                // Steps come only from the compiler, so every op is one of the above; saying
                // so spares each step a range check before its jump.
                __builtin_unreachable();
        }
    }
}

}  // namespace elq::lang
