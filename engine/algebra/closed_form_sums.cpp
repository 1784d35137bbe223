// Closed forms of symbolic sums sum(f, k = lo, hi): short sums written out, the rest
// through an antidifference F of the summand (F(k + 1) - F(k) = f(k)) evaluated as
// F(hi + 1) - F(lo). The antidifferences: f k for a constant, the Bernoulli polynomials
// for powers of k, and one generator per transcendental function of a linear argument.

#include "engine/algebra/closed_form_sums.h"

#include "engine/algebra/morpher.h"
#include "engine/algebra/polynomial.h"
#include "engine/algebra/unevaluated_sum_terms.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// Sums with a bound difference below this are written out term by term.
constexpr int32_t kExplicitTermLimit = 15;
// The largest power whose sum comes from a Bernoulli polynomial.
constexpr int16_t kMaxPowerSumExponent = 255;

// The generators' trigonometric nodes are in radians.
SymScalar Sin(const SymScalar& x) { return qb::Sin(x, false); }
// Qualified with qb:: because the unqualified name would find this one-argument wrapper instead of
// the library's two-argument function.
SymScalar Cos(const SymScalar& x) { return qb::Cos(x, false); }
// SinhOf and CoshOf exist to be passed as the h argument of HyperbolicAntidifference.
SymScalar SinhOf(const SymScalar& x) { return Sinh(x); }
SymScalar CoshOf(const SymScalar& x) { return Cosh(x); }

}  // namespace

// --- Generators ----------------------------------------------------------------------

SymScalar ExpIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                              const SymScalar& k) const {
    // Stepping k by one multiplies Exp(c k + b) by Exp(c), so F(k + 1) - F(k) has the factor
    // Exp(c) - 1, which the division removes. The divisor is zero for c = 0; EvaluateWithGenerator
    // takes that case through ValueAt instead.
    return Exp(c * k + b) / (Exp(c) - SymScalar(1));
}

SymScalar ExpIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Exp(u); }

SymScalar PowerIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                                const SymScalar& k) const {
    // The geometric series with ratio base^c. For base 2, c = 1, b = 0 this is 2^k / (2 - 1), so a
    // sum from 0 to n gives 2^(n + 1) - 1.
    return Pow(base_, b) * Pow(Pow(base_, c), k) / (Pow(base_, c) - SymScalar(1));
}

SymScalar PowerIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Pow(base_, u); }

namespace {

// P and Q of the sine and cosine antidifferences.
SymScalar TrigP(const SymScalar& c, const SymScalar& b) {
    // Equals sin(b - c/2) / sin(c/2) by the half-angle formulas, written without half angles. The
    // divisor requires a c whose sine is not zero.
    return (Cos(c) * Sin(b) - Cos(b) * Sin(c) + Sin(b)) / Sin(c);
}

SymScalar TrigQ(const SymScalar& c, const SymScalar& b) {
    // Equals cos(b - c/2) / sin(c/2), the companion of TrigP.
    return (Cos(c) * Sin(b) - Sin(b) - Cos(b) * Sin(c)) / (Cos(c) - SymScalar(1));
}

// The hyperbolic antidifferences share their shape: h one of sinh, cosh.
template <typename H>
SymScalar HyperbolicAntidifference(H h, const SymScalar& c, const SymScalar& b,
                                   const SymScalar& k) {
    const SymScalar ck = c * k;
    const SymScalar two(2);
    // With u = c k + b the quotient reduces to h(u - c/2) / (2 sinh(c/2)). Its step in k is
    // cosh(u) for h = sinh and sinh(u) for h = cosh, so each generator passes the other function.
    return (h(ck + c + b) - h(ck + b) - h(ck - c + b) + h(ck - two * c + b)) /
           (two * Sinh(two * c) - SymScalar(4) * Sinh(c));
}

}  // namespace

SymScalar CosIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                              const SymScalar& k) const {
    const SymScalar two(2);
    // This is sin(c k + b - c/2) / (2 sin(c/2)) split into cosine and sine of c k. For c = pi/2, b
    // = 0: P = -1 and Q = 1, so F(0) = -1/2, F(1) = 1/2, and the difference is 1 = cos(0).
    return TrigP(c, b) * Cos(c * k) / two + TrigQ(c, b) * Sin(c * k) / two;
}

SymScalar CosIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Cos(u); }

SymScalar SinIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                              const SymScalar& k) const {
    const SymScalar two(2);
    // The same P and Q as for the cosine, recombined into -cos(c k + b - c/2) / (2 sin(c/2)).
    return -TrigQ(c, b) * Cos(c * k) / two + TrigP(c, b) * Sin(c * k) / two;
}

SymScalar SinIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Sin(u); }

SymScalar CoshIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                               const SymScalar& k) const {
    return HyperbolicAntidifference(SinhOf, c, b, k);
}

SymScalar CoshIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Cosh(u); }

SymScalar SinhIndefiniteSumGenerator::Generate(const SymScalar& c, const SymScalar& b,
                                               const SymScalar& k) const {
    return HyperbolicAntidifference(CoshOf, c, b, k);
}

SymScalar SinhIndefiniteSumGenerator::ValueAt(const SymScalar& u) const { return Sinh(u); }

// --- UnevaluatedSumRValue -------------------------------------------------------------

