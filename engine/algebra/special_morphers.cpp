// The special-purpose morphers and the expression comparison: see special_morphers.h.

#include "engine/algebra/special_morphers.h"

#include <atomic>
#include <cmath>
#include <map>
#include <utility>

#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/algebra/symbolic_integration.h"
#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/assumption_rvalue.h"
#include "engine/expr/implicitize_rvalue.h"
#include "engine/expr/integral_rvalue.h"
#include "engine/expr/power_rvalue.h"
#include "engine/expr/relation_rvalue.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/unevaluated_sum_rvalue.h"

namespace qb {

// --- EvaluateSumsMorpher -----------------------------------------------------------

bool EvaluateSumsMorpher::Applies(const SymScalar& s) const {
    return s.IsTag(NodeTag::UnevaluatedSum);
}

SymScalar EvaluateSumsMorpher::Morph(const SymScalar& in) const {
    if (!Applies(in)) return in;
    SymScalar s = Canonicalized(in);
    ExpandFunctional expand;
    s.ApplyToOperands(expand);
    s = s->Expand();
    s = Simplified(s);
    return s.ContainsType(NodeTag::UnevaluatedSum) ? in : s;
}

// --- DoIntegralMorpher -------------------------------------------------------------

bool DoIntegralMorpher::Applies(const SymScalar& s) const {
    return s.IsTag(NodeTag::Integral) || s.IsTag(NodeTag::IndefiniteIntegral) ||
           s.IsTag(NodeTag::UnevaluatedSum);
}

namespace {

// Products of sines and cosines become sums, exponentials are combined: forms the
// integration tables know.
SymScalar PrepareIntegrand(const SymScalar& integrand) {
    const SymScalar s = RewriteWith(RecursiveTrigCombineFunctional(), integrand);
    return ExpCombineMorpher().Morph(s);
}

}  // namespace

SymScalar DoIntegralMorpher::Morph(const SymScalar& in) const {
    if (!Applies(in)) return in;
    const SymScalar s = Canonicalized(in);
    if (const auto* definite = s.As<IntegralRValue>()) {
        const SymScalar node(new IntegralRValue(PrepareIntegrand(definite->Integrand()),
                                                definite->Variable(), definite->Lower(),
                                                definite->Upper()));
        return EvaluateDefiniteIntegral(node);
    }
    if (const auto* indefinite = s.As<IndefiniteIntegralRValue>()) {
        const SymScalar node(new IndefiniteIntegralRValue(PrepareIntegrand(indefinite->Integrand()),
                                                          indefinite->Variable()));
        return EvaluateIndefiniteIntegral(node);
    }
    return s.As<UnevaluatedSumRValue>()->EvaluateSum();
}

// --- PerformImplicitizationMorpher ---------------------------------------------------

namespace {

std::atomic<CurveImplicitizer> g_implicitizer{nullptr};

}  // namespace

void SetCurveImplicitizer(CurveImplicitizer implicitizer) noexcept {
    g_implicitizer.store(implicitizer, std::memory_order_release);
}

bool PerformImplicitizationMorpher::Applies(const SymScalar& s) const {
    return s.IsTag(NodeTag::Implicitize);
}

SymScalar PerformImplicitizationMorpher::Morph(const SymScalar& in) const {
    if (!Applies(in)) return in;
    const CurveImplicitizer implicitizer = g_implicitizer.load(std::memory_order_acquire);
    if (implicitizer == nullptr) {
        throw NotImplementedError("PerformImplicitizationMorpher (no curve implicitizer)");
    }
    const SymScalar s = Canonicalized(in);
    const RValue& node = s.Node();
    const int32_t flags = flag_;
    SymScalar x = SubstituteAndSimplifyStages(*node.OperandAt(0), flags, -1);
    SymScalar y = SubstituteAndSimplifyStages(*node.OperandAt(1), flags, -1);
    OrderedSymScalarSet assumptions;
    x = x.StripAssumptions(assumptions);
    y = y.StripAssumptions(assumptions);
    SymScalar equation(nullptr);
    if (!implicitizer(x, y, *node.OperandAt(2), equation) || equation.IsEmpty()) return in;
    if (assumptions.Count() == 0) return equation;
    return SymScalar(new RVExpressionWithAssumptions(equation, assumptions));
}

// --- SimplifyEquationMorpher ---------------------------------------------------------

bool SimplifyEquationMorpher::Applies(const SymScalar& s) const { return s.IsTag(NodeTag::Equal); }

namespace {

// A sum whose terms share a numeric factor c other than 1 as c * (sum / c), the
// quotient expanded; anything else unchanged.
SymScalar FactorNumericContent(const SymScalar& l) {
    if (!l.IsTag(NodeTag::Sum)) return l;
    const BigInteger numerator = l->NumeratorGcd();
    const BigInteger denominator = l->DenominatorLcm();
    const BigInteger one(1);
    if (numerator == one && denominator == one) return l;
    const SymScalar c = denominator == one ? SymScalar(new RVInteger(numerator))
                                           : SymScalar(new RVRational(numerator, denominator));
    SymScalar quotient = Simplified(l / c);
    return c * Canonicalized(quotient).Expand();
}

}  // namespace

SymScalar SimplifyEquationMorpher::Morph(const SymScalar& in) const {
    if (!Applies(in)) return in;
    const SymScalar c = Canonicalized(in);
    const auto* equation = c.As<EqualRValue>();
    if (!equation->Right().IsZero()) return in;
    const SymScalar l = FactorNumericContent(equation->Left());
    if (!l.IsTag(NodeTag::Product)) return in;
    SymScalar p(1);
    const RValue& factors = l.Node();
    for (int32_t i = 0; i < factors.OperandCount(); ++i) {
        const SymScalar& factor = *factors.OperandAt(i);
        if (!factor->IsConstant()) p = p * factor;
    }
    return SymScalar(new EqualRValue(p, SymScalar(0), false, true));
}

// --- BivariatePolynomialMorpher ------------------------------------------------------

namespace {

// The power of x that the factor is: 1 for x, e for x^e with e a positive integer below
// 65536; 0 for anything else.
// x becomes the expression's own node of that variable (which carries its value, unlike
// a name-only pattern).
int32_t PowerOf(const SymScalar& factor, SymScalar& x) {
    if (AreCanonicallyEqual(factor, x)) {
        x = factor;
        return 1;
    }
    const auto* power = factor.As<PowerRValue>();
    if (power == nullptr || !power->Exponent().IsTag(NodeTag::Integer)) return 0;
    if (!AreCanonicallyEqual(power->Base(), x)) return 0;
    const double e = power->Exponent()->NumericValue().GetValue();
    if (!(e > 0 && e < 65536)) return 0;
    x = power->Base();
    return static_cast<int32_t>(e);
}

SymScalar Monomial(const SymScalar& x, int32_t i, const SymScalar& y, int32_t j) {
    SymScalar m(1);
    if (i > 0) m = i == 1 ? x : Pow(x, SymScalar(i));
    if (j > 0) m = m * (j == 1 ? y : Pow(y, SymScalar(j)));
    return m;
}

}  // namespace

SymScalar CollectBivariate(const SymScalar& expression, const SymScalar& xPattern,
                           const SymScalar& yPattern) {
    SymScalar x = xPattern;
    SymScalar y = yPattern;
    SymScalar expanded = Canonicalized(Simplified(Canonicalized(expression))).Expand();
    std::map<std::pair<int32_t, int32_t>, SymScalar> groups;
    const auto addTerm = [&](const SymScalar& term) {
        int32_t i = 0;
        int32_t j = 0;
        SymScalar coefficient(1);
        const auto addFactor = [&](const SymScalar& factor) {
            if (const int32_t p = PowerOf(factor, x); p > 0) {
                i += p;
            } else if (const int32_t q = PowerOf(factor, y); q > 0) {
                j += q;
            } else {
                coefficient = coefficient * factor;
            }
        };
        if (term.IsTag(NodeTag::Product)) {
            for (int32_t k = 0; k < term->OperandCount(); ++k) addFactor(*term->OperandAt(k));
        } else {
            addFactor(term);
        }
        auto [slot, fresh] = groups.try_emplace({i, j}, coefficient);
        if (!fresh) slot->second = slot->second + coefficient;
    };
    if (expanded.IsTag(NodeTag::Sum)) {
        for (int32_t k = 0; k < expanded->OperandCount(); ++k) addTerm(*expanded->OperandAt(k));
    } else {
        addTerm(expanded);
    }
    SymScalar total(0);
    for (const auto& [powers, coefficient] : groups) {
        const SymScalar c = Simplified(Canonicalized(coefficient));
        if (c.IsZero()) continue;
        total = total + c * Monomial(x, powers.first, y, powers.second);
    }
    return Simplified(total);
}

SymScalar BivariatePolynomialMorpher::Morph(const SymScalar& in) const {
    SymScalar b = Canonicalized(in);
    if (!b.Contains(x_) || !b.Contains(y_)) return b;
    const auto* equation = b.As<EqualRValue>();
    if (equation == nullptr) return CollectBivariate(b, x_, y_);
    if (!equation->Right().IsZero()) return b;
    SymScalar left = Canonicalized(Simplified(equation->Left())).Expand();
    const BigInteger lcm = left->DenominatorLcm();
    if (!(lcm == BigInteger(1))) left = Simplified(left * SymScalar(new RVInteger(lcm)));
    return SymScalar(
        new EqualRValue(CollectBivariate(left, x_, y_), SymScalar(0), equation->FirstFlag(), true));
}

// --- SimplifyExpressionComparison ----------------------------------------------------

bool SimplifyExpressionComparison::Equal(const SymScalar& a, const SymScalar& b) const {
    SymScalar d = Simplified(a - b);
    if (d.IsTag(NodeTag::Real)) return std::fabs(d->NumericValue().GetValue()) < 1e-6;
    d = FullSimplifyMorpher().Morph(Canonicalized(d));
    return d.IsZero();
}

}  // namespace qb
