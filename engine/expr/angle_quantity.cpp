/*
 * Converts angles symbolically between degrees and radians, resolving a stored quantity's unit
 * first and its supplement flag second.
 */
#include "engine/expr/angle_quantity.h"

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"

namespace qb {

SymScalar DegreesToRadians(const SymScalar& x) { return (PiConstant() * x) / SymScalar(180); }

SymScalar RadiansToDegrees(const SymScalar& x) {
    // The assumptions are about the expression's variables, not about its unit: they
    // stay outside.
    if (const auto* assumed = x.As<RVExpressionWithAssumptions>()) {
        // The recursion also passes through assumptions nested directly inside assumptions.
        return assumed->Rebuild(RadiansToDegrees(assumed->Expression()));
    }
    return (SymScalar(180) * x) / PiConstant();
}

SymScalar AngleQuantity::InRadians() const {
    if (!IsInDegrees()) return value_;
    return (value_ * PiConstant()) / SymScalar(180);
}

SymScalar AngleQuantity::Value() const {
    const SymScalar radians = InRadians();
    // The subtraction needs radians: a supplement of 60 degrees gives pi - (60 * pi) / 180, which
    // equals 2 pi / 3.
    return IsSupplement() ? PiConstant() - radians : radians;
}

}  // namespace qb
