// Symbolic integration: the integral nodes' closed forms and the indefinite-integral
// generators. An integrand no rule covers leaves its integral node unevaluated.
//
// IntegrateIntegrand(f, x, depth) follows the integrand's kind: constants, sums term by
// term, products (constant factors in front; two factors by parts, or exponential times
// sine/cosine in closed form), powers (a^u and u^n through their generators, quadratic
// u for n = -1, 1/2, -1/2), and one generator per elementary function of a linear
// argument. Whatever matches no rule stays an indefinite-integral node; depth bounds the
// recursion of integration by parts.

#include <cmath>

#include "engine/algebra/indefinite_integral_generators.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/polynomial.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

namespace {

// IntegrateByParts passes on depth + 1 and can meet its own integrand again: for x log x, v is x
// log x - x, whose integral asks for x log x once more. This bound ends such a recursion. Started
// at 0, x^5 e^x still closes, its last integrals being asked for at depth 5.
constexpr int32_t kMaxIntegrationDepth = 5;
// A discriminant this small counts as zero for the square-root forms.
constexpr double kDiscriminantTolerance = 1e-8;

// The tests for equality, zero and node kind in the rules depend on an expression's form, so
// derived expressions pass through here before they are tested or integrated further.
SymScalar Simple(const SymScalar& s) { return Simplified(Canonicalized(s)); }

SymScalar Unevaluated(const SymScalar& f, const SymScalar& x) {
    return SymScalar(new IndefiniteIntegralRValue(f, x));
}

// Searches the whole tree, so a sum with a single open term counts as unevaluated although its
// root is a sum.
bool IsUnevaluated(const SymScalar& s) { return s.ContainsType(NodeTag::IndefiniteIntegral); }

// The coefficients of x^0 .. x^degree of u, a polynomial of exactly that degree in x
// with no other variable; false when u is not such a polynomial.
bool CoefficientsIn(const SymScalar& u, const SymScalar& x, int16_t degree,
                    SymScalar coefficients[3]) {
    // The array has three entries, so degree must not exceed 2. A lower true degree is refused
    // below as well, because the root formulas and IntegralTimesX divide by the leading
    // coefficient.
    if (!IsPolynomialIn(u, x, degree)) return false;
    const Polynomial p(u, x);
    if (p.Degree() != static_cast<uint32_t>(degree)) return false;
    for (int16_t i = 0; i <= degree; ++i) coefficients[i] = p.Coefficient(static_cast<uint32_t>(i));
    return true;
}

bool IsExactly(const SymScalar& s, int32_t numerator, int32_t denominator) {
    // The fraction is brought to simplified form first, since the expression it is compared with
    // is expected in that form too.
    const SymScalar value = Simple(SymScalar(numerator) / SymScalar(denominator));
    return AreCanonicallyEqual(s, value);
}

}  // namespace

// --- The generators ------------------------------------------------------------------

namespace integral_tables {
// The functions of this table work in u alone. Where one serves as an antiderivative,
// ApplyGenerator divides by the slope of a linear u afterwards, so no factor for the inner
// derivative belongs here.
SymScalar SinOf(const SymScalar& u) { return Sin(u, false); }
SymScalar CosOf(const SymScalar& u) { return Cos(u, false); }
SymScalar TanOf(const SymScalar& u) { return Tan(u, false); }
SymScalar MinusCos(const SymScalar& u) { return -Cos(u, false); }
SymScalar MinusLogCos(const SymScalar& u) { return -Log(Cos(u, false)); }
SymScalar LogAntiderivative(const SymScalar& u) { return u * Log(u) - u; }
SymScalar ATanAntiderivative(const SymScalar& u) {
    // By parts with u' = 1: what remains is the integral of u / (1 + u^2), which is log(1 + u^2) /
    // 2.
    return u * ATan(u) - Log(SymScalar(1) + u * u) / SymScalar(2);
}
SymScalar ASinAntiderivative(const SymScalar& u) {
    // The remaining integral of u / sqrt(1 - u^2) is -sqrt(1 - u^2), hence the plus sign; the arc
    // cosine has the opposite derivative and so gets a minus.
    return u * ASin(u) + Sqrt(SymScalar(1) - u * u);
}
SymScalar ACosAntiderivative(const SymScalar& u) {
    return u * ACos(u) - Sqrt(SymScalar(1) - u * u);
}
}  // namespace integral_tables

