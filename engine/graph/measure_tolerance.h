#pragma once

// The comparisons behind the constraints' satisfaction tests (holds). A test passes only
// for a usable number: an HBReal of finite kind whose double is itself finite. Infinite,
// indeterminate and not-a-number differences never pass, whatever the tolerance, and no
// angle reduction steps through a value it could never leave.

#include <cmath>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Finite kind and a finite double (not NaN, not an IEEE infinity).
inline bool IsUsableNumber(HBReal x) { return x.IsFinite() && std::isfinite(x.GetValue()); }

// |difference| < tolerance for a usable difference: distances, radii, angles,
// directions, incidences and tangencies.
inline bool WithinTolerance(HBReal difference, HBReal tolerance) {
    return IsUsableNumber(difference) && HBReal::Abs(difference) < tolerance;
}

// |difference| <= tolerance for a usable difference: coordinates, vector differences and
// equations, where a difference equal to the tolerance passes.
inline bool WithinToleranceOrEqual(HBReal difference, HBReal tolerance) {
    return IsUsableNumber(difference) && HBReal::Abs(difference) <= tolerance;
}

// The difference of two angles brought into [-pi, pi] by whole turns (a large difference
// is reduced at once, not stepped); a difference that is not usable comes back unchanged
// and then fails both tests above.
inline HBReal AngleDifference(HBReal a, HBReal b) { return HBReal::NormalizeAngleSigned(a - b); }

// The distance of two points, indeterminate when a coordinate difference is not a usable
// number (the kernel's length reads a not-a-number length as 0, which would put such a
// point on everything).
inline HBReal CheckedDistance(const s_point& a, const s_point& b) {
    const s_vector d = b - a;
    if (!IsUsableNumber(d.x) || !IsUsableNumber(d.y)) return HBReal(HBReal::Kind::Indeterminate);
    return Distance(a, b);
}

}  // namespace qb
