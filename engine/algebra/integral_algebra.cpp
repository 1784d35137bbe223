// Algebra of the integral nodes that needs no symbolic integration: numeric values by
// Simpson's rule, derivatives, and the expansion of a definite integral over the terms
// of a sum integrand.

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

constexpr int32_t kDefiniteIntervals = 40;
constexpr int32_t kIndefiniteIntervals = 100;

// Composite Simpson's rule with n (even) intervals on [a, b], each sample taken by
// setting the variable; the last sample sets it to b.
HBReal Simpson(const SymScalar& integrand, const SymScalar& variable, const HBReal& a,
               const HBReal& b, int32_t n) {
    const HBReal h = (b - a) * HBReal::Reciprocal(HBReal(n));
    HBReal sum = integrand.SetVariableValue(variable, a);
    for (int32_t i = 1; i < n; ++i) {
        const HBReal weight(i % 2 == 1 ? 4.0 : 2.0);
        sum = sum + weight * integrand.SetVariableValue(variable, a + HBReal(i) * h);
    }
    sum = sum + integrand.SetVariableValue(variable, b);
    return sum * h * HBReal::Reciprocal(HBReal(3.0));
}

bool IsExpandablePower(const SymScalar& x) {
    return x.IsTag(NodeTag::Power) && x->NeedsExpansion();
}

}  // namespace

// --- IntegralRValue ----------------------------------------------------------------------

HBReal IntegralRValue::EvaluateFunction(const HBReal&, const HBReal&, const HBReal& lower,
                                        const HBReal& upper) const {
    // The sampling itself raises the change counter, so the cache is keyed to the
    // counter as the integration leaves it: another request before any value changes
    // (a second tree sharing this node) reads the cache.
    if (cacheStamp_ == ChangeCounter()) return cachedIntegral_;
    cachedIntegral_ = Simpson(Integrand(), Variable(), lower, upper, kDefiniteIntervals);
    cacheStamp_ = ChangeCounter();
    return cachedIntegral_;
}

SymScalar IntegralRValue::Derivative(const SymScalar& variable) const {
    const SymScalar atUpper = Integrand()->Substitute(Variable(), Upper(), true);
    const SymScalar atLower = Integrand()->Substitute(Variable(), Lower(), true);
    return DerivativeOfOperand(Upper(), variable) * atUpper -
           DerivativeOfOperand(Lower(), variable) * atLower;
}

bool IntegralRValue::NeedsExpansion() const { return Integrand().IsTag(NodeTag::Sum); }

bool IntegralRValue::IsExpanded() const { return !IsExpandablePower(Integrand()); }

SymScalar IntegralRValue::Expand() const {
    if (!Integrand().IsTag(NodeTag::Sum)) return Self();
    SymScalar total(0);
    const RValue& terms = Integrand().Node();
    for (int32_t i = 0; i < terms.OperandCount(); ++i) {
        total = total +
                SymScalar(new IntegralRValue(*terms.OperandAt(i), Variable(), Lower(), Upper()));
    }
    if (!total.IsTag(NodeTag::Sum)) return total;
    return total.MutableNode().SimplifyNode();
}

// --- IndefiniteIntegralRValue ------------------------------------------------------------

HBReal IndefiniteIntegralRValue::EvaluateFunction(const HBReal&, const HBReal& variable) const {
    return Simpson(Integrand(), Variable(), HBReal(0.0), variable, kIndefiniteIntervals);
}

SymScalar IndefiniteIntegralRValue::Derivative(const SymScalar& variable) const {
    if (AreCanonicallyEqual(Variable(), variable)) return Integrand();
    return SymScalar(new DerivativeRValue(Self(), variable));
}

bool IndefiniteIntegralRValue::NeedsExpansion() const { return Integrand().IsTag(NodeTag::Sum); }

bool IndefiniteIntegralRValue::IsExpanded() const { return !IsExpandablePower(Integrand()); }

SymScalar IndefiniteIntegralRValue::Expand() const {
    if (!Integrand().IsTag(NodeTag::Sum)) return Self();
    // Each term integrated on its own; a term without antiderivative stays an integral.
    SymScalar total(0);
    const RValue& terms = Integrand().Node();
    for (int32_t i = 0; i < terms.OperandCount(); ++i) {
        const SymScalar term(new IndefiniteIntegralRValue(*terms.OperandAt(i), Variable()));
        total = total + term.As<IndefiniteIntegralRValue>()->Integrate(0);
    }
    if (!total.IsTag(NodeTag::Sum)) return total;
    return total.MutableNode().SimplifyNode();
}

}  // namespace qb
