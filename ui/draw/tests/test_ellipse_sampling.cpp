#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace test_ellipse_sampling
}  // namespace qb