SymScalar UnevaluatedSumRValue::EvaluateSum() const {
    const SymScalar& s = Summand();
    const SymScalar& i = Index();
    const SymScalar difference = Simplified(Canonicalized(Upper() - Lower()));
    // A difference n means n + 1 terms, so at most 15 are written out. There is no lower limit: a
    // negative difference also takes this path, with a count of zero or less.
    if (int16_t n = 0; difference->FitsSmallInt(n) && n < kExplicitTermLimit) {
        return ExplicitSumTerms(s, i, Lower(), static_cast<int32_t>(n) + 1);
    }
    // Must precede the switch, so that a summand such as the sine of a constant is handled here.
    // The result is s (hi + 1) - s lo.
    if (!s.Contains(i, true)) return EvaluateAntiDifference(s * i);
    switch (s.Tag()) {
        case NodeTag::Sum:
            return EvaluateTermwise();
        case NodeTag::Product:
            return FactorOutSumConstants(Self(), [](const SymScalar& sum) {
                // The cast is not checked, so the callback must be given an unevaluated sum node.
                return sum.As<UnevaluatedSumRValue>()->EvaluateSum();
            });
        case NodeTag::Power:
            return EvaluatePowerSummand();
        case NodeTag::Exp:
            return EvaluateWithGenerator(ExpIndefiniteSumGenerator(), *s->OperandAt(0));
        case NodeTag::Sin:
            return EvaluateWithGenerator(SinIndefiniteSumGenerator(), *s->OperandAt(0));
        case NodeTag::Cos:
            return EvaluateWithGenerator(CosIndefiniteSumGenerator(), *s->OperandAt(0));
        case NodeTag::Sinh:
            return EvaluateWithGenerator(SinhIndefiniteSumGenerator(), *s->OperandAt(0));
        case NodeTag::Cosh:
            return EvaluateWithGenerator(CoshIndefiniteSumGenerator(), *s->OperandAt(0));
        default:
            break;
    }
    if (AreCanonicallyEqual(s, i)) {
        const SymScalar two(2);
        // F = k^2/2 - k/2, so for k = 1 to 20 the result is F(21) - F(1) = 210 - 0.
        return EvaluateAntiDifference(Pow(i, two) / two - i / two);
    }
    // Returning the node itself means no closed form was found; the sum stays unevaluated.
    return Self();
}

SymScalar UnevaluatedSumRValue::EvaluateTermwise() const { return Expand(); }

SymScalar UnevaluatedSumRValue::EvaluatePowerSummand() const {
    const auto* power = Summand().As<PowerRValue>();
    if (power == nullptr) return Self();
    const SymScalar& i = Index();
    if (int16_t m = 0; power->Exponent()->FitsSmallInt(m)) {
        // A small integer exponent is handled for the bare index only. A power like (k + 1)^2 or
        // k^(-1) stays a sum here.
        if (m >= 1 && m <= kMaxPowerSumExponent && AreCanonicallyEqual(power->Base(), i)) {
            return EvaluatePowerSum(m);
        }
        return Self();
    }
    // The geometric case: the index may occur in the exponent, linearly, but not in the base.
    if (IsPolynomialIn(power->Exponent(), i, 1) && !power->Base().Contains(i, true)) {
        return EvaluateWithGenerator(PowerIndefiniteSumGenerator(power->Base()), power->Exponent());
    }
    return Self();
}

SymScalar UnevaluatedSumRValue::EvaluatePowerSum(int16_t m) const {
    return EvaluateAntiDifference(PowerSumAntiDifference(m));
}

SymScalar UnevaluatedSumRValue::EvaluateAntiDifference(const SymScalar& antidifference) const {
    // The upper value is taken at hi + 1, not hi, because the differences F(k + 1) - F(k)
    // telescope over k = lo to hi.
    const SymScalar atUpper = antidifference->Substitute(Index(), Upper() + SymScalar(1), true);
    const SymScalar atLower = antidifference->Substitute(Index(), Lower(), true);
    return Simplified(Canonicalized(atUpper - atLower));
}

SymScalar UnevaluatedSumRValue::PowerSumAntiDifference(int16_t m) const {
    const SymScalar degree(static_cast<int32_t>(m) + 1);
    // Rests on B_(m+1)(k + 1) - B_(m+1)(k) = (m + 1) k^m. For m = 2 this gives k^3/3 - k^2/2 +
    // k/6, and k = 1 to 20 sums to 2870.
    SymScalar quotient = BernoulliPolynomial(static_cast<int32_t>(m) + 1, Index()) / degree;
    return Canonicalized(quotient).Expand();
}

SymScalar UnevaluatedSumRValue::EvaluateWithGenerator(
    const TranscendentalIndefiniteSumGenerator& generator, const SymScalar& argument) const {
    const SymScalar& k = Index();
    // The generators hold for linear arguments only; with any other, such as sin(k^2), the sum is
    // returned unevaluated.
    if (!IsPolynomialIn(argument, k, 1)) return Self();
    // A linear argument c k + b, read as a polynomial in k.
    const Polynomial linear(argument, k);
    const SymScalar c = linear.Coefficient(1);
    const SymScalar b = linear.Coefficient(0);
    // The index can occur in the argument and still have coefficient zero. The summand is then the
    // constant ValueAt(b), with antidifference ValueAt(b) k, whereas the Generate formulas for
    // exp, sine, cosine and the hyperbolic functions would divide by zero.
    const SymScalar antidifference =
        c.IsZero() ? generator.ValueAt(b) * k : generator.Generate(c, b, k);
    return EvaluateAntiDifference(antidifference);
}

}  // namespace qb
