// Algebra of the product node: the product rule, degree, the numeric coefficient,
// expansion, numerator and denominator, common factors, the integer content of the
// coefficient, pi multiples, signs, the recognition of negative terms and the
// hand-over to decomposition visitors.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/decomposition_visitor.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/integer_transformer.h"
#include "engine/expr/sign_code_memo.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// x mod m taken into [0, m).
int32_t NonNegativeRemainder(int32_t x, int32_t m) {
    // The remainder takes the sign of x, so -3 % 4 is -3 and needs m added to become 1. This needs
    // m > 0.
    const int32_t r = x % m;
    return r < 0 ? r + m : r;
}

}  // namespace

// --- Derivatives ------------------------------------------------------------------------

namespace {

// The sum over i of the product with factor i replaced by its derivative, moved to
// the end. Built directly: neither flattened, folded nor ordered.
template <class DerivativeOf>
SymScalar ProductRule(const NaryRValue::OperandList& factors, DerivativeOf derivativeOf) {
    // A product without factors is a constant, hence 0. A single factor returns its derivative
    // bare, without a one-term sum around it.
    if (factors.empty()) return SymScalar(0);
    if (factors.size() == 1) return derivativeOf(factors.front());
    NaryRValue::OperandList terms;
    terms.reserve(factors.size());
    for (size_t i = 0; i < factors.size(); ++i) {
        NaryRValue::OperandList term;
        term.reserve(factors.size());
        for (size_t j = 0; j < factors.size(); ++j) {
            if (j != i) term.push_back(factors[j]);
        }
        // With the derivative last, the number need not close a term any more: x 3 gives the terms
        // 3 x' and x 3'. NumericCoefficient reads the last place, so it should be asked only once
        // the result is simplified.
        term.push_back(derivativeOf(factors[i]));
        terms.push_back(SymScalar(new ProductRValue(std::move(term))));
    }
    return SymScalar(new SumRValue(std::move(terms)));
}

}  // namespace

SymScalar ProductRValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    return ProductRule(Operands(),
                       [&](const SymScalar& f) { return DerivativeOfOperand(f, variable); });
}

SymScalar ProductRValue::PolynomialDerivative(const SymScalar& variable) const {
    return ProductRule(Operands(),
                       [&](const SymScalar& f) { return f->PolynomialDerivative(variable); });
}

uint16_t ProductRValue::PolynomialDegree(const SymScalar& variable) const {
    uint16_t degree = 0;
    for (const SymScalar& factor : Operands()) {
        // Degrees of factors add up: x^2 y x^3 has degree 5 in x. An empty product has degree 0.
        degree = static_cast<uint16_t>(degree + factor->PolynomialDegree(variable));
    }
    return degree;
}

// --- Expansion --------------------------------------------------------------------------

bool ProductRValue::NeedsExpansion() const {
    // Only direct factors that are sums count here. IsExpanded also asks its power factors, so the
    // two are not opposites: for a power factor that needs expansion, both can answer false.
    for (const SymScalar& factor : Operands()) {
        if (factor.IsTag(NodeTag::Sum)) return true;
    }
    return false;
}

bool ProductRValue::IsExpanded() const {
    for (const SymScalar& factor : Operands()) {
        if (factor.IsTag(NodeTag::Sum)) return false;
        if (factor.IsTag(NodeTag::Power) && factor->NeedsExpansion()) return false;
    }
    return true;
}

SymScalar ProductRValue::Expand() const {
    const OperandList& factors = Operands();
    if (factors.empty()) return IdentityElement();
    SymScalar r = factors.front();
    // The running result is the receiver of each step, so a later factor multiplies what the
    // earlier ones have already become. A lone factor is returned as it stands, without being
    // expanded itself.
    for (size_t i = 1; i < factors.size(); ++i) r = r->MultiplyOut(factors[i]);
    return r;
}

SymScalar ProductRValue::ExpandNumDen() const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    SplitNumeratorDenominator(n, d, false);
    // The two sides are expanded separately and no common factor is cancelled between them, unlike
    // in NormalizeFraction.
    return n.Expand() / d.Expand();
}

// --- Coefficient ------------------------------------------------------------------------