bool IndefiniteIntegralGenerator::TryGenerate(const SymScalar&, const SymScalar&,
                                              SymScalar&) const {
    // A generator that does not override this handles linear arguments only; ApplyGenerator then
    // returns an empty handle and the caller keeps the integral node.
    return false;
}

SymScalar ApplyGenerator(const IndefiniteIntegralGenerator& generator, const SymScalar& u,
                         const SymScalar& x) {
    SymScalar coefficients[3];
    // Undoes the chain rule for a linear u: (2 x + 1)^3 generates u^4 / 4, and dividing by the
    // slope 2 gives (2 x + 1)^4 / 8. Other arguments go to TryGenerate, and an empty handle tells
    // the caller that no rule applied.
    if (CoefficientsIn(u, x, 1, coefficients)) {
        const SymScalar& c = coefficients[1];
        // With slope 0 the argument is constant, so the integral is the function's value times x;
        // this also keeps c from being a zero divisor.
        if (c.IsZero()) return generator.ValueAt(coefficients[0]) * x;
        return generator.Generate(u) / c;
    }
    SymScalar result(nullptr);
    return generator.TryGenerate(u, x, result) ? result : SymScalar(nullptr);
}

SymScalar ExponentIndefiniteIntegralGenerator::Generate(const SymScalar& u) const {
    // The base must be free of x, which PowerRule checks before it builds this generator. For 2^(3
    // x) this returns 2^(3 x) / log 2, and ApplyGenerator then divides by 3.
    return Pow(base_, u) / Log(base_);
}

SymScalar ExponentIndefiniteIntegralGenerator::ValueAt(const SymScalar& u) const {
    return Pow(base_, u);
}

SymScalar PowerIndefiniteIntegralGenerator::Generate(const SymScalar& u) const {
    // For exponent -1 the general formula would divide by exponent + 1 = 0.
    if (IsExactly(exponent_, -1, 1)) return Log(u);
    return Pow(u, exponent_ + SymScalar(1)) / (exponent_ + SymScalar(1));
}

SymScalar PowerIndefiniteIntegralGenerator::ValueAt(const SymScalar& u) const {
    return Pow(u, exponent_);
}

bool PowerIndefiniteIntegralGenerator::TryGenerate(const SymScalar& u, const SymScalar& x,
                                                   SymScalar& result) const {
    SymScalar coefficients[3];
    if (!CoefficientsIn(u, x, 2, coefficients)) return false;
    const SymScalar &a = coefficients[2], &b = coefficients[1], &c = coefficients[0];
    // Stays false for exponents other than -1, 1/2 and -1/2, and when the chosen quadratic
    // generator refuses; result must not be used then.
    bool success = false;
    if (IsExactly(exponent_, -1, 1)) {
        result = PowerMinusOneQuadraticIntegralGenerator(a, b, c).Integral(x, success);
    } else if (IsExactly(exponent_, 1, 2) || IsExactly(exponent_, -1, 2)) {
        const bool minusHalf = IsExactly(exponent_, -1, 2);
        result =
            PowerHalfOrMinusHalfQuadraticIntegralGenerator(a, b, c, minusHalf).Integral(x, success);
    }
    return success;
}

// --- Quadratic integrands ------------------------------------------------------------

SymScalar QuadraticIntegralGenerator::Generate(const SymScalar&) const { return SymScalar(0); }

SymScalar QuadraticIntegralGenerator::ValueAt(const SymScalar&) const { return SymScalar(0); }

SymScalar QuadraticIntegralGenerator::Integral(const SymScalar&, bool& success) const {
    // The zero is only a placeholder. A caller learns from success that there is no integral, so
    // it has to look at the flag before the value.
    success = false;
    return SymScalar(0);
}

SymScalar QuadraticIntegralGenerator::CompanionIntegral(const SymScalar&, bool& success) const {
    success = false;
    return SymScalar(0);
}

SymScalar QuadraticIntegralGenerator::CompanionPower(const SymScalar&) const {
    return SymScalar(0);
}

