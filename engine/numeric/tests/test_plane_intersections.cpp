#include <gtest/gtest.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/plane_intersections.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_plane_intersections {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;

::testing::AssertionResult IsVector3Near(const s_vector3D& v, double x, double y, double z,
                                         double tolerance = 1e-12) {
    for (const auto& [actual, expected, name] :
         {std::tuple{v.x, x, "x"}, std::tuple{v.y, y, "y"}, std::tuple{v.z, z, "z"}}) {
        const auto r = IsFiniteNear(actual, expected, tolerance);
        if (!r) return ::testing::AssertionFailure() << name << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

const s_vector3D kPlaneX0(1, 0, 0);  // x = 0 with h = 0
const s_vector3D kPlaneZ(0, 0, 1);   // z = h

TEST(SolveLinear3, SolvesRegularAndReportsSingularSystems) {
    int status = -7;
    const s_vector3D x =
        SolveLinear3({2, 1, 0}, HBReal(5), {0, 3, 1}, HBReal(12), {1, 0, 4}, HBReal(13), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVector3Near(x, 1, 3, 3));

    status = -7;
    const s_vector3D zero =
        SolveLinear3({1, 2, 3}, HBReal(1), {2, 4, 6}, HBReal(2), {0, 1, 0}, HBReal(1), status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsVector3Near(zero, 0, 0, 0, 0));
}

TEST(IntersectPlanes, LineOfTwoPlanes) {
    s_vector3D p, d;
    int status = -7;
    IntersectPlanes({1, 0, 0}, HBReal(1), {0, 1, 0}, HBReal(2), p, d, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVector3Near(d, 0, 0, 1));
    EXPECT_TRUE(IsVector3Near(p, 1, 2, 0));

    IntersectPlanes(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1), p, d, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVector3Near(d, 0, -1, 0));
    EXPECT_TRUE(IsVector3Near(p, 0, 0, 1));
}

TEST(IntersectPlanes, ParallelPlanesAreSingular) {
    s_vector3D p(9, 9, 9), d(9, 9, 9);
    int status = -7;
    IntersectPlanes({1, 2, 3}, HBReal(1), {1, 2, 3}, HBReal(1), p, d, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsVector3Near(d, 0, 0, 0, 0));
    IntersectPlanes({1, 2, 3}, HBReal(1), {-2, -4, -6}, HBReal(5), p, d, status);
    EXPECT_EQ(status, 1);
}

TEST(IntersectPlanesWithCylinder, TwoPointsFurtherAlongTheLineFirst) {
    s_vector3D x1, x2;
    int status = -7;
    const int count = IntersectPlanesWithCylinder(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                                  s_vector(0, 0), HBReal(2), x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 0);
    // The line runs along (0, -1, 0): x1 is the one further that way.
    EXPECT_TRUE(IsVector3Near(x1, 0, -2, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 2, 1));
}

TEST(IntersectPlanesWithCylinder, MissTangentAndVerticalLines) {
    s_vector3D x1(9, 9, 9), x2(9, 9, 9);
    int status = -7;
    // The line x = 3, z = 1 misses the cylinder of radius 2: both outputs become the line's point.
    int count = IntersectPlanesWithCylinder({1, 0, 0}, HBReal(3), kPlaneZ, HBReal(1),
                                            s_vector(0, 0), HBReal(2), x1, x2, status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVector3Near(x1, 3, 0, 1));
    EXPECT_TRUE(IsVector3Near(x2, 3, 0, 1));

    // Tangent: a double root (reported once or twice by the quadratic solver), the contact point.
    count = IntersectPlanesWithCylinder({1, 0, 0}, HBReal(2), kPlaneZ, HBReal(1), s_vector(0, 0),
                                        HBReal(2), x1, x2, status);
    EXPECT_GE(count, 1);
    EXPECT_TRUE(IsVector3Near(x1, 2, 0, 1));
    EXPECT_TRUE(IsVector3Near(x2, 2, 0, 1));

    // A vertical line (x = 1, y = 0) meets the cylinder nowhere or everywhere: the quadratic
    // degenerates to a constant.
    count = IntersectPlanesWithCylinder({1, 0, 0}, HBReal(1), {0, 1, 0}, HBReal(0), s_vector(0, 0),
                                        HBReal(2), x1, x2, status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 0);
}

TEST(IntersectPlanesWithCylinder, SingularPlanesLeaveOutputsUntouched) {
    s_vector3D x1(9, 9, 9), x2(8, 8, 8);
    int status = -7;
    const int count = IntersectPlanesWithCylinder(kPlaneZ, HBReal(0), kPlaneZ, HBReal(1),
                                                  s_vector(0, 0), HBReal(2), x1, x2, status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(IsVector3Near(x1, 9, 9, 9, 0));
    EXPECT_TRUE(IsVector3Near(x2, 8, 8, 8, 0));
}

TEST(IntersectPlanesWithCylinder, SmallFiguresKeepBothSolutions) {
    // The same configuration as above shrunk by 1e-4: the cross product of the planes is of
    // order 1e-8 and its square far below the quadratic solver's 1e-12.
    const double k = 1e-4;
    s_vector3D x1, x2;
    int status = -7;
    const int count = IntersectPlanesWithCylinder({k, 0, 0}, HBReal(0), {0, 0, k}, HBReal(k * k),
                                                  s_vector(0, 0), HBReal(2 * k), x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(IsVector3Near(x1, 0, -2 * k, k, 1e-16));
    EXPECT_TRUE(IsVector3Near(x2, 0, 2 * k, k, 1e-16));
}

TEST(IntersectPlanesWithCone, DoubleConeAndOffsetCone) {
    s_vector3D x1, x2;
    int status = -7;
    int count = IntersectPlanesWithCone(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1), s_vector(0, 0),
                                        HBReal(0), HBReal(0), x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(IsVector3Near(x1, 0, -1, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 1, 1));

    // k = 3, s = 0 about (1, 0): |(x, y) - (1, 0)|^2 = 1 + 9 on the line x = 0, z = 1.
    count = IntersectPlanesWithCone(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1), s_vector(1, 0),
                                    HBReal(0), HBReal(3), x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(IsVector3Near(x1, 0, -3, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 3, 1));
}

TEST(IntersectPlanesWithCone, LineAlongAGeneratorHasOneRoot) {
    // The line y = 0, z = x lies parallel to the generator (t, 0, t) of the cone about the
    // origin with s = 0 offset by 1 in x: a = 0, one root of the linear equation.
    s_vector3D x1, x2;
    int status = -7;
    const int count = IntersectPlanesWithCone({0, 1, 0}, HBReal(0), {1, 0, -1}, HBReal(1),
                                              s_vector(0, 0), HBReal(0), HBReal(0), x1, x2, status);
    EXPECT_EQ(count, 1);
    // Points (t + 1, 0, t): (t + 1)^2 = t^2 gives t = -1/2.
    EXPECT_TRUE(IsVector3Near(x1, 0.5, 0, -0.5));
    EXPECT_TRUE(IsVector3Near(x2, 0.5, 0, -0.5));
}

TEST(IntersectPlanesWithCircleCondition, SignOfMChoosesTheContact) {
    s_vector3D x1, x2;
    int status = -7;
    // m = -1: cone with s = -1, unit circles touching the unit circle from outside.
    int count =
        IntersectPlanesWithCircleCondition(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                           s_vector3D(0, 0, 1), HBReal(0), -1, x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(IsVector3Near(x1, 0, -2, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 2, 1));

    // m = +1: s = 1, circles of radius 1 inside-touching the unit circle: the centre itself,
    // a double root.
    count = IntersectPlanesWithCircleCondition(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                               s_vector3D(0, 0, 1), HBReal(0), 1, x1, x2, status);
    EXPECT_GE(count, 1);
    EXPECT_TRUE(IsVector3Near(x1, 0, 0, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 0, 1));

    // m = 0: the cylinder of radius sqrt(3^2 + 4^2).
    count = IntersectPlanesWithCircleCondition(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                               s_vector3D(0, 0, 3), HBReal(4), 0, x1, x2, status);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(IsVector3Near(x1, 0, -5, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 5, 1));

    // m = 0 without radius: the cylinder degenerates to its axis, met where the line crosses it.
    count = IntersectPlanesWithCircleCondition(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                               s_vector3D(0, 0, 0), HBReal(0), 0, x1, x2, status);
    EXPECT_GE(count, 1);
    EXPECT_TRUE(IsVector3Near(x1, 0, 0, 1));
    EXPECT_TRUE(IsVector3Near(x2, 0, 0, 1));
}

TEST(IntersectPlanesWithCircleCondition, IndeterminateInputPropagates) {
    s_vector3D x1, x2;
    int status = -7;
    IntersectPlanesWithCircleCondition(kPlaneX0, HBReal(0), kPlaneZ, HBReal(1),
                                       s_vector3D(Indeterminate(), 0, 1), HBReal(0), -1, x1, x2,
                                       status);
    // Nothing is thrown and no finite point is invented from an undefined centre.
    EXPECT_TRUE(x1.y.IsIndeterminate());
    EXPECT_TRUE(x2.y.IsIndeterminate());
}

}  // namespace test_plane_intersections
}  // namespace qb
