/*
 * Measures a conic from its defining points, its equation and its frame. For an ellipse or
 * hyperbola point1 is the centre, and the distances from it to point2 and point3 are the
 * semi-axes. Tracing and two of the projections work in the frame, where the curves are x^2 + y^2
 * = 1, x^2 - y^2 = 1 and y = x^2, and map back through FrameTransform. The ellipse projection
 * reads coef instead, so points and coefficients must describe the same conic.
 */
#include "engine/numeric/s_ellipse.h"

#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {

// The inverse square of a semi-axis, or the semi-axis itself when it is below 1e-8.
HBReal InverseSquareTerm(HBReal s) {
    if (HBReal::Abs(s) < HBReal(1e-8)) return s;
    return HBReal::Reciprocal(s * s);
}

s_vector FirstAxisDirection(const s_ellipse& conic) { return (conic.point2 - conic.point1).Unit(); }

}  // namespace

void s_ellipse::SemiAxes(HBReal& first, HBReal& second) const {
    first = Distance(point1, point2);
    second = Distance(point1, point3);
    // The negative sign marks a hyperbola for callers, and MinorSemiAxis passes it on.
    if (kind == ConicKind::Hyperbola) second = HBReal::Negate(second);
}

HBReal s_ellipse::InverseSquareSum() const {
    HBReal A;
    HBReal S;
    SemiAxes(A, S);
    HBReal term2 = InverseSquareTerm(S);
    // Squaring lost the sign of S, so it is put back here; a tiny S came back unsquared and still
    // has it. Semi-axes 2 and 1 give 1.25 for an ellipse and 1/4 - 1 = -0.75 for a hyperbola.
    if (!(HBReal::Abs(S) < HBReal(1e-8)) && !(S > HBReal(0.0))) term2 = HBReal::Negate(term2);
    return InverseSquareTerm(A) + term2;
}

HBReal s_ellipse::MajorSemiAxis() const {
    HBReal A;
    HBReal B;
    SemiAxes(A, B);
    if (kind == ConicKind::Hyperbola) return A;
    return B > A ? B : A;
}

HBReal s_ellipse::MinorSemiAxis() const {
    HBReal A;
    HBReal B;
    SemiAxes(A, B);
    if (kind == ConicKind::Hyperbola) return B;
    return B > A ? A : B;
}

void s_ellipse::Foci(s_vector& f1, s_vector& f2) const {
    const s_point C = point1;
    const HBReal A = Distance(C, point2);
    const HBReal B = Distance(C, point3);
    const s_vector u = FirstAxisDirection(*this);
    switch (kind) {
        case ConicKind::Parabola:
            f1 = point1;
            f2 = point2;
            return;
        case ConicKind::Hyperbola: {
            const HBReal c = HBReal::Sqrt(A * A + B * B);
            f1 = C - u * c;
            f2 = C + u * c;
            return;
        }
        case ConicKind::Ellipse: {
            // The foci lie on the longer axis, which is perpendicular to u when B is larger: A = 3
            // and B = 5 put them 4 from the centre along n. Equal semi-axes take the other branch
            // with c = 0.
            if (B > A) {
                const HBReal c = HBReal::Sqrt(B * B - A * A);
                const s_vector n = u.UnitNormal();
                f1 = C - n * c;
                f2 = C + n * c;
            } else {
                const HBReal c = HBReal::Sqrt(A * A - B * B);
                f1 = C - u * c;
                f2 = C + u * c;
            }
            return;
        }
        default:
            f1 = C;
            f2 = C;
            return;
    }
}

s_point s_ellipse::PointAtParameter(HBReal t, int& status) const {
    status = 0;
    return PointAtParameter(t);
}

