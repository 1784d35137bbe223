#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <tuple>

#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_central_conic_constructions {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

// The conic's equation at p, divided by the largest coefficient.
double RelativeValue(const s_ellipse& conic, const s_point& p) {
    double size = 0;
    for (const HBReal& c : conic.coef) size = std::max(size, std::fabs(c.GetValue()));
    return conic.QuadraticForm().Evaluate(p).GetValue() / size;
}

::testing::AssertionResult HasPoints(const s_ellipse& e, ConicKind kind, double x1, double y1,
                                     double x2, double y2, double x3, double y3,
                                     double tolerance = 1e-12) {
    if (e.kind != kind) return ::testing::AssertionFailure() << "kind " << static_cast<int>(e.kind);
    const struct {
        const s_point& actual;
        double x, y;
    } points[] = {{e.point1, x1, y1}, {e.point2, x2, y2}, {e.point3, x3, y3}};
    for (const auto& p : points) {
        const auto result = IsVectorNear(p.actual, p.x, p.y, tolerance);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

s_line Through(const s_point& a, const s_point& b) { return LineThroughPoints(a, b, s_line()); }

// --- Foci ----------------------------------------------------------------------------------------

TEST(CentralConicFromFoci, AxisAndPointGiveTheSameConics) {
    const s_point F1(-3, 0);
    const s_point F2(3, 0);
    EXPECT_TRUE(HasPoints(CentralConicFromFociAndAxis(F1, F2, HBReal(4), ConicKind::Ellipse),
                          ConicKind::Ellipse, 0, 0, 5, 0, 0, 4));
    EXPECT_TRUE(HasPoints(CentralConicFromFociAndPoint(F1, F2, s_point(5, 0), ConicKind::Ellipse),
                          ConicKind::Ellipse, 0, 0, 5, 0, 0, 4));
    const s_point G1(-5, 0);
    const s_point G2(5, 0);
    EXPECT_TRUE(HasPoints(CentralConicFromFociAndAxis(G1, G2, HBReal(4), ConicKind::Hyperbola),
                          ConicKind::Hyperbola, 0, 0, 3, 0, 0, 4));
    EXPECT_TRUE(HasPoints(CentralConicFromFociAndPoint(G1, G2, s_point(3, 0), ConicKind::Hyperbola),
                          ConicKind::Hyperbola, 0, 0, 3, 0, 0, 4));
    // The first axis runs from F1 towards F2.
    EXPECT_TRUE(HasPoints(CentralConicFromFociAndAxis(F2, F1, HBReal(4), ConicKind::Ellipse),
                          ConicKind::Ellipse, 0, 0, -5, 0, 0, -4));
}

TEST(CentralConicFromFoci, DegenerateData) {
    // Coincident foci: the circle of radius |b|.
    const s_ellipse circle =
        CentralConicFromFociAndAxis(s_point(1, 1), s_point(1, 1), HBReal(2), ConicKind::Ellipse);
    EXPECT_TRUE(HasPoints(circle, ConicKind::Ellipse, 1, 1, 3, 1, 1, 3));
    // A hyperbola whose second semi-axis exceeds half the focal distance: no first semi-axis.
    const s_ellipse none =
        CentralConicFromFociAndAxis(s_point(-1, 0), s_point(1, 0), HBReal(2), ConicKind::Hyperbola);
    EXPECT_TRUE(none.point2.x.IsIndeterminate());
    // P on the focal line: the degenerate conics with b = 0.
    const s_ellipse segment = CentralConicFromFociAndPoint(s_point(-3, 0), s_point(3, 0),
                                                           s_point(1, 0), ConicKind::Ellipse);
    EXPECT_TRUE(IsVectorNear(segment.point2, 3, 0));
    EXPECT_TRUE(IsVectorNear(segment.point3, 0, 0));
}

// Far from the origin a point on the focal segment gives a^2 - c^2 slightly below 0 by rounding;
// the result is the degenerate ellipse with b = 0, not an indeterminate one.
TEST(CentralConicFromFoci, PointOnTheFocalSegmentFarAwayGivesZeroSecondAxis) {
    const s_point F1(12345.678, -9876.54321);
    const s_point F2(15678.9012, -5432.1098);
    for (int k = 1; k < 200; ++k) {
        const s_point P = F1 + (F2 - F1) * HBReal(k / 200.0);
        for (const ConicKind kind : {ConicKind::Ellipse, ConicKind::Hyperbola}) {
            const s_point Q =
                kind == ConicKind::Ellipse ? P : s_point(F2 + (F2 - F1) * HBReal(k / 50.0));
            const s_ellipse e = CentralConicFromFociAndPoint(F1, F2, Q, kind);
            ASSERT_TRUE(e.point3.x.IsFinite() && e.point3.y.IsFinite()) << k;
            EXPECT_NEAR(Distance(e.point1, e.point3).GetValue(), 0, 1e-3) << k;
        }
    }
}

// The given point lies on the result and the foci of the result are the given ones; the sum
// (ellipse) or the difference (hyperbola) of the focal distances is twice the first semi-axis
// for every point of the curve.
TEST(CentralConicFromFoci, SeededFocalDistances) {
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const ConicKind kind = i % 2 == 0 ? ConicKind::Ellipse : ConicKind::Hyperbola;
        const s_point F1(10 * unit(random) - 5, 10 * unit(random) - 5);
        const s_point F2(10 * unit(random) - 5, 10 * unit(random) - 5);
        const s_point P(10 * unit(random) - 5, 10 * unit(random) - 5);
        if (Distance(F1, F2).GetValue() < 0.1) continue;
        const double d1 = Distance(F1, P).GetValue();
        const double d2 = Distance(F2, P).GetValue();
        // Near the perpendicular bisector a hyperbola degenerates into the bisector itself.
        if (kind == ConicKind::Hyperbola && std::fabs(d1 - d2) < 0.05) continue;
        SCOPED_TRACE(::testing::Message() << "i " << i);
        const s_ellipse e = CentralConicFromFociAndPoint(F1, F2, P, kind);
        ASSERT_EQ(e.kind, kind);
        EXPECT_NEAR(RelativeValue(e, P), 0, 1e-9);
        s_vector f1;
        s_vector f2;
        e.Foci(f1, f2);
        EXPECT_NEAR(Distance(f1, F1).GetValue(), 0, 1e-8);
        EXPECT_NEAR(Distance(f2, F2).GetValue(), 0, 1e-8);
        const double a = Distance(e.point1, e.point2).GetValue();
        for (int k = 0; k < 8; ++k) {
            const double t = kind == ConicKind::Ellipse
                                 ? 2 * kPi * unit(random)
                                 : 2.4 * unit(random) - 1.2 + (k % 2 == 0 ? 0 : kPi);
            const s_point Q = e.PointAtParameter(HBReal(t));
            const double q1 = Distance(F1, Q).GetValue();
            const double q2 = Distance(F2, Q).GetValue();
            if (kind == ConicKind::Ellipse) {
                EXPECT_NEAR(q1 + q2, 2 * a, 1e-9 * (1 + a));
            } else {
                EXPECT_NEAR(std::fabs(q1 - q2), 2 * a, 1e-9 * (1 + q1 + q2));
            }
        }
    }
}

// --- Pencils through four points -----------------------------------------------------------------

TEST(ConicThroughFivePoints, UnitCircleCoefficients) {
    const double h = 1 / std::sqrt(2.0);
    const s_ellipse e = ConicThroughFivePoints(s_point(1, 0), s_point(0, 1), s_point(-1, 0),
                                               s_point(0, -1), s_point(h, h));
    const double expected[6] = {-1, -1, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(e.coef[i], expected[i], 1e-12)) << i;
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_NEAR(Distance(e.point1, s_point(0, 0)).GetValue(), 0, 1e-12);
}

// P on a side of the second pair: the only member through P is that line pair.
TEST(ConicThroughLinePairsAndPoint, PointOnASideOfTheSecondPair) {
    const s_point A(0, 0);
    const s_point B(4, 0);
    const s_point C(4, 3);
    const s_point D(0, 3);
    const s_line l1 = Through(A, B);
    const s_line l2 = Through(B, C);
    const s_line l3 = Through(C, D);
    const s_line l4 = Through(D, A);
    const s_point onL2(4, 1);
    const s_ellipse e = ConicThroughLinePairsAndPoint(l1, l2, l3, l4, onL2);
    EXPECT_NEAR(RelativeValue(e, onL2), 0, 1e-12);
    for (const s_point& p : {A, B, C, D, s_point(4, 17), s_point(0, -5)})
        EXPECT_NEAR(RelativeValue(e, p), 0, 1e-12);
    EXPECT_EQ(e.kind, ConicKind::Unclassified);  // parallel lines x = 0 and x = 4

    // P on both pairs (a corner): every member passes; the first pair is taken.
    const s_ellipse corner = ConicThroughLinePairsAndPoint(l1, l2, l3, l4, B);
    for (const s_point& p : {A, B, C, D, s_point(17, 0), s_point(-5, 3)})
        EXPECT_NEAR(RelativeValue(corner, p), 0, 1e-12);

    // A general point: the member through it.
    const s_point P(5, 1.5);
    const s_ellipse general = ConicThroughLinePairsAndPoint(l1, l2, l3, l4, P);
    for (const s_point& p : {A, B, C, D, P}) EXPECT_NEAR(RelativeValue(general, p), 0, 1e-12);
}

// The conic through five random points passes through all of them.
TEST(ConicThroughFivePoints, SeededPointsSatisfyTheEquation) {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        s_point p[5];
        for (s_point& q : p) q = s_point(10 * unit(random) - 5, 10 * unit(random) - 5);
        const s_ellipse e = ConicThroughFivePoints(p[0], p[1], p[2], p[3], p[4]);
        for (const s_point& q : p) EXPECT_NEAR(RelativeValue(e, q), 0, 1e-9) << "i " << i;
    }
}

