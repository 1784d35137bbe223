#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_circle.h"
#include "ui/draw/ellipse_sampling.h"

namespace qb {
namespace test_ellipse_sampling {

TEST(DrawEllipseSampling, ACircleIsSampledEveryTwoDegreesByAngle) {
    const s_point centre(HBReal(100.0), HBReal(-50.0));
    const auto points = SampleEllipsePolygon(CircleAsConic(s_circle(centre, HBReal(30.0))));
    ASSERT_EQ(points.size(), 180u);
    for (const int k : {0, 1, 45, 90, 179}) {
        const double t = k * kTwoPi / 180;
        EXPECT_NEAR(points[k].x.GetValue(), 100 + 30 * std::cos(t), 1e-9) << k;
        EXPECT_NEAR(points[k].y.GetValue(), -50 + 30 * std::sin(t), 1e-9) << k;
    }
    EXPECT_TRUE(SampleEllipsePolygon(CircleAsConic(s_circle(centre, HBReal(30.0))), 0).empty());
}

// The polygon is made with the conic's frame built once; its points must be exactly those
// the conic gives one parameter at a time, for a turned ellipse as for a circle.
TEST(DrawEllipseSampling, PointsAreExactlyTheConicsOwnPointsAtTheirParameters) {
    const s_ellipse turned(s_point(HBReal(3.0), HBReal(-2.0)), s_point(HBReal(7.0), HBReal(1.0)),
                           s_point(HBReal(1.5), HBReal(0.0)), ConicKind::Ellipse);
    const s_ellipse circle = CircleAsConic(s_circle(s_point(HBReal(-4.0), HBReal(9.5)), HBReal(12.0)));
    for (const s_ellipse* conic : {&turned, &circle}) {
        const auto points = SampleEllipsePolygon(*conic, 36);
        ASSERT_EQ(points.size(), 36u);
        for (int k = 0; k < 36; ++k) {
            const s_point expected = conic->PointAtParameter(HBReal(k * kTwoPi / 36));
            EXPECT_EQ(points[k].x.GetValue(), expected.x.GetValue()) << k;
            EXPECT_EQ(points[k].y.GetValue(), expected.y.GetValue()) << k;
        }
    }
}

// The sides along an arc of a clipped circle: as many as keep every side within the
// tolerance of the circle, up to the bound. A radius past ~1e16 pixels (a view zoomed far
// into a circle) once lost the finest side's angle to rounding: the count became
// infinite and its conversion to int undefined, which drew one side where 20,000 were due.
TEST(DrawEllipseSampling, ArcSidesKeepTheToleranceAndTheBoundForAnyRadius) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double radius;
        double span;
        int sides;
    } cases[] = {
        {100.0, kTwoPi, kEllipsePolygonSides},  // a whole circle: no side longer than an ellipse's
        {0.1, kTwoPi / 2, kEllipsePolygonSides / 2},  // a circle smaller than the tolerance
        {1e8, 0.01, 71},
        {1e16, 1e-9, 1},
        {1e16, 1e-5, 708},
        {1e16, kTwoPi / 4, kMostArcSides},
        {1e300, 1e-200, 1},
        {1e300, kTwoPi / 4, kMostArcSides},
        {kInfinity, kTwoPi / 4, kMostArcSides},
        {1e16, 0.0, 1},  // nothing to span still makes one side
    };
    for (const auto& c : cases) {
        const int sides = ArcPolygonSides(c.radius, c.span);
        EXPECT_EQ(sides, c.sides) << c.radius << " over " << c.span;
        if (sides < kMostArcSides && std::isfinite(c.radius) && c.radius > kArcTolerance) {
            const double half = std::sin(c.span / sides / 4);
            EXPECT_LE(2 * c.radius * half * half, kArcTolerance * (1 + 1e-9)) << c.radius << " over " << c.span;
        }
    }
}

}  // namespace test_ellipse_sampling
}  // namespace qb