s_point s_ellipse::PointAtParameter(HBReal t) const {
    s_point standard;
    switch (kind) {
        case ConicKind::Ellipse:
            standard = s_point(HBReal::Cos(t), HBReal::Sin(t));
            break;
        case ConicKind::Hyperbola:
            standard = s_point(HBReal(1.0) * HBReal::Reciprocal(HBReal::Cos(t)), HBReal::Tan(t));
            break;
        case ConicKind::Parabola:
            standard = s_point(t * HBReal(0.5), (t * t) * HBReal(0.25));
            break;
        default:
            break;
    }
    return transform::ApplyToPoint(FrameTransform(), standard);
}

s_point s_ellipse::ProjectOntoCurve(const s_point& p) const {
    switch (kind) {
        case ConicKind::Parabola: {
            const transform F = FrameTransform();
            const s_point q = transform::ApplyToPoint(F.Inverse(), p);
            // Keeps the frame's x and moves only along its y, so this is not the nearest point in
            // general: (2, 5) goes to (2, 4).
            return transform::ApplyToPoint(F, s_point(q.x, q.x * q.x));
        }
        case ConicKind::Hyperbola: {
            const transform F = FrameTransform();
            const s_point q = transform::ApplyToPoint(F.Inverse(), p);
            HBReal x = HBReal::Sqrt(HBReal(1.0) + q.y * q.y);
            // The root is never negative, so the side p lies on has to choose the branch.
            if (q.x < HBReal(0.0)) x = HBReal::Negate(x);
            return transform::ApplyToPoint(F, s_point(x, q.y));
        }
        case ConicKind::Ellipse: {
            const s_point C = point1;
            const s_vector v = (p - C).Unit();
            const auto& c = coef;
            const HBReal k =
                ((c[0] * v.x) * v.x + (c[1] * v.y) * v.y) + ((HBReal(2.0) * c[2]) * v.x) * v.y;
            if (IsNearlyZero(k)) return p;
            // The equation along C + s v is k s^2 + (its value at the centre): s^2 is the
            // squared radius in the direction v.
            const HBReal s2 =
                HBReal::Negate(c[5] + (c[3] * C.x + c[4] * C.y)) * HBReal::Reciprocal(k);
            // The gradient vanishes at the centre, which removes the term linear in s and leaves
            // c[3] C.x + c[4] C.y + c[5] as the value there. For x^2 + y^2 - 4x + 3 = 0 with
            // centre (2, 0) that is -1, and s2 is 1.
            if (s2 > HBReal(0.0)) return C + v * HBReal::Sqrt(s2);
            return p;
        }
        default:
            return p;
    }
}

s_line s_ellipse::DiameterThrough(const s_point& p) const {
    const s_line fallback;  // normal (1, 0), constant 0
    if (kind == ConicKind::Parabola) {
        const s_line axis = LineThroughPoints(point1, point2, fallback);
        // The diameters of a parabola run parallel to its axis, so the axis normal is reused for
        // the line through p.
        return s_line(axis.n, p);
    }
    return LineThroughPoints(p, point1, fallback);
}

s_region s_ellipse::BoundingRegion() const {
    if (kind != ConicKind::Ellipse) return s_region();
    const s_point C = point1;
    const HBReal A = Distance(C, point2);
    const HBReal B = Distance(C, point3);
    const s_vector u = FirstAxisDirection(*this);
    // The support of the ellipse C + A cos(t) u + B sin(t) u' in the x direction is
    // sqrt((A ux)^2 + (B u'x)^2) with u' = (-uy, ux), and likewise in y.
    const HBReal A2 = A * A;
    const HBReal B2 = B * B;
    // Squaring drops the sign of u', so u.x and u.y simply swap roles between the two lines. A =
    // 2, B = 1 and u = (0, 1) give half sizes 1 and 2.
    const HBReal halfWidth = HBReal::Sqrt(A2 * (u.x * u.x) + B2 * (u.y * u.y));
    const HBReal halfHeight = HBReal::Sqrt(A2 * (u.y * u.y) + B2 * (u.x * u.x));
    return s_region(C.x - halfWidth, C.y - halfHeight, C.x + halfWidth, C.y + halfHeight);
}

}  // namespace qb
