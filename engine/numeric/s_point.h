#pragma once

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// A position in the plane. It has the components of an s_vector and converts both ways, so
// point arithmetic reads naturally: p - q is the displacement, p + v a new position.
class s_point : public s_vector {
public:
    // The origin, the starting value of out-parameters.
    s_point() = default;
    s_point(HBReal x_, HBReal y_) : s_vector(x_, y_) {}
    // Not explicit: a vector result becomes a position where one is expected.
    s_point(const s_vector& v) : s_vector(v) {}
    s_point(const s_point&) = default;
    s_point& operator=(const s_point&) = default;

    HBReal GetY() const { return y; }
};

// The length of the displacement from a to b (0 when they lie within 1e-6).
inline HBReal Distance(const s_point& a, const s_point& b) { return (b - a).Length(); }

static_assert(std::is_nothrow_copy_constructible_v<s_point>);
static_assert(sizeof(s_point) == sizeof(s_vector));

}  // namespace qb
