#pragma once

#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// The end points of a segment, first and second. A plain record outside the s_geometry
// family.
class s_segment {
public:
    s_point first;
    s_point second;

    s_segment() = default;
    s_segment(const HBReal& x1, const HBReal& y1, const HBReal& x2, const HBReal& y2)
        : first(x1, y1), second(x2, y2) {}
    s_segment(const s_vector& a, const s_vector& b) : first(a), second(b) {}

    s_point First() const { return first; }
    s_point Second() const { return second; }
};

static_assert(std::is_nothrow_copy_constructible_v<s_segment>);

}  // namespace qb
