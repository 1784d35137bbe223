/*
 * Tests what a conic reports about itself: semi-axes, foci, points by parameter, projections,
 * diameters and bounding boxes. Hand-computed figures fix the conventions, such as the order of
 * the foci, the sign of a hyperbola's second semi-axis and the results for degenerate input.
 * Seeded tests then build random conics from points and check general properties against the
 * conic's own equation or against sampled points. Their generators have fixed seeds, so a failing
 * index can be run again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_conic_measurements {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

// The a and b arguments are the end points of the two semi-axes in absolute coordinates, not
// offsets from the centre: Central(1, 1, 4, 1, 1, 6, ...) has semi-axes 3 and 5.
s_ellipse Central(double cx, double cy, double ax, double ay, double bx, double by,
                  ConicKind kind) {
    return s_ellipse(s_point(cx, cy), s_point(ax, ay), s_point(bx, by), kind);
}

// The conic's equation at p, divided by the size of its coefficients.
double RelativeValue(const s_ellipse& conic, const s_point& p) {
    // Scaling a conic's equation leaves the curve as it is but scales its value at p. Dividing by
    // the largest coefficient lets one tolerance serve every conic; at least one coefficient must
    // be nonzero.
    double size = 0;
    for (const HBReal& c : conic.coef) size = std::max(size, std::fabs(c.GetValue()));
    return conic.QuadraticForm().Evaluate(p).GetValue() / size;
}

// --- Semi-axes and foci --------------------------------------------------------------------------

TEST(ConicMeasurements, EllipseWithTheLongerFirstAxis) {
    // The foci lie sqrt(25 - 9) = 4 from the centre, and the one on the negative side of the first
    // axis comes first.
    const s_ellipse e = Central(0, 0, 5, 0, 0, 3, ConicKind::Ellipse);
    s_vector f1;
    s_vector f2;
    e.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, -4, 0));
    EXPECT_TRUE(IsVectorNear(f2, 4, 0));
    EXPECT_TRUE(IsFiniteNear(e.InverseSquareSum(), 1.0 / 25 + 1.0 / 9));
    EXPECT_TRUE(IsFiniteNear(e.MajorSemiAxis(), 5));
    EXPECT_TRUE(IsFiniteNear(e.MinorSemiAxis(), 3));
    // Parameter 0 is the end of the first axis and pi/2 the end of the second.
    EXPECT_TRUE(IsVectorNear(e.PointAtParameter(HBReal(kPi / 2)), 0, 3, 1e-12));
    EXPECT_TRUE(IsVectorNear(e.PointAtParameter(HBReal(0)), 5, 0, 1e-12));
}

// The foci follow the longer axis, not the first one, and the major and minor values are sorted by
// length in the same way.
TEST(ConicMeasurements, EllipseWithTheLongerSecondAxisHasFociOnIt) {
    const s_ellipse e = Central(0, 0, 3, 0, 0, 5, ConicKind::Ellipse);
    s_vector f1;
    s_vector f2;
    e.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, 0, -4));
    EXPECT_TRUE(IsVectorNear(f2, 0, 4));
    EXPECT_TRUE(IsFiniteNear(e.MajorSemiAxis(), 5));
    EXPECT_TRUE(IsFiniteNear(e.MinorSemiAxis(), 3));
}

// The minus sign marks the axis the curve does not meet, so the major semi-axis stays 3 although 4
// is longer. The inverse squares are subtracted for the same reason, and the foci lie sqrt(9 + 16)
// = 5 from the centre.
TEST(ConicMeasurements, HyperbolaHasANegativeSecondSemiAxis) {
    const s_ellipse h = Central(0, 0, 3, 0, 0, 4, ConicKind::Hyperbola);
    HBReal first;
    HBReal second;
    h.SemiAxes(first, second);
    EXPECT_TRUE(IsFiniteNear(first, 3));
    EXPECT_TRUE(IsFiniteNear(second, -4));
    EXPECT_TRUE(IsFiniteNear(h.MajorSemiAxis(), 3));
    EXPECT_TRUE(IsFiniteNear(h.MinorSemiAxis(), -4));
    EXPECT_TRUE(IsFiniteNear(h.InverseSquareSum(), 1.0 / 9 - 1.0 / 16));
    s_vector f1;
    s_vector f2;
    h.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, -5, 0));
    EXPECT_TRUE(IsVectorNear(f2, 5, 0));
}

TEST(ConicMeasurements, ParabolaFociAreVertexAndFocus) {
    // Focus (0, 1) and vertex (0, 0) give x^2 = 4y. The point for parameter 2 is (4, 4), and
    // indeed 16 = 4 * 4.
    const s_ellipse p(s_point(0, 1), s_point(0, 0));  // focus, vertex
    s_vector f1;
    s_vector f2;
    p.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, 0, 0));
    EXPECT_TRUE(IsVectorNear(f2, 0, 1));
    // Starts at a value other than 0, so the check below passes only if the call really writes the
    // status.
    int status = 7;
    EXPECT_TRUE(IsVectorNear(p.PointAtParameter(HBReal(2), status), 4, 4, 1e-12));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVectorNear(p.PointAtParameter(HBReal(0)), 0, 0, 1e-12));
}

TEST(ConicMeasurements, DegenerateAndOtherKinds) {
    // Coincident points: both semi-axes 0, a tiny semi-axis enters InverseSquareSum as itself.
    const s_ellipse point = Central(1, 2, 1, 2, 1, 2, ConicKind::Ellipse);
    // With both semi-axes 0 the sum must be 0 rather than the result of a division by zero.
    EXPECT_TRUE(IsFiniteNear(point.InverseSquareSum(), 0));
    s_vector f1;
    s_vector f2;
    point.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, 1, 2));
    EXPECT_TRUE(IsVectorNear(f2, 1, 2));
    // A line pair: foci at its centre, points of the curve at the frame's origin.
    const s_ellipse pair(1, -1, 0, 0, 0, 0);
    ASSERT_EQ(pair.kind, ConicKind::LinePair);
    pair.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, 0, 0));
    EXPECT_TRUE(IsVectorNear(f2, 0, 0));
    // (3, 1) lies on neither line, since 9 - 1 = 8, yet it must come back exactly as given: the
    // tolerance is 0.
    EXPECT_TRUE(IsVectorNear(pair.ProjectOntoCurve(s_point(3, 1)), 3, 1, 0));
}

// --- Points of the curve -------------------------------------------------------------------------

TEST(PointAtParameter, HyperbolaBranchesAndPoles) {
    // On x^2 - y^2 = 1 the parameter t gives (1/cos t, tan t), so pi/4 gives (sqrt 2, 1), and
    // parameters around pi reach the left branch.
    const s_ellipse h = Central(0, 0, 1, 0, 0, 1, ConicKind::Hyperbola);
    EXPECT_TRUE(IsVectorNear(h.PointAtParameter(HBReal(0)), 1, 0, 1e-12));
    EXPECT_TRUE(IsVectorNear(h.PointAtParameter(HBReal(kPi)), -1, 0, 1e-12));
    const s_point near = h.PointAtParameter(HBReal(kPi / 4));
    EXPECT_TRUE(IsVectorNear(near, std::sqrt(2.0), 1, 1e-12));
    // At the pole the point is not finite.
    const s_point pole = h.PointAtParameter(HBReal(kPi / 2));
    // The cosine of the double nearest to pi/2 is about 6e-17, not 0, so a plain division would
    // give a huge but finite point. One coordinate that is not finite is enough here.
    EXPECT_FALSE(pole.x.IsFinite() && pole.y.IsFinite());
}

// Points for any parameter lie on the conic, for conics defined by points and by coefficients.
TEST(PointAtParameter, SeededPointsLieOnTheCurve) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1500; ++i) {
        // Cycles through the enum values 0, 1 and 2, 500 cases each. The test depends on these
        // being the kinds that the constructors below can build.
        const ConicKind kind = static_cast<ConicKind>(i % 3);
        const s_point C(10 * unit(random) - 5, 10 * unit(random) - 5);
        const double angle = 2 * kPi * unit(random);
        const s_vector u(std::cos(angle), std::sin(angle));
        const s_point A = C + u * HBReal(0.2 + 3 * unit(random));
        // B is set off at a right angle to A as seen from C, so the two are proper axis ends. The
        // lengths start at 0.2 to keep the conics away from degenerate ones.
        const s_point B = C + u.UnitNormal() * HBReal(0.2 + 3 * unit(random));
        // For a parabola A is the focus and C the vertex, and B goes unused.
        const s_ellipse byPoints =
            kind == ConicKind::Parabola ? s_ellipse(A, C) : s_ellipse(C, A, B, kind);
        // Rebuilt from the equation alone, so the kind and the axes have to be recovered from the
        // coefficients. These axes need not match the original ones, which is why the points are
        // checked against the equation and not against each other.
        const s_ellipse byCoefficients(byPoints.QuadraticForm());
        // Central conics stay within 0.7 of 0 or of pi, well clear of the hyperbola's poles at
        // pi/2 and 3 pi/2. Adding pi for odd i covers the second branch.
        const double t = kind == ConicKind::Parabola
                             ? 6 * unit(random) - 3
                             : 1.4 * unit(random) - 0.7 + (i % 2 == 0 ? 0 : kPi);
        for (const s_ellipse& conic : {byPoints, byCoefficients}) {
            ASSERT_EQ(conic.kind, kind);
            const s_point p = conic.PointAtParameter(HBReal(t));
            EXPECT_NEAR(RelativeValue(conic, p), 0, 1e-10) << "i " << i;
            // Projecting a point of the curve keeps it.
            const s_point q = conic.ProjectOntoCurve(p);
            EXPECT_NEAR(Distance(p, q).GetValue(), 0, 1e-8) << "i " << i;
        }
    }
}

// --- Projection ----------------------------------------------------------------------------------

TEST(ProjectOntoCurve, ByKind) {
    const s_ellipse circle = CircleAsConic(s_circle(0, 0, 1));
    // Points move along the ray from the centre: (-3, 4) has length 5 and lands on (-0.6, 0.8).
    // The centre itself has no such ray and goes to the end of the first axis.
    EXPECT_TRUE(IsVectorNear(circle.ProjectOntoCurve(s_point(10, 0)), 1, 0, 1e-12));
    EXPECT_TRUE(IsVectorNear(circle.ProjectOntoCurve(s_point(0, 0)), 1, 0, 1e-12));
    EXPECT_TRUE(IsVectorNear(circle.ProjectOntoCurve(s_point(-3, 4)), -0.6, 0.8, 1e-12));

    const s_ellipse h = Central(0, 0, 1, 0, 0, 1, ConicKind::Hyperbola);
    // A hyperbola keeps the coordinate along its second axis and moves the point parallel to the
    // first: y = 0.5 gives x = -sqrt(1 + 0.25). The sign of x is that of the given point, so the
    // point stays on its side.
    EXPECT_TRUE(IsVectorNear(h.ProjectOntoCurve(s_point(-2, 0.5)), -std::sqrt(1.25), 0.5, 1e-12));
    EXPECT_TRUE(IsVectorNear(h.ProjectOntoCurve(s_point(0.5, -1)), std::sqrt(2.0), -1, 1e-12));

    // y = x^2 (vertex at the origin, focus at (0, 1/4)): straight up or down.
    const s_ellipse p(s_point(0, 0.25), s_point(0, 0));
    EXPECT_TRUE(IsVectorNear(p.ProjectOntoCurve(s_point(2, 0)), 2, 4, 1e-12));
    EXPECT_TRUE(IsVectorNear(p.ProjectOntoCurve(s_point(-1, 7)), -1, 1, 1e-12));
}

// Random points project onto the curve.
TEST(ProjectOntoCurve, SeededResultsLieOnTheCurve) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1500; ++i) {
        const ConicKind kind = static_cast<ConicKind>(i % 3);
        const s_point C(4 * unit(random) - 2, 4 * unit(random) - 2);
        const double angle = 2 * kPi * unit(random);
        const s_vector u(std::cos(angle), std::sin(angle));
        const s_point A = C + u * HBReal(0.3 + 2 * unit(random));
        const s_point B = C + u.UnitNormal() * HBReal(0.3 + 2 * unit(random));
        const s_ellipse conic =
            kind == ConicKind::Parabola ? s_ellipse(A, C) : s_ellipse(C, A, B, kind);
        const s_point p(10 * unit(random) - 5, 10 * unit(random) - 5);
        // So close to the centre the direction of the ray is poorly determined. The skip comes
        // after all the draws of this round, so it does not shift the random numbers of later
        // cases.
        if (kind == ConicKind::Ellipse && Distance(p, C).GetValue() < 1e-3) continue;
        EXPECT_NEAR(RelativeValue(conic, conic.ProjectOntoCurve(p)), 0, 1e-10) << "i " << i;
    }
}

// --- Diameters -----------------------------------------------------------------------------------

TEST(DiameterThrough, CentreLineOrParallelToTheAxis) {
    const s_ellipse circle = CircleAsConic(s_circle(0, 0, 2));
    const s_line d = circle.DiameterThrough(s_point(2, 3));
    EXPECT_NEAR(SignedDistance(s_point(2, 3), d).GetValue(), 0, 1e-12);
    EXPECT_NEAR(SignedDistance(s_point(0, 0), d).GetValue(), 0, 1e-12);
    EXPECT_NEAR(d.n.Length().GetValue(), 1, 1e-12);

    // Parabola with its axis along y: the vertical line through the point.
    const s_ellipse p(s_point(1, 2), s_point(1, 0));
    const s_line axisParallel = p.DiameterThrough(s_point(4, 7));
    // The normal may point either way, hence the absolute value. The point (4, -100), 107 below
    // the given one, makes even a slight tilt of the line show.
    EXPECT_NEAR(std::fabs(axisParallel.n.x.GetValue()), 1, 1e-12);
    EXPECT_NEAR(SignedDistance(s_point(4, -100), axisParallel).GetValue(), 0, 1e-12);

    // The point at the centre: the fallback normal (1, 0).
    const s_line fallback = circle.DiameterThrough(s_point(0, 0));
    // The centre fixes no direction for a diameter, so the normal must be exactly (1, 0), with
    // tolerance 0.
    EXPECT_TRUE(IsVectorNear(fallback.n, 1, 0, 0));
}

// --- Bounding boxes ------------------------------------------------------------------------------

::testing::AssertionResult HasBounds(const s_region& r, double left, double bottom, double right,
                                     double top, double tolerance = 1e-12) {
    // An empty region is reported first, because its sides would mean nothing. After that the
    // first side that differs supplies the message.
    if (r.hasValue != 1) return ::testing::AssertionFailure() << "empty";
    for (const auto& [actual, expected] : {std::pair{r.left, left}, std::pair{r.bottom, bottom},
                                           std::pair{r.right, right}, std::pair{r.top, top}}) {
        const auto result = IsFiniteNear(actual, expected, tolerance);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

TEST(BoundingRegion, TightBoxOfEllipsesWhicheverAxisIsLonger) {
    // A default-constructed conic has the box of the unit circle.
    EXPECT_TRUE(HasBounds(s_ellipse().BoundingRegion(), -1, -1, 1, 1));
    EXPECT_TRUE(HasBounds(CircleAsConic(s_circle(3, -2, 2)).BoundingRegion(), 1, -4, 5, 0));
    // First axis 2 at the angle 7 pi/4, second axis 1: half-extents sqrt(4/2 + 1/2).
    const double r2 = std::sqrt(2.0);
    const s_ellipse oblique = Central(0, 0, r2, -r2, r2 / 2, r2 / 2, ConicKind::Ellipse);
    const double h = std::sqrt(2.5);
    EXPECT_TRUE(HasBounds(oblique.BoundingRegion(), -h, -h, h, h));
    // The longer axis second: the box of the ellipse, not its centre.
    EXPECT_TRUE(
        HasBounds(Central(1, 1, 4, 1, 1, 6, ConicKind::Ellipse).BoundingRegion(), -2, -4, 4, 6));
}

TEST(BoundingRegion, UnboundedKindsHaveNone) {
    // A hyperbola, a parabola and a line pair run to infinity, so the region must be marked empty
    // instead of carrying huge sides.
    EXPECT_EQ(Central(0, 0, 3, 0, 0, 4, ConicKind::Hyperbola).BoundingRegion().hasValue, 0);
    EXPECT_EQ(s_ellipse(s_point(0, 1), s_point(0, 0)).BoundingRegion().hasValue, 0);
    EXPECT_EQ(s_ellipse(1, -1, 0, 0, 0, 0).BoundingRegion().hasValue, 0);
}

// The box holds every point of the ellipse and each side is reached.
TEST(BoundingRegion, SeededBoxesAreTight) {
    std::mt19937_64 random(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 300; ++i) {
        const s_point C(10 * unit(random) - 5, 10 * unit(random) - 5);
        const double angle = 2 * kPi * unit(random);
        const s_vector u(std::cos(angle), std::sin(angle));
        const s_ellipse e(C, C + u * HBReal(0.1 + 4 * unit(random)),
                          C + u.UnitNormal() * HBReal(0.1 + 4 * unit(random)), ConicKind::Ellipse);
        const s_region box = e.BoundingRegion();
        ASSERT_EQ(box.hasValue, 1);
        // Starting beyond any coordinate that can occur lets the first sample replace all four
        // values.
        double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
        for (int k = 0; k < 2000; ++k) {
            const s_point p = e.PointAtParameter(HBReal(2 * kPi * k / 2000));
            left = std::min(left, p.x.GetValue());
            right = std::max(right, p.x.GetValue());
            bottom = std::min(bottom, p.y.GetValue());
            top = std::max(top, p.y.GetValue());
        }
        // Sampling every 0.18 degrees reaches each extreme to within about 5e-6 relative.
        const double slack = 1e-5 * 5;
        // Each side is checked both ways: it may cut off no sample by more than rounding, and it
        // may stand out past the outermost sample by less than 5e-5. The semi-axes are at most
        // 4.1, so the gaps between samples stay well below that slack.
        EXPECT_TRUE(box.left.GetValue() <= left + 1e-12 && box.left.GetValue() > left - slack);
        EXPECT_TRUE(box.right.GetValue() >= right - 1e-12 && box.right.GetValue() < right + slack);
        EXPECT_TRUE(box.bottom.GetValue() <= bottom + 1e-12 &&
                    box.bottom.GetValue() > bottom - slack);
        EXPECT_TRUE(box.top.GetValue() >= top - 1e-12 && box.top.GetValue() < top + slack);
    }
}

}  // namespace test_conic_measurements
}  // namespace qb
