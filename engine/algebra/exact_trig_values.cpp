#include "engine/algebra/exact_trig_values.h"

#include <cstddef>

#include "engine/algebra/function_algebra_support.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

using namespace function_algebra;

namespace {

// The magnitudes that occur in the tables.
enum class Magnitude : uint8_t {
    kZero,
    kOne,
    kHalf,
    kSqrt3Over2,               // sqrt(3)/2
    kSqrt2Over2,               // sqrt(2)/2
    kSqrtFiveMinusSqrt5Over4,  // sqrt((5 - sqrt(5)) * 2)/4
    kSqrtFivePlusSqrt5Over4,   // sqrt((5 + sqrt(5)) * 2)/4
    kSqrtTwoMinusSqrt2Over2,   // sqrt(2 - sqrt(2))/2
    kSqrtTwoPlusSqrt2Over2,    // sqrt(2 + sqrt(2))/2
    kSqrt5MinusOneOver4,       // (sqrt(5) - 1)/4
    kSqrt5PlusOneOver4,        // (sqrt(5) + 1)/4
    kSqrt3MinusOneSqrt2Over4,  // (sqrt(3) - 1) * sqrt(2)/4
    kSqrt3PlusOneSqrt2Over4,   // (sqrt(3) + 1) * sqrt(2)/4
};

// Every numerator of the denominator.
constexpr int16_t kAnyNumerator = -1;

// One table row: for the denominator q, the numerators p1 and p2 (equal when the row
// has one) have the value +-magnitude.
struct Row {
    int16_t q;
    int16_t p1;
    int16_t p2;
    Magnitude magnitude;
    bool negative;
};

using enum Magnitude;

constexpr Row kSineRows[] = {
    {1, kAnyNumerator, kAnyNumerator, kZero, false},
    {2, 1, 1, kOne, false},
    {2, 3, 3, kOne, true},
    {3, 1, 2, kSqrt3Over2, false},
    {3, 4, 5, kSqrt3Over2, true},
    {4, 1, 3, kSqrt2Over2, false},
    {4, 5, 7, kSqrt2Over2, true},
    {5, 1, 4, kSqrtFiveMinusSqrt5Over4, false},
    {5, 2, 3, kSqrtFivePlusSqrt5Over4, false},
    {5, 6, 9, kSqrtFiveMinusSqrt5Over4, true},
    {5, 7, 8, kSqrtFivePlusSqrt5Over4, true},
    {6, 1, 5, kHalf, false},
    {6, 7, 11, kHalf, true},
    {8, 1, 7, kSqrtTwoMinusSqrt2Over2, false},
    {8, 3, 5, kSqrtTwoPlusSqrt2Over2, false},
    {8, 9, 15, kSqrtTwoMinusSqrt2Over2, true},
    {8, 11, 13, kSqrtTwoPlusSqrt2Over2, true},
    {10, 1, 9, kSqrt5MinusOneOver4, false},
    {10, 3, 7, kSqrt5PlusOneOver4, false},
    {10, 11, 19, kSqrt5MinusOneOver4, true},
    {10, 13, 17, kSqrt5PlusOneOver4, true},
    {12, 1, 11, kSqrt3MinusOneSqrt2Over4, false},
    {12, 5, 7, kSqrt3PlusOneSqrt2Over4, false},
    {12, 13, 23, kSqrt3MinusOneSqrt2Over4, true},
    {12, 17, 19, kSqrt3PlusOneSqrt2Over4, true},
};

constexpr Row kCosineRows[] = {
    {1, 0, 0, kOne, false},
    {1, 1, 1, kOne, true},
    {2, kAnyNumerator, kAnyNumerator, kZero, false},
    {3, 1, 5, kHalf, false},
    {3, 2, 4, kHalf, true},
    {4, 1, 7, kSqrt2Over2, false},
    {4, 3, 5, kSqrt2Over2, true},
    {5, 1, 9, kSqrt5PlusOneOver4, false},
    {5, 2, 8, kSqrt5MinusOneOver4, false},
    {5, 3, 7, kSqrt5MinusOneOver4, true},
    {5, 4, 6, kSqrt5PlusOneOver4, true},
    {6, 1, 11, kSqrt3Over2, false},
    {6, 5, 7, kSqrt3Over2, true},
    {8, 1, 15, kSqrtTwoPlusSqrt2Over2, false},
    {8, 3, 13, kSqrtTwoMinusSqrt2Over2, false},
    {8, 5, 11, kSqrtTwoMinusSqrt2Over2, true},
    {8, 7, 9, kSqrtTwoPlusSqrt2Over2, true},
    {10, 1, 19, kSqrtFivePlusSqrt5Over4, false},
    {10, 3, 17, kSqrtFiveMinusSqrt5Over4, false},
    {10, 7, 13, kSqrtFiveMinusSqrt5Over4, true},
    {10, 9, 11, kSqrtFivePlusSqrt5Over4, true},
    {12, 1, 23, kSqrt3PlusOneSqrt2Over4, false},
    {12, 5, 19, kSqrt3MinusOneSqrt2Over4, false},
    {12, 7, 17, kSqrt3MinusOneSqrt2Over4, true},
    {12, 11, 13, kSqrt3PlusOneSqrt2Over4, true},
};

template <size_t N>
const Row* FindRow(const Row (&rows)[N], int16_t p, int16_t q) {
    for (const Row& row : rows) {
        if (row.q != q) continue;
        if (row.p1 == kAnyNumerator || row.p1 == p || row.p2 == p) return &row;
    }
    return nullptr;
}

SymScalar N(int32_t n) { return SymScalar(n); }

// (sign * numerator) / denominator, the negation applied to the numerator.
SymScalar SignedQuotient(const SymScalar& numerator, int32_t denominator, bool negative) {
    return (negative ? -numerator : numerator) / N(denominator);
}

// The entry's expression: integers and halves as exact numbers, the others built in
// the shapes of the table and simplified.
SymScalar BuildValue(Magnitude magnitude, bool negative) {
    SymScalar value;
    switch (magnitude) {
        case kZero:
            return N(0);
        case kOne:
            return N(negative ? -1 : 1);
        case kHalf:
            return SymScalar(
                new RVRational(int16_t{negative ? int16_t{-1} : int16_t{1}}, int16_t{2}));
        case kSqrt3Over2:
            value = SignedQuotient(Sqrt(N(3)), 2, negative);
            break;
        case kSqrt2Over2:
            value = SignedQuotient(Sqrt(N(2)), 2, negative);
            break;
        case kSqrtFiveMinusSqrt5Over4:
            value = SignedQuotient(Sqrt((N(5) - Sqrt(N(5))) * N(2)), 4, negative);
            break;
        case kSqrtFivePlusSqrt5Over4:
            value = SignedQuotient(Sqrt((N(5) + Sqrt(N(5))) * N(2)), 4, negative);
            break;
        case kSqrtTwoMinusSqrt2Over2:
            value = SignedQuotient(Sqrt(N(2) - Sqrt(N(2))), 2, negative);
            break;
        case kSqrtTwoPlusSqrt2Over2:
            value = SignedQuotient(Sqrt(N(2) + Sqrt(N(2))), 2, negative);
            break;
        case kSqrt5MinusOneOver4:
            value = SignedQuotient(Sqrt(N(5)) - N(1), 4, negative);
            break;
        case kSqrt5PlusOneOver4:
            value = SignedQuotient(Sqrt(N(5)) + N(1), 4, negative);
            break;
        case kSqrt3MinusOneSqrt2Over4:
        case kSqrt3PlusOneSqrt2Over4: {
            // The sign goes on the root factor: (sqrt(3) - 1) * (-sqrt(2)) / 4.
            const SymScalar first =
                magnitude == kSqrt3MinusOneSqrt2Over4 ? Sqrt(N(3)) - N(1) : Sqrt(N(3)) + N(1);
            const SymScalar root = Sqrt(N(2));
            value = (first * (negative ? -root : root)) / N(4);
            break;
        }
    }
    return SimplifyOf(value);
}

enum class Function { kSine, kCosine };

bool ExactValue(Function f, int16_t p, int16_t q, SymScalar& value) {
    const Row* row = f == Function::kSine ? FindRow(kSineRows, p, q) : FindRow(kCosineRows, p, q);
    if (row == nullptr) return false;
    value = BuildValue(row->magnitude, row->negative);
    return true;
}

SymScalar Make(Function f, const SymScalar& x, bool degrees) {
    return f == Function::kSine ? Sin(x, degrees) : Cos(x, degrees);
}

// The argument (p/q) pi of an exact number of degrees: true and p, q.
bool DegreesAsPiMultiple(const SymScalar& x, int16_t& p, int16_t& q) {
    if (!x.IsTag(NodeTag::Integer) && !x.IsTag(NodeTag::Rational)) return false;
    const SymScalar k = AsNumeric(x)->Multiply(SymScalar(new RVRational(int16_t{1}, int16_t{180})));
    if (!k.IsTag(NodeTag::Integer) && !k.IsTag(NodeTag::Rational)) return false;
    const ProductRValue multiple(PiConstant(), k);
    return multiple.PiMultiple(p, q);
}

// The positive part of an argument written with a leading minus sign. It is fully
// simplified, as the inverse functions do: the negation of a sum negates its terms one by
// one, and a term that was already a negated product would otherwise stay a product of a
// product (-1*(t*-1)), a form that the same value typed by the user never takes.
SymScalar PositivePart(const SymScalar& x) { return SimplifyOf(-x); }

// Rules for a degree-mode node: the unit is kept, and only rules that hold in degrees
// apply (the shifts and inverse-function rules of the radian case are not used).
SymScalar SimplifyInDegrees(const TrigRValue& node, Function f) {
    const SymScalar& x = node.Argument();
    int16_t p = 0;
    int16_t q = 0;
    SymScalar value;
    if (DegreesAsPiMultiple(x, p, q) && ExactValue(f, p, q, value)) return value;
    if (x->LeadingSign() < 0) {
        const SymScalar positive = PositivePart(x);
        if (f == Function::kCosine) return Make(f, positive, true);
        return SimplifyNodeOf(-Make(f, positive, true));
    }
    return node.Rebuild(x);
}

SymScalar SimplifyTrig(const TrigRValue& node, Function f) {
    const bool sine = f == Function::kSine;
    const SymScalar& x = node.Argument();
    // 1. Zero.
    if (x.IsZero()) return N(sine ? 0 : 1);
    // 2. A real number: the value, in the node's unit.
    if (x.IsTag(NodeTag::Real)) {
        return SymScalar(new RVReal(node.EvaluateFunction(x->NumericValue())));
    }
    if (node.Degrees()) return SimplifyInDegrees(node, f);
    // 3. Inverse functions.
    switch (x.Tag()) {
        case NodeTag::ASin: {
            const SymScalar& v = *x->OperandAt(0);
            if (sine) return v;
            return SimplifyOf(Sqrt(N(1) - Pow(v, N(2))));
        }
        case NodeTag::ACos: {
            const SymScalar& v = *x->OperandAt(0);
            if (!sine) return v;
            return SimplifyOf(Sqrt(N(1) - Pow(v, N(2))));
        }
        case NodeTag::ATan: {
            const SymScalar& v = *x->OperandAt(0);
            const SymScalar root = Sqrt(N(1) + Pow(v, N(2)));
            return SimplifyOf(sine ? v / root : N(1) / root);
        }
        default:
            break;
    }
    // 4. Shifts by multiples of pi/2: code 2 is +pi, 3 is +pi/2, 4 is +3pi/2 (mod 2pi).
    int32_t code = 0;
    SymScalar y = x->SplitPiMultiple(code);
    const Function other = sine ? Function::kCosine : Function::kSine;
    switch (code) {
        case 2:
            return SimplifyNodeOf(-SimplifyNodeOf(Make(f, y, false)));
        case 3:
            // sin(y + pi/2) = cos y, cos(y + pi/2) = -sin y.
            if (sine) return SimplifyNodeOf(Make(other, y, false));
            return SimplifyNodeOf(-SimplifyNodeOf(Make(other, y, false)));
        case 4:
            // sin(y + 3pi/2) = -cos y, cos(y + 3pi/2) = sin y.
            if (!sine) return SimplifyNodeOf(Make(other, y, false));
            return SimplifyNodeOf(-SimplifyNodeOf(Make(other, y, false)));
        default:
            break;
    }
    // 5. Rational multiples of pi.
    int16_t p = 0;
    int16_t q = 0;
    if (y->PiMultiple(p, q)) {
        SymScalar value;
        if (ExactValue(f, p, q, value)) return value;
        if (!ExactTrigDenominator(q)) {
            // No row for q: the argument with its numerator reduced, e.g. -pi/7 -> 13pi/7.
            y = SimplifyNodeOf(SymScalar(new RVRational(p, q)) * PiConstant());
        }
    }
    // 6. A leading minus sign.
    if (y->LeadingSign() < 0) {
        const SymScalar positive = PositivePart(y);
        if (!sine) return Make(f, positive, false);
        return SimplifyNodeOf(-Make(f, positive, false));
    }
    if (y.SameNode(x)) return node.Rebuild(x);
    return Make(f, y, false);
}

}  // namespace

bool ExactSineValue(int16_t p, int16_t q, SymScalar& value) {
    return ExactValue(Function::kSine, p, q, value);
}

bool ExactCosineValue(int16_t p, int16_t q, SymScalar& value) {
    return ExactValue(Function::kCosine, p, q, value);
}

bool ExactTrigDenominator(int16_t q) {
    switch (q) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 10:
        case 12:
            return true;
        default:
            return false;
    }
}

SymScalar SinRValue::SimplifyNode() { return SimplifyTrig(*this, Function::kSine); }

SymScalar CosRValue::SimplifyNode() { return SimplifyTrig(*this, Function::kCosine); }

}  // namespace qb
