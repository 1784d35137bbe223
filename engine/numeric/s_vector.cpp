/*
 * Implements the measuring, scaling and component access of plane and space vectors. Length rounds
 * tiny vectors to 0, and Normalize builds on that to pick its fallback direction; Unit and
 * UnitNormal normalize a copy and leave the vector itself unchanged.
 */
#include "engine/numeric/s_vector.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


}  // namespace

HBReal s_vector::Component(int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            return HBReal(0.0);
    }
}

HBReal s_vector::Length() const {
    const HBReal squared = x * x + y * y;
    if (squared > HBReal(1e-12)) return HBReal::Sqrt(squared);
    return HBReal(0.0);
}

HBReal s_vector::MaxNorm() const {
    // The kind-aware order, so that an infinite component is the larger one (the value
    // comparison would rank plus infinity like 1.0). Same result for finite components.
    HBReal m = HBReal::Abs(x);
    const HBReal ay = HBReal::Abs(y);
    if (m < ay) m = ay;
    return m;
}

HBReal s_vector::Angle() const {
    HBReal a = HBReal::Atan2(y, x);
    // Atan2 gives negative angles below the x axis: (0, -1) yields -pi/2 and becomes 3 pi/2.
    if (a < HBReal(0.0)) a = a + HBReal(kTwoPi);
    return a;
}

void s_vector::Normalize() {
    const HBReal len = Length();
    // Length returns either 0 or more than 1e-6, so this only separates those two cases. (3, 4)
    // has k = 0.2 and becomes (0.6, 0.8).
    if (len > HBReal(1e-12)) {
        const HBReal k = HBReal(1.0) * HBReal::Reciprocal(len);
        x = x * k;
        y = y * k;
    } else {
        x = HBReal(1.0);
        y = HBReal(0.0);
    }
}

s_vector s_vector::Unit() const {
    s_vector u = *this;
    u.Normalize();
    return u;
}

s_vector s_vector::UnitNormal() const {
    s_vector n(HBReal::Negate(y), x);
    n.Normalize();
    return n;
}

s_vector s_vector::Negated() const { return {HBReal::Negate(x), HBReal::Negate(y)}; }

bool s_vector::operator+=(const s_vector& other) {
    x = x + other.x;
    y = y + other.y;
    return true;
}

bool s_vector::operator-=(const s_vector& other) {
    x = x - other.x;
    y = y - other.y;
    return true;
}

// s is a copy, so v *= v.x still scales y by the old x.
bool s_vector::operator*=(HBReal s) {
    x = x * s;
    y = y * s;
    return true;
}

HBReal s_vector3D::Component(int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            return HBReal(0.0);
    }
}

// The order of the operands matters: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), swapped they give (0,
// 0, -1).
s_vector3D s_vector3D::Cross(const s_vector3D& a, const s_vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace qb
