// Identity and fraction rewrites at single nodes: see identity_rewriting_functionals.h.

#include "engine/algebra/identity_rewriting_functionals.h"

#include <vector>

#include "engine/algebra/morpher.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

SymScalar RationalSimplify(const SymScalar& x) {
    const SymScalar copy = Canonicalized(x);
    return Simplified(copy->NormalizeFraction());
}

SymScalar FactorSumLite(const SymScalar& x) {
    if (!x.IsTag(NodeTag::Sum)) return x;
    return Simplified(x->CombineOverCommonDenominator());
}

// --- Pythagorean identity ---------------------------------------------------------------

namespace {

// The square of a node of the kind written through the other function of its pair, in
// the node's own angle unit (a degree-mode sine becomes a degree-mode cosine).
SymScalar SquareReplacement(NodeTag kind, const SymScalar& u, bool degrees) {
    // The null handle from the default case tells the caller that no identity applies. The
    // hyperbolic cases take no unit, so degrees matters only for sine and cosine.
    const SymScalar two(2);
    switch (kind) {
        case NodeTag::Sin:
            return SymScalar(1) - Pow(Cos(u, degrees), two);
        case NodeTag::Cos:
            return SymScalar(1) - Pow(Sin(u, degrees), two);
        case NodeTag::Sinh:
            return SymScalar(-1) + Pow(Cosh(u), two);
        case NodeTag::Cosh:
            return SymScalar(1) + Pow(Sinh(u), two);
        default:
            return SymScalar(nullptr);
    }
}

}  // namespace

// Splits the exponent into pairs and an odd remainder. For sin(u)^5, m is 5, so q becomes (1 -
// cos(u)^2)^2 and is then multiplied by sin(u) once. A failed check leaves s as it was.
void SinSquaredRemovalFunctional::Visit(SymScalar& s) {
    const auto* power = s.As<PowerRValue>();
    if (power == nullptr || !power->Base().IsTag(kind_)) return;
    int16_t n = 0;
    if (!power->Exponent().IsTag(NodeTag::Integer) || !power->Exponent()->FitsSmallInt(n)) return;
    // Widened to 32 bits, so that negating the lowest 16-bit value, -32768, gives 32768 without
    // overflow.
    const int32_t m = n < 0 ? -n : n;
    if (m < 2) return;
    const SymScalar base = power->Base();
    const auto* function = dynamic_cast<const UnaryRValue*>(&base.Node());
    if (function == nullptr) return;
    const auto* trig = dynamic_cast<const TrigRValue*>(function);
    SymScalar q =
        SquareReplacement(kind_, function->Argument(), trig != nullptr && trig->Degrees());
    if (q.IsEmpty()) return;
    if (m / 2 > 1) q = Pow(q, SymScalar(m / 2));
    if (m % 2 == 1) q = q * base;
    // Inverting last covers the odd factor too: for exponent -3 the result is 1 / ((1 - cos(u)^2)
    // sin(u)).
    if (n < 0) q = Pow(q, SymScalar(-1));
    s = Simplified(q);
}

// --- Improper fractional powers ------------------------------------------------------------

void ExpandFractionalPowersFunctional::Visit(SymScalar& s) {
    const auto* power = s.As<PowerRValue>();
    if (power == nullptr || !power->Base().IsTag(NodeTag::Sum)) return;
    const auto* exponent = power->Exponent().As<RVRational>();
    int16_t p = 0;
    int16_t q = 0;
    // p and q are read only after SmallNumeratorDenominator has succeeded. With q < p the whole
    // part p / q is at least 1.
    if (exponent == nullptr || !exponent->SmallNumeratorDenominator(p, q) || !(q < p)) return;
    const SymScalar base = power->Base();
    // For 7/3, p % q is 1 and p / q is 2, so the root is b^(1/3) and the expanded part is b^2.
    const SymScalar root = Pow(Canonicalized(base), SymScalar(new RVRational(p % q, q)));
    const SymScalar whole = Pow(base, SymScalar(p / q)).Expand();
    s = root->MultiplyOut(whole);
}