TEST(ConicThroughFourPointsNearReference, AMemberOfThePencilIsItsOwnNearest) {
    // Four points of the ellipse x^2/4 + y^2 = 1 and the ellipse itself as the reference.
    const s_ellipse reference(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    const s_point A = reference.PointAtParameter(HBReal(0.3));
    const s_point B = reference.PointAtParameter(HBReal(1.9));
    const s_point C = reference.PointAtParameter(HBReal(3.5));
    const s_point D = reference.PointAtParameter(HBReal(5.0));
    const s_ellipse e = ConicThroughFourPointsNearReference(A, B, C, D, reference.QuadraticForm());
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    for (double t = 0; t < 6.28; t += 0.5)
        EXPECT_NEAR(RelativeValue(e, reference.PointAtParameter(HBReal(t))), 0, 1e-9);
    EXPECT_NEAR(e.MajorSemiAxis().GetValue(), 2, 1e-9);
    EXPECT_NEAR(e.MinorSemiAxis().GetValue(), 1, 1e-9);
}

// --- Centre and points ---------------------------------------------------------------------------

TEST(CentralConicThroughPoints, FivePointsOrAFitToTheReference) {
    const double h = 1 / std::sqrt(2.0);
    const s_ellipse reference = CircleAsConic(s_circle(0, 0, 1));
    const s_ellipse circle = CentralConicThroughPointsCase(s_point(0, 0), s_point(1, 0),
                                                           s_point(0, 1), s_point(h, h), reference);
    EXPECT_EQ(circle.kind, ConicKind::Ellipse);
    EXPECT_NEAR(circle.MajorSemiAxis().GetValue(), 1, 1e-12);
    EXPECT_NEAR(circle.MinorSemiAxis().GetValue(), 1, 1e-12);

    // P2 is P1's mirror image: the three points and P3's mirror image fitted to the reference.
    const s_ellipse fitted = CentralConicThroughPointsCase(
        s_point(0, 0), s_point(1, 0), s_point(-1, 0), s_point(h, h), reference);
    EXPECT_EQ(fitted.kind, ConicKind::Ellipse);
    EXPECT_NEAR(RelativeValue(fitted, s_point(0, 1)), 0, 1e-9);
    // Each of the other pairs.
    for (const auto& [a, b, c] : {std::tuple{s_point(1, 0), s_point(h, h), s_point(-1, 0)},
                                  std::tuple{s_point(h, h), s_point(1, 0), s_point(-1, 0)}}) {
        const s_ellipse e = CentralConicThroughPointsCase(s_point(0, 0), a, b, c, reference);
        EXPECT_NEAR(RelativeValue(e, s_point(0, 1)), 0, 1e-9);
        EXPECT_NEAR(RelativeValue(e, s_point(-h, -h)), 0, 1e-9);
    }
}

// Three points of a random central conic with a random centre give back that conic.
TEST(CentralConicThroughPoints, SeededCentralConicsAreRecovered) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const s_ellipse reference;
    for (int i = 0; i < 2000; ++i) {
        const ConicKind kind = i % 2 == 0 ? ConicKind::Ellipse : ConicKind::Hyperbola;
        const s_point C(6 * unit(random) - 3, 6 * unit(random) - 3);
        const double angle = 2 * kPi * unit(random);
        const s_vector u(std::cos(angle), std::sin(angle));
        const s_ellipse conic(C, C + u * HBReal(0.5 + 2 * unit(random)),
                              C + u.UnitNormal() * HBReal(0.5 + 2 * unit(random)), kind);
        // Parameters spread so that no two points are mirror images or nearly equal.
        const double t1 = 0.1 + 0.4 * unit(random);
        const double t2 = 0.8 + 0.4 * unit(random) + (kind == ConicKind::Hyperbola ? kPi : 0);
        const double t3 = -0.3 - 0.5 * unit(random);
        const s_point P1 = conic.PointAtParameter(HBReal(t1));
        const s_point P2 = conic.PointAtParameter(HBReal(t2));
        const s_point P3 = conic.PointAtParameter(HBReal(t3));
        const s_ellipse e = CentralConicThroughPointsCase(C, P1, P2, P3, reference);
        SCOPED_TRACE(::testing::Message() << "i " << i);
        ASSERT_EQ(e.kind, kind);
        EXPECT_NEAR(Distance(e.point1, C).GetValue(), 0, 1e-8);
        for (const s_point& p : {P1, P2, P3, s_point(C * HBReal(2) - P1)})
            EXPECT_NEAR(RelativeValue(e, p), 0, 1e-9);
        EXPECT_NEAR(e.MajorSemiAxis().GetValue(), conic.MajorSemiAxis().GetValue(), 1e-8);
    }
}

