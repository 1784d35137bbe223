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

}  // namespace test_ellipse_sampling
}  // namespace qb