// --- Square roots of negative quantities ---------------------------------------------------

void CombineNegativeRootsFunctional::Visit(SymScalar& s) {
    const auto* product = s.As<ProductRValue>();
    if (product == nullptr) return;
    // These pointers refer to nodes held by the product, so s must not be reassigned until the
    // loop over them is done.
    std::vector<const PowerRValue*> roots;
    SymScalar d(1);
    for (const SymScalar& factor : product->Operands()) {
        if (factor.IsRootOfNegative()) {
            roots.push_back(factor.As<PowerRValue>());
        } else {
            d = d * factor;
        }
    }
    // An odd count would leave one factor i over, so such a product stays as it is.
    if (roots.size() < 2 || roots.size() % 2 != 0) return;
    SymScalar c(1);
    // Each root contributes i and each reciprocal root 1/i, so the even count keeps this sum even.
    // sqrt(-2) sqrt(-3) gives 2 and a sign change, sqrt(-2) / sqrt(-3) gives 0 and none. The
    // remainder keeps the sign of a negative sum, hence the tests for both 2 and -2 below.
    int32_t imaginaryUnits = 0;
    for (const PowerRValue* root : roots) {
        const SymScalar positive = Sqrt(-root->Base());
        if (root->Exponent()->IsMinusHalf()) {
            c = c / positive;
            --imaginaryUnits;
        } else {
            c = c * positive;
            ++imaginaryUnits;
        }
    }
    d = d * c;
    // i^n is -1 for n = 2 modulo 4.
    if (imaginaryUnits % 4 == 2 || imaginaryUnits % 4 == -2) d = -d;
    s = Simplified(Canonicalized(d));
}

// --- Absolute values -----------------------------------------------------------------------

namespace {

// The argument of |x| or of 1/|x| (exponent exactly -1), with reciprocal set for the
// latter; null for any other factor.
const SymScalar* AbsoluteValueArgument(const SymScalar& factor, bool& reciprocal) {
    // Reset on each call because callers reuse one flag. It may be left true on a null return, so
    // it means something only with a non-null result.
    reciprocal = false;
    const SymScalar* abs = &factor;
    if (const auto* power = factor.As<PowerRValue>()) {
        if (!power->Exponent()->IsMinusOne()) return nullptr;
        abs = &power->Base();
        reciprocal = true;
    }
    if (!abs->IsTag(NodeTag::Fabs)) return nullptr;
    return &static_cast<const UnaryRValue&>(abs->Node()).Argument();
}

}  // namespace

void CombineAbsoluteValuesFunctional::Visit(SymScalar& s) {
    const auto* product = s.As<ProductRValue>();
    if (product == nullptr) return;
    // Counting first avoids rebuilding a product that has fewer than two such factors.
    int32_t absoluteValues = 0;
    bool reciprocal = false;
    for (const SymScalar& factor : product->Operands()) {
        if (AbsoluteValueArgument(factor, reciprocal) != nullptr) ++absoluteValues;
    }
    if (absoluteValues < 2) return;
    SymScalar a(1);
    SymScalar c(1);
    for (const SymScalar& factor : product->Operands()) {
        if (const SymScalar* x = AbsoluteValueArgument(factor, reciprocal)) {
            a = reciprocal ? a / *x : a * *x;
        } else {
            c = c * factor;
        }
    }
    s = Simplified(Abs(a) * c);
}

// --- Rational simplification and light factorisation at every node -------------------------

void RationalSimplifyFunctional::Apply(SymScalar& s) {
    // A skipped equation keeps both its sides untouched too, since the return comes before the
    // recursion.
    if (const auto* equation = s.As<EqualRValue>()) {
        if (!equation->CrossMultiplies()) return;
    }
    RecurseFirst(s);
}

void FactorLiteFunctional::Visit(SymScalar& s) { s = FactorSumLite(s); }

}  // namespace qb