SymScalar QuadraticIntegralGenerator::DerivativeTimesPowerIntegral(const SymScalar&) const {
    return SymScalar(0);
}

SymScalar QuadraticIntegralGenerator::IntegralTimesX(const SymScalar& x, bool& success) const {
    const SymScalar I = Integral(x, success);
    const SymScalar J = DerivativeTimesPowerIntegral(x);
    return SymScalar(1) / (SymScalar(2) * a_) * (J - b_ * I);
}

SymScalar QuadraticIntegralGenerator::Quadratic(const SymScalar& x) const {
    return a_ * Pow(x, SymScalar(2)) + b_ * x + c_;
}

SymScalar QuadraticIntegralGenerator::Discriminant() const {
    return b_ * b_ - SymScalar(4) * a_ * c_;
}

double QuadraticIntegralGenerator::NumericDiscriminant() const {
    // Simplifying first lets terms that cancel exactly do so before rounding enters, which matters
    // because callers branch on the sign and on closeness to 0.
    return Simple(Discriminant())->RefreshedValue().GetValue();
}

namespace {

// The discriminant is exactly 0: near 0 in value and simplifying to 0.
bool HasZeroDiscriminant(const QuadraticIntegralGenerator& q) {
    // Closeness alone is not enough: x^2 - 10^-10 has discriminant 4 * 10^-10, below the
    // tolerance, yet it is no perfect square and must take the general form.
    return std::fabs(q.NumericDiscriminant()) < kDiscriminantTolerance &&
           Simple(q.Discriminant()).IsZero();
}

}  // namespace

SymScalar PowerMinusOneQuadraticIntegralGenerator::Integral(const SymScalar& x,
                                                            bool& success) const {
    success = true;
    const SymScalar D = Discriminant();
    const SymScalar linear = b_ + SymScalar(2) * x * a_;
    // A perfect square a (x - r)^2: both general forms divide by sqrt(D) = 0; the
    // integral is -1 / (a (x - r)) = -2 / (2 a x + b).
    if (HasZeroDiscriminant(*this)) return SymScalar(-2) / linear;
    // No real roots: x^2 + 1 has D = -4 and root = 2, so the result is 2 atan(2 x / 2) / 2 =
    // atan(x).
    if (NumericDiscriminant() < 0) {
        const SymScalar root = Sqrt(-D);
        return SymScalar(2) * ATan(linear / root) / root;
    }
    // Two real roots, as from partial fractions: x^2 - 1 has D = 4 and root = 2, giving (log(2 x -
    // 2) - log(2 x + 2)) / 2.
    const SymScalar root = Sqrt(D);
    return (Log(linear - root) - Log(linear + root)) / root;
}

// The companion of a power of the quadratic is the power with the opposite exponent. For -1 that
// is the quadratic itself, integrated here term by term.
SymScalar PowerMinusOneQuadraticIntegralGenerator::CompanionIntegral(const SymScalar& x,
                                                                     bool& success) const {
    success = true;
    return a_ * Pow(x, SymScalar(3)) / SymScalar(3) + b_ * Pow(x, SymScalar(2)) / SymScalar(2) +
           c_ * x;
}

SymScalar PowerMinusOneQuadraticIntegralGenerator::CompanionPower(const SymScalar& x) const {
    return Quadratic(x);
}

