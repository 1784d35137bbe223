#pragma once

// The exact value of an angle or direction measure: a scalar with a supplement flag
// (bit 0) and a degrees flag (bit 1). It is the expression layer's AngleQuantity; the
// graph names it after its role and adds the numeric reads its measures need.

#include "engine/expr/angle_quantity.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb {

using SymAngleValue = AngleQuantity;

// The scalar's cached number; in degrees it is multiplied by pi and then by 1/180; as a
// supplement the result is then pi minus it.
HBReal NumericRadians(const SymAngleValue& angle);

// (cos a, sin a) of a = NumericRadians(angle).
s_vector UnitVector(const SymAngleValue& angle);

// The same flags over another scalar.
inline SymAngleValue WithScalar(const SymAngleValue& angle, const SymScalar& scalar) {
    return SymAngleValue(scalar, angle.Flags());
}

}  // namespace qb
