// Own simplification of the inverse trigonometric nodes: real numbers are evaluated,
// signs are taken out by the symmetries, and the special arguments become exact
// multiples of pi (directly for 0, 1, -1 and 1/2, through the lookup tables for the
// irrational ones). The two-argument arc tangent is rewritten into one-argument arc
// tangents by the current signs of its operands.

#include "engine/algebra/function_algebra_support.h"
#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/algebra/inverse_trig_lookup.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"

namespace qb {

using namespace function_algebra;

namespace {

SymScalar RealValue(const HBReal& v) { return SymScalar(new RVReal(v)); }

}  // namespace

SymScalar ASinRValue::SimplifyNode() {
    const SymScalar& x = Argument();
    if (x.IsTag(NodeTag::Real)) return RealValue(EvaluateFunction(x->NumericValue()));
    // arcsin(-x) = -arcsin(x). The negated argument is simplified so that it is in the
    // canonical form the special cases and the table recognise (the negation of a sum
    // negates its terms one by one); the negated result is node-simplified.
    if (x->IsNegative()) {
        return SimplifyNodeOf(-SimplifyNodeOf(ASin(SimplifyOf(x->Negate()))));
    }
    if (x.IsZero()) return SymScalar(0);
    if (x.IsOne()) return PiOver(2);
    if (x->IsHalf()) return PiOver(6);
    SymScalar angle;
    if (ASinTable().Find(x, angle)) return angle;
    return ASin(x);
}

SymScalar ACosRValue::SimplifyNode() {
    const SymScalar& x = Argument();
    if (x.IsTag(NodeTag::Real)) return RealValue(EvaluateFunction(x->NumericValue()));
    // arccos(-m) = pi - arccos(m).
    if (x->IsNegative()) {
        const SymScalar m = SimplifyOf(x->Negate());
        // Fully simplified, so that pi and a multiple of pi found for m are collected
        // (arccos(-1/2) = 2 pi/3).
        return SimplifyOf(PiConstant() - SimplifyNodeOf(ACos(m)));
    }
    if (x.IsZero()) return PiOver(2);
    if (x.IsOne()) return SymScalar(0);
    if (x->IsMinusOne()) return PiConstant();
    if (x->IsHalf()) return PiOver(3);
    SymScalar angle;
    if (ACosTable().Find(x, angle)) return angle;
    return ACos(x);
}

namespace {

// Negative by its sign code or written with a leading minus sign.
bool LooksNegative(const SymScalar& x) { return x->IsNegative() || x->LeadingSign() < 0; }

}  // namespace

SymScalar ATanRValue::SimplifyNode() {
    const SymScalar& x = Argument();
    if (x.IsTag(NodeTag::Real)) return RealValue(EvaluateFunction(x->NumericValue()));
    // The indeterminate value has no arc tangent: it stays indeterminate.
    if (x.IsTag(NodeTag::Indeterminate)) return x;
    if (x->IsInfinite()) return x->IsNegative() ? MinusPiOver(2) : PiOver(2);
    // arctan(-m) = -arctan(m), m simplified as for the arc sine. The rule is used
    // only when m no longer looks negative: a negation that simplifies back to a
    // negative form (sign code and leading sign disagreeing) would hand the two
    // rules below to each other without end.
    if (x->IsNegative()) {
        const SymScalar m = SimplifyOf(x->Negate());
        if (!LooksNegative(m)) {
            const SymScalar a = SimplifyNodeOf(ATan(m));
            return SimplifyNodeOf(a->Negate());
        }
    }
    // A leading minus sign without a known sign (a sum such as sqrt(3) - 2): as above,
    // the arc tangent of the positive form simplified too, so that its exact value is
    // found.
    if (x->LeadingSign() < 0) {
        const SymScalar positive = SimplifyOf(-x);
        if (!LooksNegative(positive)) return SimplifyNodeOf(-SimplifyNodeOf(ATan(positive)));
    }
    if (x.IsZero()) return SymScalar(0);
    if (x.IsOne()) return PiOver(4);
    SymScalar angle;
    if (ATanTable().Find(x, angle)) return angle;
    return ATan(x);
}

SymScalar ATan2RValue::SimplifyNode() {
    SymScalar y = Y();
    SymScalar x = X();
    if (y.IsTag(NodeTag::Real) && x.IsTag(NodeTag::Real)) {
        return RealValue(EvaluateFunction(y->NumericValue(), x->NumericValue()));
    }
    // The rewriting depends on the current signs: bring the cached values up to date
    // first (one functional, so intermediate variables shared by y and x are
    // recomputed once).
    HBRealReevaluateFunctional reevaluate;
    reevaluate.Apply(y);
    reevaluate.Apply(x);
    const bool yNegative = y->NumericValue() < HBReal(0);
    const bool xNegative = x->NumericValue() < HBReal(0);
    if (x.IsZero()) return yNegative ? MinusPiOver(2) : PiOver(2);
    SymScalar r;
    if (HBReal::Abs(x.Value()) < HBReal(1e-8) && !IsNearlyZero(y.Value())) {
        // Near the vertical axis: the angle measured from it, which stays accurate.
        r = PiOver(2) - ATan(x / y);
        if (yNegative) r = r - PiConstant();
    } else {
        r = ATan(y / x);
        if (xNegative) r = yNegative ? r - PiConstant() : r + PiConstant();
    }
    // Simplification builds new nodes and leaves r as it is, so y and x stay the shared
    // nodes they are (a structural copy would write them out as trees).
    return SimplifyOf(r);
}

}  // namespace qb