SymScalar ProductRValue::NumericCoefficient() const {
    const OperandList& factors = Operands();
    // Only the last place is read, so the answer relies on the simplified order with the number at
    // the end: x 3 gives 3, but 3 x gives 1.
    if (!factors.empty() && factors.back()->IsNumber()) return factors.back();
    return SymScalar(1);
}

SymScalar ProductRValue::SplitCoefficient(SymScalar& rest) const {
    const OperandList& factors = Operands();
    if (!factors.empty() && factors.back()->IsNumber()) {
        rest = OtherFactors();
        return factors.back();
    }
    // Without a number the rest is a new product node over the same factors. In both cases
    // coefficient times rest equals this product.
    rest = SymScalar(new ProductRValue(factors));
    return SymScalar(1);
}

BigInteger ProductRValue::DenominatorLcm() const { return NumericCoefficient()->DenominatorLcm(); }

BigInteger ProductRValue::NumeratorGcd() const { return NumericCoefficient()->NumeratorGcd(); }

void ProductRValue::MapIntegers(IntegerTransformer& transformer) {
    // Without a number at the end this is a temporary 1: the transformer still sees it, but the
    // product does not change.
    SymScalar coefficient = NumericCoefficient();
    coefficient.MutableNode().MapIntegers(transformer);
    if (transformer.WantsReplacement() && !Operands().empty() &&
        Operands().back().IsTag(NodeTag::Integer)) {
        // The coefficient node was changed in place; the handle's cached value follows.
        SymScalar& last = MutableOperands().back();
        last.SetCachedValue(last->NumericValue());
    }
}

// --- Common factors and fractions -------------------------------------------------------

SymScalar ProductRValue::CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) {
    // Each factor is cancelled against what the earlier ones left of other, so nothing in other is
    // used twice. For x x against x, the first pass turns other into 1 and the second finds
    // nothing: the quotient is x and the common factor x.
    SymScalar gcd(1);
    SymScalar quotient(1);
    for (const SymScalar& f : Operands()) {
        SymScalar reduced = f;
        // The call below rewrites its first argument, and this product still holds the factor, so
        // it works on a private copy.
        reduced.CopyStructure();
        SymScalar common(nullptr);
        // The roles are swapped: other is the receiver, so the return value is what remains of
        // other, while reduced becomes what remains of this factor.
        SymScalar reducedOther = other.MutableNode().CancelCommonFactor(reduced, common, flag);
        other = std::move(reducedOther);
        quotient = quotient * reduced;
        gcd = gcd * common;
    }
    factor = gcd.MutableNode().Simplify();
    return quotient.MutableNode().Simplify();
}

void ProductRValue::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                              bool combineSums) const {
    // The split recurses through the factors, so deeply nested expressions are checked here before
    // going further down.
    CheckStackDepth();
    SymScalar n(1);
    SymScalar d(1);
    for (const SymScalar& f : Operands()) {
        SymScalar a(nullptr);
        SymScalar b(nullptr);
        f->SplitNumeratorDenominator(a, b, combineSums);
        // Numerators and denominators are gathered separately: (a/b) c gives a c over b. An empty
        // product gives 1 over 1.
        n = n * a;
        d = d * b;
    }
    numerator = n.MutableNode().Simplify();
    denominator = d.MutableNode().Simplify();
}

SymScalar ProductRValue::NormalizeFraction() const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    SplitNumeratorDenominator(n, d, false);
    SymScalar g(nullptr);
    // This also reduces d in place, so the reciprocal below must be built afterwards. The common
    // factor g is not needed.
    const SymScalar reduced = n.MutableNode().CancelCommonFactor(d, g, false);
    SymScalar quotient = reduced * Pow(d, SymScalar(-1));
    HoldNaryAlone(quotient);
    return quotient.MutableNode().SimplifyNode();
}

// --- Pi multiples, signs ----------------------------------------------------------------