TEST(CentralConicThroughTwoPoints, MirrorImagesTakeTheReferenceFoci) {
    // The reference: foci (+-4, 0), semi-axes 5 and 3.
    const s_ellipse reference(s_point(0, 0), s_point(5, 0), s_point(0, 3), ConicKind::Ellipse);
    const s_ellipse moved = CentralConicThroughTwoPointsCase(s_point(10, 10), s_point(15, 10),
                                                             s_point(5, 10), reference);
    EXPECT_TRUE(HasPoints(moved, ConicKind::Ellipse, 10, 10, 15, 10, 10, 13));
    s_vector f1;
    s_vector f2;
    moved.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, 6, 10));
    EXPECT_TRUE(IsVectorNear(f2, 14, 10));

    // The same for a hyperbola reference, kind kept.
    const s_ellipse h(s_point(0, 0), s_point(3, 0), s_point(0, 4), ConicKind::Hyperbola);
    const s_ellipse movedH =
        CentralConicThroughTwoPointsCase(s_point(1, 1), s_point(2, 1), s_point(0, 1), h);
    EXPECT_EQ(movedH.kind, ConicKind::Hyperbola);
    movedH.Foci(f1, f2);
    EXPECT_TRUE(IsVectorNear(f1, -4, 1));
    EXPECT_TRUE(IsVectorNear(f2, 6, 1));
}

