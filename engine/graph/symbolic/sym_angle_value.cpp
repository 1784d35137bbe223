/*
 * Turns an exact angle's cached number into plain radians.
 */
#include "engine/graph/symbolic/sym_angle_value.h"

#include <numbers>

namespace qb {

HBReal NumericRadians(const SymAngleValue& angle) {
    const HBReal pi(std::numbers::pi);
    HBReal v = angle.GetValue().Value();
    if (angle.IsInDegrees()) v = (v * pi) * HBReal::Reciprocal(HBReal(180));
    // Must follow the degree conversion, since it subtracts from pi: 60 degrees become pi/3, then
    // 2*pi/3.
    if (angle.IsSupplement()) v = pi - v;
    return v;
}

s_vector UnitVector(const SymAngleValue& angle) {
    const HBReal a = NumericRadians(angle);
    return s_vector(HBReal::Cos(a), HBReal::Sin(a));
}

}  // namespace qb
