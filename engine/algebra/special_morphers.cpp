// The special-purpose morphers and the expression comparison: see special_morphers.h.

#include "engine/algebra/special_morphers.h"

#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/algebra/polynomial.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {

// --- EvaluateSumsMorpher -----------------------------------------------------------

bool EvaluateSumsMorpher::Applies(const SymScalar& s) const {
    return s.IsTag(NodeTag::UnevaluatedSum);
}

SymScalar EvaluateSumsMorpher::Morph(const SymScalar& in) const {
    // Morph can be called without asking Applies first, so it repeats the test and hands other
    // input back unchanged.
    if (!Applies(in)) return in;
    SymScalar s = Canonicalized(in);
    ExpandFunctional expand;
    // The operands are expanded before the sum node's own Expand runs on them.
    s.ApplyToOperands(expand);
    s = s->Expand();
    s = Simplified(s);
    // All or nothing: if an unevaluated sum is left anywhere in the result, the input is returned
    // and the partial work is dropped.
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
    // Morph is called directly rather than through TryMorph, so the combined form is taken even
    // when it scores as more complex than the integrand.
    return ExpCombineMorpher().Morph(s);
}

}  // namespace

SymScalar DoIntegralMorpher::Morph(const SymScalar& in) const {
    if (!Applies(in)) return in;
    const SymScalar s = Canonicalized(in);
    if (const auto* definite = s.As<IntegralRValue>()) {
        // Only the integrand is prepared; the variable and the limits are carried over as they
        // are. The local handle holds the new node while Evaluate runs on it.
        const SymScalar node(new IntegralRValue(PrepareIntegrand(definite->Integrand()),
                                                definite->Variable(), definite->Lower(),
                                                definite->Upper()));
        return node.As<IntegralRValue>()->Evaluate();
    }
    if (const auto* indefinite = s.As<IndefiniteIntegralRValue>()) {
        const SymScalar node(new IndefiniteIntegralRValue(PrepareIntegrand(indefinite->Integrand()),
                                                          indefinite->Variable()));
        return node.As<IndefiniteIntegralRValue>()->Integrate(0);
    }
    // Both integral kinds have returned by now, which leaves the unevaluated sum among the tags
    // Applies accepts. Another tag added there needs its own branch above this line.
    return s.As<UnevaluatedSumRValue>()->EvaluateSum();
}

// --- PerformImplicitizationMorpher ---------------------------------------------------

namespace {

// Shared by the whole process and null until SetCurveImplicitizer is called. The release store
// pairs with the acquire load in Morph, so a thread that sees the pointer also sees what the
// installing thread wrote before it.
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
    // Loaded once, so the null test and the later call use the same function even if another
    // thread installs a different one meanwhile.
    const CurveImplicitizer implicitizer = g_implicitizer.load(std::memory_order_acquire);
    if (implicitizer == nullptr) {
        throw NotImplementedError(
            "PerformImplicitizationMorpher: no curve implicitizer (InitializeEngine)");
    }
    const SymScalar s = Canonicalized(in);
    const RValue& node = s.Node();
    const int32_t flags = flag_;
    SymScalar x = SubstituteAndSimplifyStages(*node.OperandAt(0), flags, -1);
    SymScalar y = SubstituteAndSimplifyStages(*node.OperandAt(1), flags, -1);
    // One set gathers the assumptions of both coordinates. The implicitizer then works on bare
    // expressions, and the assumptions are put back around the finished equation.
    OrderedSymScalarSet assumptions;
    x = x.StripAssumptions(assumptions);
    y = y.StripAssumptions(assumptions);
    SymScalar equation(nullptr);
    // A failed search and an empty equation are treated alike: the input comes back, still
    // carrying its own assumptions.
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
    // For 2x/3 + 4y/9 the numerators share 2 and the denominators have lcm 9, so c = 2/9 and the
    // result is 2/9 * (3x + 2y).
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
    // A constant factor can be dropped only against a right side of zero; with another right side
    // it would change the equation.
    if (!equation->Right().IsZero()) return in;
    const SymScalar l = FactorNumericContent(equation->Left());
    if (!l.IsTag(NodeTag::Product)) return in;
    SymScalar p(1);
    const RValue& factors = l.Node();
    for (int32_t i = 0; i < factors.OperandCount(); ++i) {
        const SymScalar& factor = *factors.OperandAt(i);
        // 4x + 6y = 0 arrives here as 2 * (2x + 3y), loses the 2 and becomes 2x + 3y = 0.
        if (!factor->IsConstant()) p = p * factor;
    }
    return SymScalar(new EqualRValue(p, SymScalar(0), false, true));
}

