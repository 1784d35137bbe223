#pragma once

// Plane and space vectors of the numeric geometry. Every computation uses the HBReal
// operators, so infinite and indeterminate components propagate by HBReal's rules.

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"

namespace qb {

// A displacement in the plane (s_point is the position counterpart).
class s_vector : public s_geometry {
public:
    HBReal x;
    HBReal y;

    // (0, 0), the starting value of out-parameters.
    s_vector() = default;
    s_vector(HBReal x_, HBReal y_) : x(x_), y(y_) {}
    s_vector(const s_vector&) = default;
    s_vector& operator=(const s_vector&) = default;

    // 0 gives x, 1 gives y, any other index finite 0.
    HBReal Component(int index) const;

    // sqrt(x^2 + y^2), but 0 when the squared length is not above 1e-12 (so a vector no longer
    // than 1e-6 has length 0).
    HBReal Length() const;
    // The larger of |x| and |y|.
    HBReal MaxNorm() const;
    // Direction in [0, 2 pi) for finite components; infinities enter as +-1.
    HBReal Angle() const;
    // The counter-clockwise angle from this vector to v, in [0, 2 pi): v.Angle() - Angle(), plus
    // 2 pi when that is negative.
    HBReal AngleTo(const s_vector& v) const;

    // Scales to length 1; a vector of length 0 (see Length) becomes (1, 0).
    void Normalize();
    s_vector Unit() const;
    // The quarter turn counter-clockwise (-y, x), normalized; the zero vector gives (1, 0).
    s_vector UnitNormal() const;
    s_vector Negated() const;

    // Component-wise in place; each returns true.
    bool operator+=(const s_vector& other);
    bool operator-=(const s_vector& other);
    bool operator*=(HBReal s);

    // Value comparison of both components (HBReal's !=): kinds are not looked at, so
    // (plus infinity, 0) equals (1, 0), and a component that is not a number never matches.
    friend bool operator==(const s_vector& a, const s_vector& b) {
        return !(a.x != b.x) && !(a.y != b.y);
    }

    friend s_vector operator+(s_vector a, s_vector b) { return {a.x + b.x, a.y + b.y}; }
    friend s_vector operator-(s_vector a, s_vector b) { return {a.x - b.x, a.y - b.y}; }
    // Both orders give (s * x, s * y).
    friend s_vector operator*(HBReal s, s_vector v) { return {s * v.x, s * v.y}; }
    friend s_vector operator*(s_vector v, HBReal s) { return {s * v.x, s * v.y}; }
};

// a.x * b.x + a.y * b.y.
inline HBReal Dot(const s_vector& a, const s_vector& b) { return a.x * b.x + a.y * b.y; }

// a.x * b.y - a.y * b.x: the signed area of the parallelogram, positive when b lies
// counter-clockwise of a.
inline HBReal Cross(const s_vector& a, const s_vector& b) { return a.x * b.y - a.y * b.x; }

// A vector in space.
class s_vector3D : public s_geometry {
public:
    HBReal x;
    HBReal y;
    HBReal z;

    s_vector3D() = default;
    s_vector3D(HBReal x_, HBReal y_, HBReal z_) : x(x_), y(y_), z(z_) {}
    s_vector3D(const s_vector3D&) = default;
    s_vector3D& operator=(const s_vector3D&) = default;

    // 0, 1, 2 give x, y, z; any other index finite 0.
    HBReal Component(int index) const;

    static s_vector3D Cross(const s_vector3D& a, const s_vector3D& b);

    friend s_vector3D operator+(s_vector3D a, s_vector3D b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend s_vector3D operator*(HBReal s, s_vector3D v) { return {s * v.x, s * v.y, s * v.z}; }
};

// The values are created by the hundred per solve and passed by value: no heap storage, no
// throwing copies. (The virtual destructor of the base rules out trivial copyability.)
static_assert(std::is_nothrow_copy_constructible_v<s_vector>);
static_assert(std::is_nothrow_copy_assignable_v<s_vector>);
static_assert(std::is_nothrow_copy_constructible_v<s_vector3D>);
static_assert(sizeof(s_vector) <= sizeof(void*) + 2 * sizeof(HBReal));
static_assert(sizeof(s_vector3D) <= sizeof(void*) + 3 * sizeof(HBReal));

}  // namespace qb