SymScalar PowerMinusOneQuadraticIntegralGenerator::DerivativeTimesPowerIntegral(
    const SymScalar& x) const {
    // The numerator 2 a x + b is the derivative of the quadratic, so the quotient integrates to
    // its logarithm; IntegralTimesX uses this as J.
    return Log(Quadratic(x));
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::Integral(const SymScalar& x,
                                                                   bool& success) const {
    return minusHalf_ ? ReciprocalRootIntegral(x, success) : RootIntegral(x, success);
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::CompanionIntegral(const SymScalar& x,
                                                                            bool& success) const {
    // Exponents 1/2 and -1/2 are each other's companion, so the same two integrals serve both
    // settings of minusHalf_ with the roles exchanged.
    return minusHalf_ ? RootIntegral(x, success) : ReciprocalRootIntegral(x, success);
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::CompanionPower(const SymScalar& x) const {
    return minusHalf_ ? Root(x) : ReciprocalRoot(x);
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::DerivativeTimesPowerIntegral(
    const SymScalar& x) const {
    // With q' = 2 a x + b, q' q^(-1/2) integrates to 2 q^(1/2), and q' q^(1/2) to (2/3) q^(3/2).
    if (minusHalf_) return SymScalar(2) * Root(x);
    return Simple(SymScalar(2) / SymScalar(3)) *
           Pow(Quadratic(x), Simple(SymScalar(3) / SymScalar(2)));
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::RootIntegral(const SymScalar& x,
                                                                       bool& success) const {
    // The reduction below divides by the discriminant, so a perfect square is refused. The false
    // flag becomes an empty handle in ApplyGenerator or XTimesQuadraticRoot, and the caller goes
    // on from there.
    if (HasZeroDiscriminant(*this)) {
        success = false;
        return SymScalar(0);
    }
    const SymScalar four(4);
    const SymScalar first = (SymScalar(2) * a_ * x + b_) * Root(x) / (four * a_);
    // Reduces the root to the reciprocal root, whose integral enters with weight 1 / (2 h) = -D /
    // (8 a). For sqrt(1 - x^2), a = -1 and D = 4 give h = 1, so the result is x sqrt(1 - x^2) / 2
    // + asin(x) / 2.
    const SymScalar h = (-four * a_) / Discriminant();
    return first + ReciprocalRootIntegral(x, success) / (SymScalar(2) * h);
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::ReciprocalRootIntegral(
    const SymScalar& x, bool& success) const {
    success = true;
    const double a = Simple(a_)->RefreshedValue().GetValue();
    // The arc sine form takes the root of -a and divides by the root of the discriminant, so it is
    // kept for a not positive and a discriminant clearly away from 0. For 1 / sqrt(1 - x^2), D = 4
    // gives asin(2 x / 2) = asin(x).
    if (!(a > 0) && !(std::fabs(NumericDiscriminant()) < kDiscriminantTolerance)) {
        return ASin((-SymScalar(2) * a_ * x - b_) / Sqrt(Discriminant())) / Sqrt(-a_);
    }
    const SymScalar rootA = Sqrt(a_);
    // For 1 / sqrt(x^2 + 1), a = 1 and b = 0 give log(sqrt(x^2 + 1) + x).
    return Log(Root(x) + rootA * x + b_ / (SymScalar(2) * rootA)) / rootA;
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::Root(const SymScalar& x) const {
    return Sqrt(Quadratic(x));
}

SymScalar PowerHalfOrMinusHalfQuadraticIntegralGenerator::ReciprocalRoot(const SymScalar& x) const {
    return Pow(Quadratic(x), Simple(SymScalar(-1) / SymScalar(2)));
}

SymScalar DerivativeFunctionIntegralGenerator::Generate(const SymScalar& u) const {
    return SymScalar(new FunctionApplication(function_, u));
}

SymScalar DerivativeFunctionIntegralGenerator::ValueAt(const SymScalar& u) const {
    // The integrand itself at a constant argument, built from the derivative function, whereas
    // Generate applies the function it is the derivative of.
    return SymScalar(new FunctionApplication(function_->DerivativeFunction(), u));
}

namespace {

// The generator of an elementary function kind (one of the kinds Integrate hands on).
const IndefiniteIntegralGenerator& FunctionGenerator(NodeTag tag) {
    // Each generator is built on the first call and lives until the program ends, so the returned
    // reference stays valid for the caller.
    static const CosIndefiniteIntegralGenerator cos;
    static const SinIndefiniteIntegralGenerator sin;
    static const TanIndefiniteIntegralGenerator tan;
    static const CoshIndefiniteIntegralGenerator cosh;
    static const SinhIndefiniteIntegralGenerator sinh;
    static const ExpIndefiniteIntegralGenerator exp;
    static const LogIndefiniteIntegralGenerator log;
    static const AtanIndefiniteIntegralGenerator atan;
    static const AsinIndefiniteIntegralGenerator asin;
    static const AcosIndefiniteIntegralGenerator acos;
    switch (tag) {
        case NodeTag::Cos:
            return cos;
        case NodeTag::Sin:
            return sin;
        case NodeTag::Tan:
            return tan;
        case NodeTag::Cosh:
            return cosh;
        case NodeTag::Sinh:
            return sinh;
        case NodeTag::Exp:
            return exp;
        case NodeTag::Log:
            return log;
        case NodeTag::ATan:
            return atan;
        case NodeTag::ASin:
            return asin;
        // ACos arrives here, and so would any tag not listed. A kind added to the switch in
        // IntegrateIntegrand therefore needs its own case, or it would be integrated as an arc
        // cosine.
        default:
            return acos;
    }
}

// --- The rules ---------------------------------------------------------------------------

SymScalar IntegrateIntegrand(const SymScalar& f, const SymScalar& x, int32_t depth);

// The integral of b^e.
SymScalar PowerRule(const SymScalar& f, const SymScalar& x) {
    const auto* power = f.As<PowerRValue>();
    const SymScalar& base = power->Base();
    const SymScalar& e = power->Exponent();
    SymScalar found(nullptr);
    // An x in the exponent calls for the a^u table, an x in the base for the u^n table. With x in
    // both, as in x^x, neither fits because each needs its other part constant.
    if (e.Contains(x, true)) {
        if (base.Contains(x, true)) return Unevaluated(f, x);
        found = ApplyGenerator(ExponentIndefiniteIntegralGenerator(base), e, x);
    } else {
        found = ApplyGenerator(PowerIndefiniteIntegralGenerator(e), base, x);
    }
    return found.IsEmpty() ? Unevaluated(f, x) : found;
}

// x or x^n with n a positive integer.
bool IsPositivePowerOf(const SymScalar& s, const SymScalar& x) {
    if (AreCanonicallyEqual(s, x)) return true;
    const auto* power = s.As<PowerRValue>();
    if (power == nullptr || !AreCanonicallyEqual(power->Base(), x)) return false;
    // Differentiating a positive integer power reaches a constant after n steps, which lets
    // repeated integration by parts come to an end; x^-1 or x^(1/2) would never get there.
    if (!power->Exponent().IsTag(NodeTag::Integer)) return false;
    return power->Exponent()->NumericValue().GetValue() >= 1;
}

SymScalar IntegrateByParts(const SymScalar& u, const SymScalar& dv, const SymScalar& x,
                           int32_t depth) {
    // The integral of u dv is u v minus the integral of v du. For x e^x: du = 1, v = e^x and W =
    // e^x, so the result is x e^x - e^x. Callers pass the power of x as u, so that du has a lower
    // degree.
    const SymScalar du = Simple(u.Differentiate(x));
    const SymScalar v = IntegrateIntegrand(dv, x, depth + 1);
    // An open integral gives an empty handle, not a half-finished result: ProductRule then keeps
    // the whole product as one integral node. The check on the last line does the same for W.
    if (IsUnevaluated(v)) return SymScalar(nullptr);
    const SymScalar w = Simple(du * v);
    const SymScalar W = IntegrateIntegrand(w, x, depth + 1);
    const SymScalar result = Simple(u * v - W);
    return IsUnevaluated(result) ? SymScalar(nullptr) : result;
}

// exp(p) t(v) with p, v linear: (a e t(v) + b e B(v)) / (a^2 + b^2), B = -cos or sin.
SymScalar ExpTimesTrig(const SymScalar& exponential, const SymScalar& trig, const SymScalar& x) {
    SymScalar p[3];
    SymScalar v[3];
    const SymScalar& pArg = *exponential->OperandAt(0);
    const SymScalar& vArg = *trig->OperandAt(0);
    // The closed form treats both slopes as constants, so an argument such as x^2 in either factor
    // gives an empty handle.
    if (!CoefficientsIn(pArg, x, 1, p) || !CoefficientsIn(vArg, x, 1, v)) {
        return SymScalar(nullptr);
    }
    const SymScalar& a = p[1];
    const SymScalar& b = v[1];
    const SymScalar D = b * b + a * a;
    const bool sine = trig.IsTag(NodeTag::Sin);
    const SymScalar other = sine ? -Cos(vArg, false) : Sin(vArg, false);
    const SymScalar t = sine ? Sin(vArg, false) : Cos(vArg, false);
    // For e^(2 x) sin(3 x), a = 2, b = 3 and D = 13 give e^(2 x) (2 sin(3 x) - 3 cos(3 x)) / 13.
    return (a / D) * exponential * t + (b / D) * exponential * other;
}

// Degree-mode sines, cosines and tangents are outside the tables (their antiderivatives
// carry a factor 180/pi the radian forms lack): they stay integrals.
bool IsDegreeMode(const SymScalar& s) {
    const auto* trig = dynamic_cast<const TrigRValue*>(s.NodePtr());
    return trig != nullptr && trig->Degrees();
}

bool IsRadianSineOrCosine(const SymScalar& s) {
    return (s.IsTag(NodeTag::Sin) || s.IsTag(NodeTag::Cos)) && !IsDegreeMode(s);
}

// x q^e for a quadratic q and e = 1/2 or -1/2, through the quadratic generator's
// integral of x q^e. Empty when it does not apply.
SymScalar XTimesQuadraticRoot(const SymScalar& factor, const SymScalar& x) {
    const auto* power = factor.As<PowerRValue>();
    if (power == nullptr) return SymScalar(nullptr);
    const bool half = IsExactly(power->Exponent(), 1, 2);
    const bool minusHalf = IsExactly(power->Exponent(), -1, 2);
    SymScalar coefficients[3];
    if ((!half && !minusHalf) || !CoefficientsIn(power->Base(), x, 2, coefficients)) {
        return SymScalar(nullptr);
    }
    const PowerHalfOrMinusHalfQuadraticIntegralGenerator generator(coefficients[2], coefficients[1],
                                                                   coefficients[0], minusHalf);
    bool success = false;
    const SymScalar result = generator.IntegralTimesX(x, success);
    return success ? result : SymScalar(nullptr);
}

SymScalar TwoFactorRule(const SymScalar& f1, const SymScalar& f2, const SymScalar& x,
                        int32_t depth) {
    if (IsPositivePowerOf(f2, x)) {
        // The quadratic rule covers the first power of x only, so x sqrt(q) is tried there first;
        // x^2 and higher, or a factor it refuses, go on to integration by parts.
        if (AreCanonicallyEqual(f2, x)) {
            if (SymScalar found = XTimesQuadraticRoot(f1, x); !found.IsEmpty()) return found;
        }
        return IntegrateByParts(f2, f1, x, depth);
    }
    if (!IsPositivePowerOf(f1, x)) {
        // By parts would lead from e^x sin x to e^x cos x and back again, hence the closed form.
        // ExpTimesTrig expects the exponential first, which is why the second test swaps the
        // factors.
        if (f1.IsTag(NodeTag::Exp) && IsRadianSineOrCosine(f2)) return ExpTimesTrig(f1, f2, x);
        if (f2.IsTag(NodeTag::Exp) && IsRadianSineOrCosine(f1)) return ExpTimesTrig(f2, f1, x);
        return SymScalar(nullptr);
    }
    if (AreCanonicallyEqual(f1, x)) {
        if (SymScalar found = XTimesQuadraticRoot(f2, x); !found.IsEmpty()) return found;
    }
    return IntegrateByParts(f1, f2, x, depth);
}

SymScalar ProductRule(const SymScalar& f, const SymScalar& x, int32_t depth) {
    SymScalar constant(1);
    SymScalar rest(1);
    std::vector<SymScalar> factors;
    // Factors free of x are collected in constant, the others both multiplied into rest and kept
    // singly, since the two-factor rule needs them apart.
    for (int32_t i = 0; i < f->OperandCount(); ++i) {
        const SymScalar& factor = *f->OperandAt(i);
        if (factor.Contains(x, true)) {
            rest = rest * factor;
            factors.push_back(factor);
        } else {
            constant = constant * factor;
        }
    }
    // Equal counts mean that no constant factor was found. Splitting again would then make no
    // progress, so the product is either handled as exactly two factors or left as an integral.
    if (factors.size() == static_cast<size_t>(f->OperandCount())) {
        if (factors.size() != 2) return Unevaluated(f, x);
        const SymScalar found = TwoFactorRule(factors[0], factors[1], x, depth);
        return found.IsEmpty() ? Unevaluated(f, x) : found;
    }
    // The simplified rest may be another kind of node, so it goes through the full dispatch again:
    // 5 sin(x) becomes 5 times the integral of sin(x). No step by parts was taken, so depth stays
    // the same.
    return constant * IntegrateIntegrand(Simple(rest), x, depth);
}

SymScalar IntegrateIntegrand(const SymScalar& f, const SymScalar& x, int32_t depth) {
    if (depth > kMaxIntegrationDepth) return Unevaluated(f, x);
    // Tested before the switch, so the rules below can rely on f depending on x: log(2) gives
    // log(2) x without reaching a generator.
    if (!f.Contains(x, true)) return f * x;
    switch (f.Tag()) {
        case NodeTag::Sum: {
            SymScalar total(0);
            for (int32_t i = 0; i < f->OperandCount(); ++i) {
                // A term without a rule contributes its own integral node while the other terms
                // are still integrated; callers that need a complete result test it with
                // IsUnevaluated.
                total = total + IntegrateIntegrand(*f->OperandAt(i), x, depth);
            }
            return total;
        }
        case NodeTag::Product:
            return ProductRule(f, x, depth);
        case NodeTag::Power:
            return PowerRule(f, x);
        case NodeTag::Sin:
        case NodeTag::Cos:
        case NodeTag::Tan:
            if (IsDegreeMode(f)) return Unevaluated(f, x);
            [[fallthrough]];
        case NodeTag::Log:
        case NodeTag::Exp:
        case NodeTag::Sinh:
        case NodeTag::Cosh:
        case NodeTag::ASin:
        case NodeTag::ACos:
        case NodeTag::ATan: {
            const SymScalar found = ApplyGenerator(FunctionGenerator(f.Tag()), *f->OperandAt(0), x);
            return found.IsEmpty() ? Unevaluated(f, x) : found;
        }
        case NodeTag::FunctionApplication: {
            // g'(x) integrates to g(x).
            const auto* application = f.As<FunctionApplication>();
            const auto* derivative =
                dynamic_cast<const SymDerivativeFunction*>(application->Function().Get());
            // The argument has to be x itself, because nothing here divides by an inner
            // derivative: g'(2 x) stays an integral.
            if (derivative != nullptr && AreCanonicallyEqual(application->Argument(), x)) {
                return DerivativeFunctionIntegralGenerator(derivative->Function()).Generate(x);
            }
            break;
        }
        default:
            break;
    }
    // The bare variable has no case of its own and arrives here through the default branch.
    if (AreCanonicallyEqual(f, x)) return Pow(x, SymScalar(2)) / SymScalar(2);
    return Unevaluated(f, x);
}

}  // namespace

SymScalar IndefiniteIntegralRValue::Integrate(int32_t depth) const {
    // Only the root of the result is tested below, so a sum with one open term is returned with
    // its other terms integrated.
    const SymScalar result = Simple(IntegrateIntegrand(Simple(Integrand()), Variable(), depth));
    // No rule applied: this node as it stands, not a simplified rebuild of it.
    return result.IsTag(NodeTag::IndefiniteIntegral) ? Self() : result;
}

SymScalar IntegralRValue::Evaluate() const {
    const SymScalar indefinite(new IndefiniteIntegralRValue(Integrand(), Variable()));
    const SymScalar antiderivative = indefinite.As<IndefiniteIntegralRValue>()->Integrate(0);
    // Limits are put only into a complete antiderivative; an integral node anywhere in it leaves
    // this definite integral as it stands.
    if (IsUnevaluated(antiderivative)) return Self();
    return FromAntiderivative(antiderivative);
}

SymScalar IntegralRValue::FromAntiderivative(const SymScalar& antiderivative) const {
    // The value at the upper limit minus that at the lower: x from 0 to 2 has the antiderivative
    // x^2 / 2 and gives 2 - 0 = 2.
    const SymScalar atUpper = antiderivative->Substitute(Variable(), Upper(), true);
    const SymScalar atLower = antiderivative->Substitute(Variable(), Lower(), true);
    return Simple(atUpper - atLower);
}

}  // namespace qb