// --- BivariatePolynomialMorpher ------------------------------------------------------

namespace {

// The first node of the expression (in pre-order) canonically equal to the pattern; the
// pattern itself when there is none. The expression's own node carries the variable's
// value, unlike a name-only pattern. Walks with an explicit stack, as deep trees reach
// this from the staged simplification.
SymScalar OwnNode(const SymScalar& expression, const SymScalar& pattern) {
    // The stack holds pointers into the expression's own operands, so the tree must not change
    // during the walk.
    std::vector<const SymScalar*> pending{&expression};
    while (!pending.empty()) {
        const SymScalar* node = pending.back();
        pending.pop_back();
        if (AreCanonicallyEqual(*node, pattern)) return *node;
        // Operands are pushed last to first so that the first one is popped next, which gives the
        // pre-order.
        for (int32_t k = (*node)->OperandCount() - 1; k >= 0; --k) {
            if (const SymScalar* operand = (*node)->OperandAt(k); operand != nullptr) {
                pending.push_back(operand);
            }
        }
    }
    return pattern;
}

}  // namespace

SymScalar CollectBivariate(const SymScalar& expression, const SymScalar& xPattern,
                           const SymScalar& yPattern) {
    const SymScalar e = Simplified(Canonicalized(expression));
    BivariatePolynomial polynomial(e, xPattern, yPattern);
    // The polynomial stands for the expression times the lcm of its rational
    // denominators; dividing its coefficients by that lcm gives the expression's value.
    const BigInteger lcm = Canonicalized(e).Expand()->DenominatorLcm();
    if (!(lcm == BigInteger(1))) {
        // For xy/2 + x/3 the lcm is 6: the polynomial holds 3xy + 2x, and multiplying by 1/6
        // restores the value.
        polynomial.MultiplyAll(SymScalar(new RVRational(BigInteger(1), lcm)));
    }
    // The patterns may carry a placeholder value, as the X and Y that StandardSimplify creates
    // with 0 do, so the result is built on the expression's own variable nodes where they exist.
    return polynomial.Evaluate(OwnNode(e, xPattern), OwnNode(e, yPattern));
}

SymScalar BivariatePolynomialMorpher::Morph(const SymScalar& in) const {
    SymScalar b = Canonicalized(in);
    // Both variables must occur; otherwise the canonicalized copy is returned uncollected.
    if (!b.Contains(x_) || !b.Contains(y_)) return b;
    const auto* equation = b.As<EqualRValue>();
    if (equation == nullptr) return CollectBivariate(b, x_, y_);
    if (!equation->Right().IsZero()) return b;
    SymScalar left = Canonicalized(Simplified(equation->Left())).Expand();
    const BigInteger lcm = left->DenominatorLcm();
    // With zero on the right the left side may be scaled freely, so the denominators are cleared
    // for good: xy/2 + x/3 = 0 becomes 3xy + 2x = 0, without the 1/6 a plain expression would
    // keep.
    if (!(lcm == BigInteger(1))) left = Simplified(left * SymScalar(new RVInteger(lcm)));
    return SymScalar(
        new EqualRValue(CollectBivariate(left, x_, y_), SymScalar(0), equation->FirstFlag(), true));
}

// --- SimplifyExpressionComparison ----------------------------------------------------

bool SimplifyExpressionComparison::Equal(const SymScalar& a, const SymScalar& b) const {
    SymScalar d = Simplified(a - b);
    // A real difference is settled here by an absolute tolerance, whatever the size of a and b:
    // 0.0000005 counts as equal, 0.00001 does not.
    if (d.IsTag(NodeTag::Real)) return std::fabs(d->NumericValue().GetValue()) < 1e-6;
    d = FullSimplifyMorpher().Morph(Canonicalized(d));
    // The full simplification has to reach zero, so false means that equality was not established,
    // not that the two expressions are known to differ.
    return d.IsZero();
}

}  // namespace qb
