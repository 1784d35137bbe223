// Algebra of the power node: the derivative, the simplification rules, expansion,
// numerator and denominator, and the cancellation of common factors (repeated for
// integer exponents, base against base for equal exponents).

#include <cstdint>
#include <string>

#include "engine/algebra/functional.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/polynomial_expansion.h"
#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// The node simplification of x on a node no other tree sees: a shared sum or
// product is copied first, because their simplification reorders in place.
SymScalar NodeSimplified(SymScalar x) {
    HoldNaryAlone(x);
    return x.MutableNode().SimplifyNode();
}


// Replaces every handle it is given by that expression raised to the exponent,
// node-simplified. Applied to the factors of a product: (x y)^n as x^n y^n.
class RaiseToExponentFunctional : public SymScalarFunctional {
  public:
    explicit RaiseToExponentFunctional(const SymScalar& exponent) : exponent_(exponent) {}
    void Visit(SymScalar& s) override { s = NodeSimplified(Pow(s, exponent_)); }

  private:
    SymScalar exponent_;
};

// Raises each factor of the product in place; the product is made private first.
void RaiseFactors(SymScalar& product, const SymScalar& exponent) {
    HoldNaryAlone(product);
    RaiseToExponentFunctional raise(exponent);
    product.MutableNode().ApplyToOperands(raise);
    product.SetCachedValue(product->NumericValue());
}

// A private structural copy of x (every interior node rebuilt, leaves shared).
SymScalar CanonicalCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy;
}

}  // namespace

// --- Derivatives ------------------------------------------------------------------------

SymScalar PowerRValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    const SymScalar& u = Base();
    const SymScalar& v = Exponent();
    SymScalar p(nullptr);
    if (u->DependencyState() == kIndependentOfVariable) {
        p = u * DerivativeOfOperand(v, variable) * Log(u);
    } else if (v->DependencyState() == kIndependentOfVariable) {
        p = DerivativeOfOperand(u, variable) * v;
    } else {
        // A term with a zero derivative is left out: the sum would drop it anyway,
        // and the logarithm of the base is then not built at all.
        const SymScalar du = DerivativeOfOperand(u, variable);
        const SymScalar dv = DerivativeOfOperand(v, variable);
        p = du * v;
        if (!dv.IsZero()) p = p + u * dv * Log(u);
    }
    return p * Pow(u, v - SymScalar(1));
}

SymScalar PowerRValue::PolynomialDerivative(const SymScalar& variable) const {
    if (!IsPolynomialForm()) return RValue::PolynomialDerivative(variable);
    return Base()->PolynomialDerivative(variable) * Exponent() *
           Pow(Base(), Exponent() - SymScalar(1));
}

// --- Simplification ---------------------------------------------------------------------

SymScalar PowerRValue::SimplifyNode() {
    const SymScalar b = Base();
    const SymScalar e = Exponent();

    // 0^e: infinite for a negative exponent, 0 for a non-negative one (0^0 too).
    if (b.IsZero()) {
        if (e->IsNegative()) return SymScalar(new RVInfiniteNumber(1));
        if (e->IsNonNegative()) return SymScalar(0);
    }
    if (b.IsOne() || e.IsZero()) return SymScalar(1);
    if (e.IsOne()) return b;
    if (const RVNumeric* number = AsNumeric(b); number != nullptr && e->IsNumber()) {
        return number->Power(e);
    }

    if (b.IsTag(NodeTag::Product)) {
        // Only the product's own operand list is rewritten (RaiseFactors holds it
        // alone first): its factors stay the nodes they are, so that a factor shared
        // with the rest of the expression is simplified once. A structural copy here
        // would write shared factors out as a tree and hand simplification fresh
        // nodes it cannot recognise.
        SymScalar c = b;
        if (e.IsTag(NodeTag::Integer)) {
            // (x y)^n = x^n y^n for every integer n.
            RaiseFactors(c, e);
            if (c.IsTag(NodeTag::Product)) c = NodeSimplified(c);
            return c;
        }
        // (k r)^e = k^e r^e needs k >= 0; r is kept whole. A constant rest keeps the
        // power unchanged: (-2 pi)^(1/2) is not split into pi^(1/2) (-2)^(1/2).
        SymScalar r(nullptr);
        SymScalar k = c.As<ProductRValue>()->SplitNonNegative(r);
        if (k.IsOne() || !(r.IsOne() || !r->IsConstant())) return Self();
        if (k.IsTag(NodeTag::Product)) {
            RaiseFactors(k, e);
        } else {
            k = Pow(k, e);
        }
        if (!r.IsOne()) k = k * Pow(r, e);
        return Simplified(k);
    }

    if (const PowerRValue* inner = b.As<PowerRValue>()) {
        const SymScalar c = inner->Base();
        const SymScalar f = inner->Exponent();
        // (c^f)^e = c^(f e) when e is an integer, c >= 0 or f = -1.
        if (e.IsTag(NodeTag::Integer) || c->IsNonNegative() || f->IsMinusOne()) {
            return Simplified(Pow(c, f * e));
        }
        // An even inner exponent m: (c^m)^e = |c|^(m e), so (c^2)^(1/2) = |c|.
        int16_t m = 0;
        if (f->FitsSmallInt(m) && m % 2 == 0) return Simplified(Pow(Abs(c), e * SymScalar(m)));
        return Self();
    }

    if (b.IsTag(NodeTag::Fabs)) {
        // |c|^m = c^m for an even integer m.
        int16_t m = 0;
        if (e->FitsSmallInt(m) && m % 2 == 0) return Simplified(Pow(*b->OperandAt(0), e));
    }
    return Self();
}

