/*
 * Arithmetic, ordering and sign of a floating-point leaf; arithmetic leaves this node unchanged
 * and returns a new real.
 */
#include "engine/expr/rv_real.h"

#include "engine/expr/layout_options.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

SymScalar RVReal::Negate() const { return SymScalar(new RVReal(-value_)); }

bool RVReal::IsOne() const { return HBReal::Abs(value_ - HBReal(1.0)) < HBReal(1e-08); }

bool RVReal::IsZero() const { return IsNearlyZero(value_); }

// Two reals order by value: 2 against 5 answers 2, so this sorts before.
int32_t RVReal::CompareKind(const RValue& other) const {
    if (const RVReal* o = other.As<RVReal>()) {
        if (value_ == o->value_) return 0;
        return o->value_ > value_ ? 2 : 1;
    }
    return RValue::CompareKind(other);
}

// Computed from the value; the stored sign code is not consulted.
int32_t RVReal::SignCode() const {
    return value_.IsNegative() ? kSignNegative : kSignNonNegative;
}

CountedRef<MUIObject> RVReal::BuildLayout(const LayoutOptions& options) const {
    return MakeStringLayout(value_.ToString(options.digits));
}

// The other operand collapses to its number, computed from cached operand values without
// refreshing stale ones, so no symbol survives.
SymScalar RVReal::Multiply(const SymScalar& other) const {
    return SymScalar(new RVReal(other.Node().NumericValue() * value_));
}

SymScalar RVReal::Add(const SymScalar& other) const {
    return SymScalar(new RVReal(other.Node().NumericValue() + value_));
}

SymScalar RVReal::Power(const SymScalar& exponent) const {
    return SymScalar(new RVReal(HBReal::Pow(value_, exponent.Node().NumericValue())));
}

}  // namespace qb
