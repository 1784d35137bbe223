/*
 * Checks a circle kept as a centre and a radius with its sign: how it is constructed, turned into
 * an equation, carried through an affine map and measured against a line. The tests build their
 * own values and share no state. Tolerance 0 marks results expected exactly, while a rotation or a
 * root is given 1e-15.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_s_circle {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

TEST(SCircle, ConstructorsStoreTheValuesAsGiven) {
    const s_circle fromPoint(s_point(1, 2), -3);
    EXPECT_TRUE(IsVectorNear(fromPoint.Center(), 1, 2, 0));
    EXPECT_TRUE(IsFiniteNear(fromPoint.radius, -3, 0));  // no sign check

    const s_circle fromNumbers(4, 5, 6);
    EXPECT_TRUE(IsVectorNear(fromNumbers.center, 4, 5, 0));
    EXPECT_TRUE(IsFiniteNear(fromNumbers.radius, 6, 0));

    const s_circle fromSpace(s_vector3D(7, 8, 9));
    EXPECT_TRUE(IsVectorNear(fromSpace.center, 7, 8, 0));
    EXPECT_TRUE(IsFiniteNear(fromSpace.radius, 9, 0));

    s_circle assigned;
    assigned = fromSpace;
    EXPECT_TRUE(IsVectorNear(assigned.center, 7, 8, 0));
    EXPECT_TRUE(IsFiniteNear(assigned.radius, 9, 0));
}

TEST(SCircle, EquationVector) {
    // The third component is |centre|^2 - radius^2, here 1 + 4 - 9 = -4.
    const s_vector3D e = s_circle(s_point(1, 2), 3).EquationVector();
    EXPECT_TRUE(IsFiniteNear(e.x, 1, 0));
    EXPECT_TRUE(IsFiniteNear(e.y, 2, 0));
    EXPECT_TRUE(IsFiniteNear(e.z, -4, 0));
    // Every point of the circle satisfies |p|^2 - 2 (x, y).p + z = 0.
    for (double t : {0.0, 1.0, 2.5, 4.0}) {
        const double px = 1 + 3 * std::cos(t), py = 2 + 3 * std::sin(t);
        EXPECT_NEAR(px * px + py * py - 2 * (1 * px + 2 * py) + e.z.GetValue(), 0, 1e-12);
    }
}

TEST(SCircle, TransformCircleUsesTheAreaScale) {
    const s_circle circle(s_point(1, 0), 2);
    // Compose applies its second argument first: (1, 0) turns to (0, 1) and then moves to (3, 5).
    // The other order would give (-4, 4).
    const transform moved = transform::Compose(transform::Translation(s_vector(3, 4)),
                                               transform::Rotation(std::numbers::pi / 2));
    const s_circle image = TransformCircle(moved, circle);
    EXPECT_TRUE(IsVectorNear(image.center, 3, 5, 1e-15));
    EXPECT_TRUE(IsFiniteNear(image.radius, 2, 1e-15));

    // Scaling by 2 and 8 multiplies the area by 16: radius times 4. A mirror keeps it.
    EXPECT_TRUE(IsFiniteNear(TransformCircle(transform::Scaling(2, 8), circle).radius, 8, 1e-15));
    EXPECT_TRUE(IsFiniteNear(TransformCircle(transform::MirrorX(), circle).radius, 2, 0));
    // The radius comes out non-negative whatever its stored sign.
    EXPECT_TRUE(IsFiniteNear(TransformCircle(transform(), s_circle(s_point(), -2)).radius, 2, 0));
    // A collapsing map gives radius 0.
    EXPECT_TRUE(IsFiniteNear(TransformCircle(transform::Scaling(1, 0), circle).radius, 0, 0));
}

TEST(SCircle, LineCircleGap) {
    const s_circle circle(s_point(0, 0), 1);
    // The gap is the unsigned distance from the centre to the line, less the radius: 3 - 1 = 2 for
    // y = 3, 0 for the tangent y = 1, and 0.5 - 1 = -0.5 for x = -0.5, which cuts the circle.
    EXPECT_TRUE(IsFiniteNear(LineCircleGap(s_line(0, 1, -3), circle), 2, 0));
    EXPECT_TRUE(IsFiniteNear(LineCircleGap(s_line(0, 1, -1), circle), 0, 0));
    EXPECT_TRUE(IsFiniteNear(LineCircleGap(s_line(1, 0, 0.5), circle), -0.5, 0));
}

}  // namespace test_s_circle
}  // namespace qb
