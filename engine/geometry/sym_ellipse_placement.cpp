// The points form of a symbolic conic read as a placement: the canonical conic of the
// kind (x^2 + y^2 = 1, x^2 - y^2 = 1, y = x^2) scaled to the conic's semi-axes (or
// focal distance), turned onto the direction from basePoint to axisPoint and moved to
// basePoint. The coefficients of a conic built from points, its points at a
// parameter and its axes all come from this placement.

#include <utility>

#include "engine/expr/canonical_comparison.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

// For a parabola basePoint_ is the vertex, so this same length is the focal distance rather than a
// semi-axis.
SymScalar SymEllipse::FirstSemiAxis() const { return (axisPoint_ - basePoint_).Length(); }

SymScalar SymEllipse::SecondSemiAxis() const {
    // The cached value picks the branch when the expression is built, so the root is taken of a
    // quantity that is not negative at that moment: a stored -9, as a hyperbola has, gives 3.
    return secondAxisSquare_.Value() >= HBReal(0) ? Sqrt(secondAxisSquare_)
                                                  : Sqrt(-secondAxisSquare_);
}

void SymEllipse::CanonicalTransform(SymTransform& out) const {
    const SymScalar a = FirstSemiAxis();
    SymVector u = axisPoint_ - basePoint_;
    u.MutableRepresentation().Normalize();
    // With a = 1/2 the factor is 2, and y = x^2 becomes y = x^2 / 2, whose focal distance is 1/2.
    if (kind_ == kSymConicParabola) {
        // The canonical y = x^2 has focal distance 1/4.
        SymTransform S = SymTransform::UniformScaling(a * SymScalar(4));
        // Equal abscissas alone are not enough to skip the turn: an axis point below the base
        // point opens the parabola downwards, which still needs a half turn.
        const bool straightUp =
            axisPoint_.X().CompareTo(basePoint_.X(), CanonicalComparison()) == 0 &&
            axisPoint_.Y().Value() > basePoint_.Y().Value();
        if (!straightUp)
            S = Compose(
                SymTransform::RotationBetween(u, SymVector(SymScalar(0), SymScalar(1), false)), S);
        out = Compose(SymTransform::Translation(basePoint_), S);
        return;
    }
    const SymTransform S = SymTransform::AxisScaling(a, SecondSemiAxis());
    const SymTransform R =
        SymTransform::RotationBetween(u, SymVector(SymScalar(1), SymScalar(0), false));
    // The right operand of Compose acts first. The unequal scaling must come before the turn,
    // while the conic's axes still lie along x and y; afterwards it would distort the shape.
    out = Compose(SymTransform::Translation(basePoint_), Compose(R, S));
}

void SymEllipse::BuildQuadraticForm(SymQuadraticForm& form) const {
    switch (kind_) {
        case kSymConicEllipse:
            form = SymQuadraticForm(Solver(), 1, 1, 0, 0, 0, -1);
            break;
        case kSymConicHyperbola:
            form = SymQuadraticForm(Solver(), 1, -1, 0, 0, 0, -1);
            break;
        case kSymConicParabola:
            // Linear coefficients count twice in the equation, so F = -1/2 stands for x^2 - y = 0.
            form = SymQuadraticForm(Solver(), 1, 0, 0, 0, -(SymScalar(1) / SymScalar(2)), 0);
            break;
        default:
            form = SymQuadraticForm(Solver(), a_, b_, h_, g_, f_, c_);
            break;
    }
    SymTransform placement;
    CanonicalTransform(placement);
    form.Transform(placement);
}

void SymEllipse::UpdateCoefficients() {
    SymQuadraticForm form(Solver());
    BuildQuadraticForm(form);
    SetCoefficients(form.CoefficientA(), form.CoefficientB(), form.CoefficientH(),
                    form.CoefficientG(), form.CoefficientF(), form.CoefficientC());
}

void SymEllipse::PointAtParameter(const SymScalar& t, SymScalar* x, SymScalar* y) const {
    SymScalar u(0), v(0);
    switch (kind_) {
        case kSymConicEllipse:
            u = Cos(t, false), v = Sin(t, false);
            break;
        case kSymConicHyperbola:
            // These are sec t and tan t, so u^2 - v^2 = 1 holds; where cos t is 0 both have a zero
            // denominator.
            u = SymScalar(1) / Cos(t, false), v = Sin(t, false) / Cos(t, false);
            break;
        case kSymConicParabola:
            // Here v = u^2, and the scaling by 4a turns the pair into (2at, at^2): t = 1 lands at
            // (2a, a) before the turn and the move.
            u = t / SymScalar(2), v = (t * t) / SymScalar(4);
            break;
        default:
            break;
    }
    SymTransform placement;
    CanonicalTransform(placement);
    const SymPoint p = SymTransform::ApplyToPoint(placement, SymPoint(std::move(u), std::move(v)));
    *x = p.X();
    *y = p.Y();
}

// The sign under the root for b follows the kind, not the cached value as in SecondSemiAxis. The
// direction (c, s) is divided by *a after it is written, so the outputs must be distinct objects.
void SymEllipse::AxesAndDirection(SymScalar* a, SymScalar* b, SymScalar* c, SymScalar* s) const {
    *a = FirstSemiAxis();
    *b = kind_ == kSymConicHyperbola ? Sqrt(-secondAxisSquare_) : Sqrt(secondAxisSquare_);
    const SymVector d = axisPoint_ - basePoint_;
    *c = d.X() / *a;
    *s = d.Y() / *a;
}

// Lies one second semi-axis from basePoint_, perpendicular to the first axis; ToNumeric passes it
// as the third defining point.
SymPoint SymEllipse::SecondAxisPoint() const {
    const SymVector n = (axisPoint_ - basePoint_).UnitNormal();
    return SymPoint(basePoint_ + SecondSemiAxis() * n);
}

}  // namespace qb