TEST(CentralConicThroughTwoPoints, OtherwiseTheFourPointsNearestTheReference) {
    const s_ellipse reference(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    // Two points of the reference and its own centre: the reference comes back.
    const s_point P1 = reference.PointAtParameter(HBReal(0.4));
    const s_point P2 = reference.PointAtParameter(HBReal(2.0));
    const s_ellipse e = CentralConicThroughTwoPointsCase(s_point(0, 0), P1, P2, reference);
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    for (double t = 0; t < 6.28; t += 0.7)
        EXPECT_NEAR(RelativeValue(e, reference.PointAtParameter(HBReal(t))), 0, 1e-9);
    // Another centre: the result is centred there and passes through the two points.
    const s_ellipse other = CentralConicThroughTwoPointsCase(s_point(0.5, 0.2), P1, P2, reference);
    for (const s_point& p : {P1, P2}) EXPECT_NEAR(RelativeValue(other, p), 0, 1e-9);
    EXPECT_NEAR(Distance(other.point1, s_point(0.5, 0.2)).GetValue(), 0, 1e-9);
}

// --- Parabola from focus and vertex --------------------------------------------------------------

TEST(Construct, ParabolaFromFocusAndVertex) {
    s_ellipse storage = CircleAsConic(s_circle(4, 4, 4));
    s_ellipse& result = s_ellipse::Construct(storage, s_point(0, 1), s_point(0, 0));
    EXPECT_EQ(&result, &storage);
    EXPECT_EQ(storage.kind, ConicKind::Parabola);
    EXPECT_TRUE(storage.definedByPoints);
    EXPECT_TRUE(IsVectorNear(storage.point1, 0, 0));
    EXPECT_TRUE(IsVectorNear(storage.point2, 0, 1));
    // y = x^2 / 4.
    EXPECT_NEAR(RelativeValue(storage, s_point(2, 1)), 0, 1e-12);
}

}  // namespace test_central_conic_constructions
}  // namespace qb
