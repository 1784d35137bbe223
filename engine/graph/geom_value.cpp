/*
 * Stores a point, vector, line or circle as a kind tag and three numbers, so that one object can
 * hold any of them in turn. The setters write the tag and all three numbers together; equals and
 * transform_by then use the tag to decide what the numbers mean.
 */
#include "engine/graph/geom_value.h"

#include "engine/numeric/transform.h"

namespace qb {

void geom_value::set_from_point(const s_point& p) {
    kind = kGeomPoint;
    r0 = p.x;
    r1 = p.y;
    // The circle steps read a point as a circle of radius r2: a line's constant left here
    // by an object that held a line before would count as a radius.
    r2 = HBReal(0.0);
}

void geom_value::set_from_vector(const s_vector& v) {
    kind = kGeomVector;
    r0 = v.x;
    r1 = v.y;
    r2 = HBReal(0.0);
}

void geom_value::set_from_line(const s_line& line) {
    kind = kGeomLine;
    r0 = line.n.x;
    r1 = line.n.y;
    r2 = line.c;
}

void geom_value::set_from_circle(const s_circle& circle) {
    kind = kGeomCircle;
    r0 = circle.center.x;
    r1 = circle.center.y;
    r2 = circle.radius;
}

bool geom_value::equals(const geom_value& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case kGeomCircle:
        case kGeomLine:
            // Lines are compared as stored: (1, 0, -2) and (-1, 0, 2) describe the same line but
            // are not equal here.
            if (!IsNearlyZero(r2 - other.r2)) return false;
            [[fallthrough]];
        case kGeomPoint:
        case kGeomVector:
            return IsNearlyZero(r0 - other.r0) && IsNearlyZero(r1 - other.r1);
        default:
            // A value of unknown kind equals nothing, itself included.
            return false;
    }
}

// The kind never changes, and a value of unknown kind is left alone. Points and vectors keep their
// r2, which their setters made zero.
void geom_value::transform_by(const transform& t) {
    switch (kind) {
        case kGeomPoint: {
            const s_point p = transform::ApplyToPoint(t, to_point());
            r0 = p.x;
            r1 = p.y;
            break;
        }
        case kGeomVector: {
            const s_vector v = transform::ApplyToVector(t, to_vector());
            r0 = v.x;
            r1 = v.y;
            break;
        }
        case kGeomLine:
            set_from_line(transform::ApplyToLine(t, to_line()));
            break;
        case kGeomCircle:
            set_from_circle(TransformCircle(t, to_circle()));
            break;
        default:
            break;
    }
}

}  // namespace qb