bool ProductRValue::PiMultiple(int16_t& numerator, int16_t& denominator) const {
    const OperandList& factors = Operands();
    // Only the ordered pair pi k is recognised. Whenever the answer is false, both outputs keep
    // their previous values.
    if (factors.size() != 2 || !factors[0].IsTag(NodeTag::Pi)) return false;
    const RValue& k = factors[1].Node();
    int16_t value = 0;
    if (k.IsTag(NodeTag::Integer) && k.FitsSmallInt(value)) {
        // Whole turns of 2 pi are dropped: 5 pi and -pi both give 1 over 1.
        numerator = static_cast<int16_t>(NonNegativeRemainder(value, 2));
        denominator = 1;
        return true;
    }
    if (const RVRational* rational = k.As<RVRational>()) {
        int16_t p = 0;
        int16_t q = 0;
        if (!rational->SmallNumeratorDenominator(p, q) || q <= 0) return false;
        // p mod 2q must fit the 16-bit answer: denominators above 16383 are not read.
        const int32_t period = 2 * int32_t{q};
        if (period > INT16_MAX) return false;
        // A full turn is 2q steps of pi/q: for -1/3 the period is 6 and -1 becomes 5, which gives
        // 5/3.
        numerator = static_cast<int16_t>(NonNegativeRemainder(p, period));
        denominator = q;
        return true;
    }
    return false;
}

int32_t ProductRValue::SignCode() const {
    bool negative = false;
    for (const SymScalar& f : Operands()) {
        const int32_t code = SignCodeRemembering(f.Node());
        // One factor of unknown sign settles the answer. Otherwise only the parity of the negative
        // factors matters, and an empty product is non-negative.
        if (code == kSignUnknown) return kSignUnknown;
        if (code == kSignNegative) negative = !negative;
    }
    return negative ? kSignNegative : kSignNonNegative;
}

int16_t ProductRValue::LeadingSign() const {
    return Operands().empty() ? int16_t{1} : Operands().back()->LeadingSign();
}

bool ProductRValue::ExtractNegation(SymScalar& positive) const {
    const SymScalar c = NumericCoefficient();
    if (c->IsMinusOne()) {
        // A coefficient of -1 is simply dropped, so -x gives x. Other negative coefficients are
        // negated below: -3 x gives 3 x.
        positive = OtherFactors();
        return true;
    }
    if (c->IsNegative()) {
        SymScalar negated = -Self();
        HoldNaryAlone(negated);
        // Simplification reorders in place, so the negated product must first be held alone.
        positive = negated.MutableNode().SimplifyNode();
        return true;
    }
    positive = Self();
    return false;
}

SymScalar ProductRValue::Decompose(DecompositionVisitor& visitor) const {
    int16_t n = 0;
    // A negative multiplier moves its sign into the rest: -3 x is handed over as -x and 3.
    if (!Operands().empty() && Operands().back()->FitsSmallInt(n)) {
        SymScalar rest = OtherFactors();
        if (n < 0) {
            n = static_cast<int16_t>(-n);
            rest = -rest;
        }
        return visitor.Multiple(rest, n);
    }
    return visitor.Single(Self());
}

SymScalar ProductRValue::SplitNonNegative(SymScalar& rest) const {
    SymScalar known(1);
    SymScalar others(1);
    for (const SymScalar& f : Operands()) {
        // Negative factors go to the rest together with those of unknown sign, so known times rest
        // is still the whole product. PowerRValue::SimplifyNode relies on this to pull k out of (k
        // r)^e.
        if (f->IsNonNegative()) {
            known = known * f;
        } else {
            others = others * f;
        }
    }
    rest = others.MutableNode().Simplify();
    return known.MutableNode().Simplify();
}

SymScalar ProductRValue::SplitBySign(SymScalar& rest, int32_t& sign) const {
    sign = 1;
    SymScalar known(1);
    SymScalar others(1);
    for (const SymScalar& f : Operands()) {
        if (f->IsNonNegative()) {
            known = known * f;
        } else if (f->IsNegative()) {
            // The negative factor stays in known as it is, and sign only reports the sign known
            // has. For -2 x with x of unknown sign, known is -2, sign is -1 and the rest is x.
            known = known * f;
            sign = -sign;
        } else {
            others = others * f;
        }
    }
    rest = others.MutableNode().Simplify();
    return known.MutableNode().Simplify();
}

// --- Built elsewhere --------------------------------------------------------------------

SymScalar ProductRValue::TrigCombine() { return ProductTrigCombine(Self()); }

SymScalar ProductRValue::ExpCombine() { return ProductExpCombine(Self()); }

}  // namespace qb
