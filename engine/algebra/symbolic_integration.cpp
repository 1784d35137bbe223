// Symbolic integration: see symbolic_integration.h.
//
// Integrate(f, x, depth) follows the integrand's kind: constants, sums term by term,
// products (constant factors in front; two factors by parts, or exponential times
// sine/cosine in closed form), powers (a^u and u^n through their generators, quadratic
// u for n = -1, 1/2, -1/2), and one generator per elementary function of a linear
// argument. Whatever matches no rule stays an indefinite-integral node; depth bounds the
// recursion of integration by parts.

#include "engine/algebra/symbolic_integration.h"

#include <cmath>

#include "engine/algebra/indefinite_integral_generators.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/function_application.h"
#include "engine/expr/integral_rvalue.h"
#include "engine/expr/power_rvalue.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/trig_rvalue.h"

namespace qb {

namespace {

constexpr int32_t kMaxIntegrationDepth = 5;
// A discriminant this small counts as zero for the square-root forms.
constexpr double kDiscriminantTolerance = 1e-8;

SymScalar Simple(const SymScalar& s) { return Simplified(Canonicalized(s)); }

SymScalar Unevaluated(const SymScalar& f, const SymScalar& x) {
    return SymScalar(new IndefiniteIntegralRValue(f, x));
}

bool IsUnevaluated(const SymScalar& s) { return s.ContainsType(NodeTag::IndefiniteIntegral); }

// The coefficients of u as a polynomial of the given degree (1 or 2) in x, x its only
// variable: coefficients[i] of x^i. False when u is not such a polynomial.
bool PolynomialCoefficients(const SymScalar& u, const SymScalar& x, int16_t degree,
                            SymScalar coefficients[3]) {
    OrderedSymScalarList variables;
    u.VarList(variables);
    if (variables.Count() != 1) return false;
    HBListIterator<SymScalar> it(variables);
    if (!AreCanonicallyEqual(*it.First(), x) || !u.HasDegreeIn(x, degree)) return false;
    const SymScalar zero(0);
    SymScalar derivative = u;
    SymScalar factorial(1);
    SymScalar rebuilt(0);
    for (int16_t i = 0; i <= degree; ++i) {
        if (i > 0) {
            derivative = Simple(derivative.Differentiate(x));
            factorial = factorial * SymScalar(i);
        }
        coefficients[i] = Simple(derivative->Substitute(x, zero, true) / factorial);
        rebuilt = rebuilt + coefficients[i] * (i == 0 ? SymScalar(1) : Pow(x, SymScalar(i)));
    }
    // The degree test reads the polynomial skeleton: the rebuilt polynomial must be u.
    SymScalar difference = Canonicalized(Simple(u - rebuilt)).Expand();
    return Simple(difference).IsZero();
}

bool IsExactly(const SymScalar& s, int32_t numerator, int32_t denominator) {
    const SymScalar value = Simple(SymScalar(numerator) / SymScalar(denominator));
    return AreCanonicallyEqual(s, value);
}

// --- Quadratic integrands ------------------------------------------------------------

// q = a x^2 + b x + c with its discriminant D = b^2 - 4 a c.
struct Quadratic {
    SymScalar a, b, c, x;
    SymScalar Value() const { return a * Pow(x, SymScalar(2)) + b * x + c; }
    SymScalar Discriminant() const { return b * b - SymScalar(4) * a * c; }
    double NumericDiscriminant() const {
        return Simple(Discriminant())->RefreshedValue().GetValue();
    }
};

// The integral of 1 / q.
SymScalar ReciprocalIntegral(const Quadratic& q) {
    const SymScalar D = q.Discriminant();
    const SymScalar linear = q.b + SymScalar(2) * q.x * q.a;
    // A perfect square a (x - r)^2: both general forms divide by sqrt(D) = 0; the
    // integral is -1 / (a (x - r)) = -2 / (2 a x + b).
    if (std::fabs(q.NumericDiscriminant()) < kDiscriminantTolerance && Simple(D).IsZero()) {
        return SymScalar(-2) / linear;
    }
    if (q.NumericDiscriminant() < 0) {
        const SymScalar root = Sqrt(-D);
        return SymScalar(2) * ATan(linear / root) / root;
    }
    const SymScalar root = Sqrt(D);
    return (Log(linear - root) - Log(linear + root)) / root;
}

// The integral of q^(-1/2).
SymScalar ReciprocalRootIntegral(const Quadratic& q) {
    const SymScalar D = q.Discriminant();
    const double a = Simple(q.a)->RefreshedValue().GetValue();
    if (!(a > 0) && !(std::fabs(q.NumericDiscriminant()) < kDiscriminantTolerance)) {
        return ASin((-SymScalar(2) * q.a * q.x - q.b) / Sqrt(D)) / Sqrt(-q.a);
    }
    const SymScalar rootA = Sqrt(q.a);
    return Log(Sqrt(q.Value()) + rootA * q.x + q.b / (SymScalar(2) * rootA)) / rootA;
}

// The integral of q^(1/2); false for a zero discriminant (q a perfect square).
bool RootIntegral(const Quadratic& q, SymScalar& out) {
    SymScalar D = q.Discriminant();
    if (std::fabs(q.NumericDiscriminant()) < kDiscriminantTolerance && Simple(D).IsZero()) {
        return false;
    }
    const SymScalar four(4);
    const SymScalar first = (SymScalar(2) * q.a * q.x + q.b) * Sqrt(q.Value()) / (four * q.a);
    const SymScalar h = (-four * q.a) / D;
    out = first + ReciprocalRootIntegral(q) / (SymScalar(2) * h);
    return true;
}

}  // namespace

// --- The generators ------------------------------------------------------------------

namespace integral_tables {
SymScalar SinOf(const SymScalar& u) { return Sin(u, false); }
SymScalar CosOf(const SymScalar& u) { return Cos(u, false); }
SymScalar TanOf(const SymScalar& u) { return Tan(u, false); }
SymScalar MinusCos(const SymScalar& u) { return -Cos(u, false); }
SymScalar MinusLogCos(const SymScalar& u) { return -Log(Cos(u, false)); }
SymScalar LogAntiderivative(const SymScalar& u) { return u * Log(u) - u; }
SymScalar ATanAntiderivative(const SymScalar& u) {
    return u * ATan(u) - Log(SymScalar(1) + u * u) / SymScalar(2);
}
SymScalar ASinAntiderivative(const SymScalar& u) {
    return u * ASin(u) + Sqrt(SymScalar(1) - u * u);
}
SymScalar ACosAntiderivative(const SymScalar& u) {
    return u * ACos(u) - Sqrt(SymScalar(1) - u * u);
}
}  // namespace integral_tables

bool IndefiniteIntegralGenerator::TryGenerate(const SymScalar&, const SymScalar&,
                                              SymScalar&) const {
    return false;
}

SymScalar ApplyGenerator(const IndefiniteIntegralGenerator& generator, const SymScalar& u,
                         const SymScalar& x) {
    SymScalar coefficients[3];
    if (PolynomialCoefficients(u, x, 1, coefficients)) {
        const SymScalar& c = coefficients[1];
        if (c.IsZero()) return generator.ValueAt(coefficients[0]) * x;
        return generator.Generate(u) / c;
    }
    SymScalar result(nullptr);
    return generator.TryGenerate(u, x, result) ? result : SymScalar(nullptr);
}

SymScalar ExponentIndefiniteIntegralGenerator::Generate(const SymScalar& u) const {
    return Pow(base_, u) / Log(base_);
}

SymScalar ExponentIndefiniteIntegralGenerator::ValueAt(const SymScalar& u) const {
    return Pow(base_, u);
}

SymScalar PowerIndefiniteIntegralGenerator::Generate(const SymScalar& u) const {
    if (IsExactly(exponent_, -1, 1)) return Log(u);
    return Pow(u, exponent_ + SymScalar(1)) / (exponent_ + SymScalar(1));
}

SymScalar PowerIndefiniteIntegralGenerator::ValueAt(const SymScalar& u) const {
    return Pow(u, exponent_);
}

bool PowerIndefiniteIntegralGenerator::TryGenerate(const SymScalar& u, const SymScalar& x,
                                                   SymScalar& result) const {
    SymScalar coefficients[3];
    if (!PolynomialCoefficients(u, x, 2, coefficients)) return false;
    const Quadratic q{coefficients[2], coefficients[1], coefficients[0], x};
    if (IsExactly(exponent_, -1, 1)) {
        result = ReciprocalIntegral(q);
        return true;
    }
    if (IsExactly(exponent_, -1, 2)) {
        result = ReciprocalRootIntegral(q);
        return true;
    }
    return IsExactly(exponent_, 1, 2) && RootIntegral(q, result);
}

SymScalar DerivativeFunctionIntegralGenerator::Generate(const SymScalar& u) const {
    return SymScalar(new FunctionApplication(function_, u));
}

SymScalar DerivativeFunctionIntegralGenerator::ValueAt(const SymScalar& u) const {
    return SymScalar(new FunctionApplication(function_->DerivativeFunction(), u));
}

namespace {

// The generator of an elementary function kind (one of the kinds Integrate hands on).
const IndefiniteIntegralGenerator& FunctionGenerator(NodeTag tag) {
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
        default:
            return acos;
    }
}

// --- The rules ---------------------------------------------------------------------------

SymScalar Integrate(const SymScalar& f, const SymScalar& x, int32_t depth);

// The integral of b^e.
SymScalar PowerRule(const SymScalar& f, const SymScalar& x) {
    const auto* power = f.As<PowerRValue>();
    const SymScalar& base = power->Base();
    const SymScalar& e = power->Exponent();
    SymScalar found(nullptr);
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
    if (!power->Exponent().IsTag(NodeTag::Integer)) return false;
    return power->Exponent()->NumericValue().GetValue() >= 1;
}

SymScalar IntegrateByParts(const SymScalar& u, const SymScalar& dv, const SymScalar& x,
                           int32_t depth) {
    const SymScalar du = Simple(u.Differentiate(x));
    const SymScalar v = Integrate(dv, x, depth + 1);
    if (IsUnevaluated(v)) return SymScalar(nullptr);
    const SymScalar w = Simple(du * v);
    const SymScalar W = Integrate(w, x, depth + 1);
    const SymScalar result = Simple(u * v - W);
    return IsUnevaluated(result) ? SymScalar(nullptr) : result;
}

// exp(p) t(v) with p, v linear: (a e t(v) + b e B(v)) / (a^2 + b^2), B = -cos or sin.
SymScalar ExpTimesTrig(const SymScalar& exponential, const SymScalar& trig, const SymScalar& x) {
    SymScalar p[3];
    SymScalar v[3];
    const SymScalar& pArg = *exponential->OperandAt(0);
    const SymScalar& vArg = *trig->OperandAt(0);
    if (!PolynomialCoefficients(pArg, x, 1, p) || !PolynomialCoefficients(vArg, x, 1, v)) {
        return SymScalar(nullptr);
    }
    const SymScalar& a = p[1];
    const SymScalar& b = v[1];
    const SymScalar D = b * b + a * a;
    const bool sine = trig.IsTag(NodeTag::Sin);
    const SymScalar other = sine ? -Cos(vArg, false) : Sin(vArg, false);
    const SymScalar t = sine ? Sin(vArg, false) : Cos(vArg, false);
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

// x q^e for a quadratic q and e = 1/2 or -1/2: (J - b I) / (2 a) with I the integral
// of q^e and J that of q' q^e (2/3 q^(3/2), or 2 q^(1/2)). Empty when it does not apply.
SymScalar XTimesQuadraticRoot(const SymScalar& factor, const SymScalar& x) {
    const auto* power = factor.As<PowerRValue>();
    if (power == nullptr) return SymScalar(nullptr);
    const bool half = IsExactly(power->Exponent(), 1, 2);
    const bool minusHalf = IsExactly(power->Exponent(), -1, 2);
    SymScalar coefficients[3];
    if ((!half && !minusHalf) || !PolynomialCoefficients(power->Base(), x, 2, coefficients)) {
        return SymScalar(nullptr);
    }
    const Quadratic q{coefficients[2], coefficients[1], coefficients[0], x};
    SymScalar I(nullptr);
    SymScalar J(nullptr);
    if (minusHalf) {
        I = ReciprocalRootIntegral(q);
        J = SymScalar(2) * Sqrt(q.Value());
    } else {
        if (!RootIntegral(q, I)) return SymScalar(nullptr);
        J = Simple(SymScalar(2) / SymScalar(3)) *
            Pow(q.Value(), Simple(SymScalar(3) / SymScalar(2)));
    }
    return SymScalar(1) / (SymScalar(2) * q.a) * (J - q.b * I);
}

SymScalar TwoFactorRule(const SymScalar& f1, const SymScalar& f2, const SymScalar& x,
                        int32_t depth) {
    if (IsPositivePowerOf(f2, x)) {
        if (AreCanonicallyEqual(f2, x)) {
            if (SymScalar found = XTimesQuadraticRoot(f1, x); !found.IsEmpty()) return found;
        }
        return IntegrateByParts(f2, f1, x, depth);
    }
    if (!IsPositivePowerOf(f1, x)) {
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
    for (int32_t i = 0; i < f->OperandCount(); ++i) {
        const SymScalar& factor = *f->OperandAt(i);
        if (factor.Contains(x, true)) {
            rest = rest * factor;
            factors.push_back(factor);
        } else {
            constant = constant * factor;
        }
    }
    if (factors.size() == static_cast<size_t>(f->OperandCount())) {
        if (factors.size() != 2) return Unevaluated(f, x);
        const SymScalar found = TwoFactorRule(factors[0], factors[1], x, depth);
        return found.IsEmpty() ? Unevaluated(f, x) : found;
    }
    return constant * Integrate(Simple(rest), x, depth);
}

SymScalar Integrate(const SymScalar& f, const SymScalar& x, int32_t depth) {
    if (depth > kMaxIntegrationDepth) return Unevaluated(f, x);
    if (!f.Contains(x, true)) return f * x;
    switch (f.Tag()) {
        case NodeTag::Sum: {
            SymScalar total(0);
            for (int32_t i = 0; i < f->OperandCount(); ++i) {
                total = total + Integrate(*f->OperandAt(i), x, depth);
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
            if (derivative != nullptr && AreCanonicallyEqual(application->Argument(), x)) {
                return DerivativeFunctionIntegralGenerator(derivative->Function()).Generate(x);
            }
            break;
        }
        default:
            break;
    }
    if (AreCanonicallyEqual(f, x)) return Pow(x, SymScalar(2)) / SymScalar(2);
    return Unevaluated(f, x);
}

}  // namespace

bool Antiderivative(const SymScalar& integrand, const SymScalar& x, SymScalar& out) {
    const SymScalar result = Simple(Integrate(Simple(integrand), x, 0));
    if (IsUnevaluated(result)) return false;
    out = result;
    return true;
}

SymScalar EvaluateIndefiniteIntegral(const SymScalar& node) {
    const auto* integral = node.As<IndefiniteIntegralRValue>();
    SymScalar result(nullptr);
    if (!Antiderivative(integral->Integrand(), integral->Variable(), result)) return node;
    return result;
}

SymScalar EvaluateDefiniteIntegral(const SymScalar& node) {
    const auto* integral = node.As<IntegralRValue>();
    const SymScalar& x = integral->Variable();
    SymScalar F(nullptr);
    if (!Antiderivative(integral->Integrand(), x, F)) return node;
    const SymScalar atUpper = F->Substitute(x, integral->Upper(), true);
    const SymScalar atLower = F->Substitute(x, integral->Lower(), true);
    return Simple(atUpper - atLower);
}

}  // namespace qb
