// The polynomial entry points of SymScalar: each picks the variable, builds the
// polynomials (engine/algebra/polynomial.h) and turns the answer back into an
// expression.

#include <utility>

#include "engine/algebra/polynomial.h"
#include "engine/algebra/polynomial_image_gcd.h"
#include "engine/algebra/polynomial_support.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

using polynomial_support::Expanded;
using polynomial_support::Simplified;

namespace {

SymScalar UnsharedCopy(const SymScalar& s) {
    SymScalar copy = s;
    copy.CopyStructure();
    return copy;
}

// The argument of a sine or cosine node and its unit.
bool TrigArgument(const SymScalar& s, NodeTag tag, SymScalar& argument, bool& degrees) {
    if (!s.IsTag(tag)) return false;
    argument = s->Operand1();
    degrees = static_cast<const TrigRValue&>(s.Node()).Degrees();
    return true;
}

}  // namespace

void SymScalar::ExtractContent(SymScalar& content, const SymScalar& x) {
    Polynomial p(*this, x);
    content = p.MakePrimitive();
    *this = p.ToSymScalar();
}

SymScalar SymScalar::PolynomialQuotient(const SymScalar& divisor) const {
    if (divisor->IsNumber()) return Simplified(*this / divisor);
    const SymScalar x = OrderedSymScalarList::MainCommonVariable(*this, divisor);
    // Without a common variable the divisor is a constant of the dividend.
    if (x.IsTag(NodeTag::Error)) return Simplified(*this / divisor);
    const Polynomial dividend(*this, x);
    const Polynomial d(divisor, x);
    bool inexact = false;
    // The cancellation of a common factor divides by the gcd it has just found.
    const Polynomial quotient = dividend.DivideRecallingGcd(d, inexact);
    SymScalar result = quotient.ToSymScalar();
    return inexact ? result : Expanded(std::move(result));
}

SymScalar SymScalar::PolynomialGcd(const SymScalar& other) const {
    const SymScalar a = UnsharedCopy(*this);
    const SymScalar b = UnsharedCopy(other);
    if (a.ContainsType(NodeTag::Indeterminate) || b.ContainsType(NodeTag::Indeterminate)) {
        return SymScalar(1);
    }
    // Most pairs the rational simplification asks about share nothing: their images
    // prove it before any polynomial or content is built.
    if (ImagesProveCoprime(a, b)) return SymScalar(1);
    const SymScalar x = OrderedSymScalarList::MainCommonVariable(a, b);
    if (x.IsTag(NodeTag::Error)) return SymScalar(1);
    Polynomial pa(a, x);
    const Polynomial pb(b, x);
    return pa.Gcd(pb).ToSymScalar();
}

SymScalar SymScalar::FactorOutCommonFactor() const {
    const auto* sum = As<SumRValue>();
    if (sum == nullptr) return UnsharedCopy(*this);
    const auto& terms = sum->Operands();
    SymScalar c = terms.empty() ? SymScalar(0) : terms.front();
    for (size_t i = 1; i < terms.size() && !c.IsOne(); ++i) c = CommonFactor(c, terms[i]);
    if (c.IsOne() || c->IsMinusOne() || c.IsZero()) return UnsharedCopy(*this);
    const SymScalar p = Expanded(*this / c) * c;
    return Simplified(p);
}

SymScalar SymScalar::SquareFreeFactor(const SymScalar& x) const {
    if (!IsTag(NodeTag::Sum)) return UnsharedCopy(*this);
    const SymScalar g = Simplified(node_->PolynomialDerivative(x));
    SymScalar d = CommonFactor(*this, g);
    if (d.IsOne()) return UnsharedCopy(*this);
    SymScalar c = PolynomialQuotient(d);
    SymScalar b(1);
    int32_t i = 1;
    // The pass ends once d is a number: besides 1 and -1 a numeric content left in d
    // (2 for 2x^2 + 4x + 2) would otherwise repeat the same pass forever. The degree
    // bounds the passes as well.
    const int32_t maxPasses = int32_t{node_->PolynomialDegree(x)} + 2;
    while (!d->IsMinusOne() && i <= maxPasses) {
        const SymScalar common = CommonFactor(c, d);
        const SymScalar h = c.PolynomialQuotient(common);
        if (!h.IsOne()) b = b * Pow(h, SymScalar(i));
        c = common;
        ++i;
        d = d.PolynomialQuotient(common);
        if (d->IsNumber()) break;
    }
    return (b * d) * Pow(c, SymScalar(i));
}

SymScalar SymScalar::Factor(bool full, bool inner) const {
    const auto* sum = As<SumRValue>();
    if (sum == nullptr) return UnsharedCopy(*this);
    if (!full) {
        SymScalar n(nullptr);
        SymScalar m(nullptr);
        sum->ToCommonDenominator(n, m);
        return Simplified(n / m);
    }
    OrderedSymScalarSet atoms;
    PolyVarList(atoms);
    if (atoms.IsEmpty()) return UnsharedCopy(*this);
    SymScalar x(nullptr);
    atoms.PopBackInto(x);

    SymScalar c = UnsharedCopy(*this);
    const int32_t m1 = c.MakeInert();
    const int32_t m2 = x.MakeInert();
    SymScalar k(nullptr);
    c.ExtractContent(k, x);
    SymScalar s = c.SquareFreeFactor(x);
    if (!k.IsOne()) {
        if (!inner) k = k.Factor(full, true);
        s = s * k;
    }
    s.RemoveInert(m1);
    s.RemoveInert(m2);
    return Simplified(s);
}

SymScalar SymScalar::RatioToTan() const {
    SymScalar n(nullptr);
    SymScalar m(nullptr);
    node_->SplitNumeratorDenominator(n, m, false);
    bool negated = false;
    if (n->NumericCoefficient()->IsMinusOne()) {
        n = n->OtherFactors();
        negated = true;
    }
    SymScalar top(nullptr);
    SymScalar bottom(nullptr);
    bool topDegrees = false;
    bool bottomDegrees = false;
    SymScalar t(nullptr);
    if (TrigArgument(n, NodeTag::Sin, top, topDegrees) &&
        TrigArgument(m, NodeTag::Cos, bottom, bottomDegrees)) {
        t = top;
    } else if (TrigArgument(n, NodeTag::Cos, top, topDegrees) &&
               TrigArgument(m, NodeTag::Sin, bottom, bottomDegrees)) {
        // The complement: pi/2, or 90 for angles in degrees.
        const SymScalar quarter = topDegrees ? SymScalar(90) : SymScalar(new RVPi()) / SymScalar(2);
        t = quarter - top;
    }
    // Both arguments equal and in the same unit: a sine of degrees over a cosine of
    // radians is no tangent.
    if (t.IsEmpty() || topDegrees != bottomDegrees || !AreCanonicallyEqual(top, bottom)) {
        return UnsharedCopy(*this);
    }
    if (negated) t = -t;
    return Tan(t, topDegrees);
}

}  // namespace qb
