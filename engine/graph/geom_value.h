#pragma once

// The numeric value of the basic vertices (points, lines, segments, vectors, circles): a
// kind and four numbers. Each basic vertex keeps three of them: the current value, the
// value before the last transform or copy, and the value saved at the last commit.
//
// What the numbers hold, by kind (the graph's type codes):
//   6 point    r0, r1 = x, y; r2 = 0 (the radius the circle steps read); r3 = the point's
//              parameter along the curve it lies on
//   14 vector  r0, r1 = x, y; r2 = 0
//   7 line     r0, r1 = the normal; r2 = the constant c of n.p + c = 0
//   5 circle   r0, r1 = the centre; r2 = the radius

#include <cstdint>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class transform;

enum GeomValueKind : int32_t {
    kGeomCircle = 5,
    kGeomPoint = 6,
    kGeomLine = 7,
    kGeomVector = 14,
};

struct geom_value {
    int32_t kind = 0;
    HBReal r0;
    HBReal r1;
    HBReal r2;
    HBReal r3;

    // Copy the numbers and set the kind, r2 becomes 0; r3 is left as it is (a point's curve
    // parameter is written after its position).
    void set_from_point(const s_point& p);
    // r2 becomes 0.
    void set_from_vector(const s_vector& v);
    void set_from_line(const s_line& line);
    void set_from_circle(const s_circle& circle);

    // Whatever the kind: (r0, r1), line (r0, r1) c = r2, circle about (r0, r1) of radius r2.
    s_point to_point() const { return s_point(r0, r1); }
    s_vector to_vector() const { return s_vector(r0, r1); }
    s_line to_line() const { return s_line(r0, r1, r2); }
    s_circle to_circle() const { return s_circle(r0, r1, r2); }

    // Same kind, then (circles and lines) r2, then r0 and r1, each difference passing the
    // engine's zero test (IsNearlyZero). Kinds other than the four never compare equal; a
    // non-finite number never equals anything (its difference is not finite).
    bool equals(const geom_value& other) const;

    // The value mapped through t: a point maps, a vector through the linear part, a line
    // through the line mapping, a circle's centre maps and its radius scales by t's scale.
    // Other kinds stay as they are.
    void transform_by(const transform& t);
};

}  // namespace qb