// --- Expansion --------------------------------------------------------------------------

SymScalar PowerRValue::Expand() const {
    if (!HasSmallIntegerExponent() || Exponent()->IsNegative()) return Self();
    const uint16_t n = SmallExponent();
    if (Base().IsTag(NodeTag::Sum)) {
        // s^0 is 1; Pow never builds it, but a rebuilt or stored power may hold it.
        if (n == 0) return SymScalar(1);
        if (n >= 2) {
            SymScalar fast = TryExpandPolynomialPower(Base(), n);
            if (!fast.IsEmpty()) return fast;
        }
        SymScalar r = CanonicalCopy(Base());
        for (uint32_t i = 1; i < n; ++i) {
            CheckAlgebraCancel();
            r = r->MultiplyOut(Base());
        }
        return r;
    }
    if (Base().IsTag(NodeTag::Product)) {
        SymScalar c = CanonicalCopy(Base());
        RaiseFactors(c, Exponent());
        return c;
    }
    return Self();
}

SymScalar PowerRValue::ExpandNumDen() const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    SplitNumeratorDenominator(n, d, false);
    return n.Expand() / d.Expand();
}

// --- Fractions and common factors ----------------------------------------------------------

void PowerRValue::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                            bool combineSums) const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    Base()->SplitNumeratorDenominator(n, d, combineSums);
    if (!d.IsOne() && !HasIntegerExponent() && !(n->IsNonNegative() && d->IsNonNegative())) {
        // (n/d)^e is n^e/d^e only for an integer e or a quotient of non-negative parts:
        // with k = 1 and x = -1, (k/x)^(1/2) is i but k^(1/2)/x^(1/2) is -i. The base
        // stays whole, above the line or, for a negative exponent, below it.
        if (Exponent()->IsNegative()) {
            numerator = SymScalar(1);
            denominator = Simplified(Pow(Base(), -Exponent()));
            return;
        }
        numerator = Simplified(Pow(Base(), Exponent()));
        denominator = SymScalar(1);
        return;
    }
    if (Exponent()->IsNegative()) {
        const SymScalar positive = -Exponent();
        numerator = Simplified(Pow(d, positive));
        denominator = Simplified(Pow(n, positive));
        return;
    }
    numerator = Simplified(Pow(n, Exponent()));
    denominator = Simplified(Pow(d, Exponent()));
}

SymScalar PowerRValue::NormalizeFraction() const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    SplitNumeratorDenominator(n, d, false);
    SymScalar g(nullptr);
    const SymScalar reduced = n.MutableNode().CancelCommonFactor(d, g, false);
    const SymScalar reciprocal = NodeSimplified(Pow(d, SymScalar(-1)));
    return NodeSimplified(reduced * reciprocal);
}

SymScalar PowerRValue::CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) {
    if (IsPolynomialForm()) return CancelRepeated(other, factor, flag);
    if (!flag) {
        const PowerRValue* q = other.As<PowerRValue>();
        if (q != nullptr && AreCanonicallyEqual(Exponent(), q->Exponent())) {
            const SymScalar pBase = Base();
            const SymScalar qBase = q->Base();
            if (!AreCanonicallyEqual(pBase, qBase) && !qBase.IsOne() && !qBase->IsMinusOne()) {
                // p^e against q^e: the common factor g of the bases gives g^e.
                SymScalar p = CanonicalCopy(pBase);
                SymScalar reducedQ = CanonicalCopy(qBase);
                SymScalar g(nullptr);
                SymScalar reducedP = p.MutableNode().CancelCommonFactor(reducedQ, g, false);
                if (reducedP.Value() < HBReal(0) && reducedQ.Value() < HBReal(0)) {
                    reducedP = -reducedP;
                    reducedQ = -reducedQ;
                    g = -g;
                }
                const SymScalar e = Exponent();
                factor = Pow(g, e);
                other = Pow(reducedQ, e);
                return Pow(reducedP, e);
            }
        }
    }
    return RValue::CancelCommonFactor(other, factor, flag);
}

SymScalar PowerRValue::CancelRepeated(SymScalar& other, SymScalar& factor, bool flag) const {
    if (!HasSmallIntegerExponent()) {
        // An exponent of more than one 16-bit digit is not counted copy by copy: the
        // power is compared whole. Handing it to a polynomial partner, as the atom
        // rule does, could hand it straight back.
        if (AreCanonicallyEqual(*this, other.Node())) {
            factor = Self();
            other = SymScalar(1);
            return SymScalar(1);
        }
        factor = SymScalar(1);
        return Self();
    }
    const uint32_t n = SmallExponent();
    SymScalar gcd(1);
    SymScalar quotient(1);
    uint32_t found = 0;
    for (uint32_t attempt = 0; attempt < n; ++attempt) {
        SymScalar b = CanonicalCopy(Base());
        SymScalar g(nullptr);
        const SymScalar q = b.MutableNode().CancelCommonFactor(other, g, flag);
        if (g.IsOne()) break;
        quotient = quotient * q;
        gcd = gcd * g;
        ++found;
    }
    const uint32_t unused = n - found;
    if (unused == 1) {
        quotient = quotient * Base();
    } else if (unused > 1) {
        quotient = quotient * Pow(Base(), SymScalar(static_cast<int32_t>(unused)));
    }
    factor = Simplified(gcd);
    return Simplified(quotient);
}

// --- Combination (bodies in trig_combine.cpp) -------------------------------------------------

SymScalar PowerRValue::TrigCombine() { return PowerTrigCombine(Self()); }

SymScalar PowerRValue::ExpCombine() { return PowerExpCombine(Self()); }

}  // namespace qb
