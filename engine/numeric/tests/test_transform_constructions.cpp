#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_transform_constructions {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

s_point Map(const transform& t, double x, double y) {
    return transform::ApplyToPoint(t, s_point(x, y));
}

// The stored inverse undoes the matrix.
::testing::AssertionResult InverseIsConsistent(const transform& t, double tolerance = 1e-12) {
    const transform product = transform::Compose(t, t.Inverse());
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            const auto r = IsFiniteNear(product.Entry(i, j), i == j ? 1.0 : 0.0, tolerance);
            if (!r)
                return ::testing::AssertionFailure()
                       << "(" << i << ", " << j << ") " << r.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Two unit-normal lines with the same normal and constant.
::testing::AssertionResult IsSameOrientedLine(const s_line& actual, const s_line& expected,
                                              double tolerance = 1e-9) {
    const auto rn =
        IsVectorNear(actual.n, expected.n.x.GetValue(), expected.n.y.GetValue(), tolerance);
    if (!rn) return ::testing::AssertionFailure() << "normal: " << rn.message();
    const auto rc = IsFiniteNear(actual.c, expected.c.GetValue(), tolerance);
    if (!rc) return ::testing::AssertionFailure() << "constant: " << rc.message();
    return ::testing::AssertionSuccess();
}

TEST(RotationAbout, TurnsCounterClockwiseAboutTheCentre) {
    const transform t = transform::RotationAbout(HBReal(kPi / 2), s_vector(1, 0));
    EXPECT_TRUE(IsVectorNear(Map(t, 2, 0), 1, 1));
    EXPECT_TRUE(IsVectorNear(Map(t, 1, 0), 1, 0));
    EXPECT_TRUE(InverseIsConsistent(t));
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(t.Inverse(), s_point(1, 1)), 2, 0));
}

TEST(ScalingAbout, DilatesFromTheCentre) {
    const transform t = transform::ScalingAbout(HBReal(2), s_vector(1, 1));
    EXPECT_TRUE(IsVectorNear(Map(t, 2, 1), 3, 1));
    EXPECT_TRUE(IsVectorNear(Map(t, 1, 1), 1, 1));
    EXPECT_TRUE(IsVectorNear(Map(t, 0, 0), -1, -1));
    EXPECT_TRUE(InverseIsConsistent(t));
}

TEST(LineFrame, LineBecomesTheYAxisWithItsPositiveSideRight) {
    const double s = std::sqrt(0.5);
    const s_line line(-s, s, -s * 2);  // y = x + 2, normal pointing up-left
    const transform t = transform::LineFrame(line);
    for (double along : {-3.0, 0.0, 5.0}) {
        const s_point onLine = Map(t, along, along + 2);
        EXPECT_TRUE(IsFiniteNear(onLine.x, 0.0));
    }
    // A point one unit along the normal from the line lands at x = 1.
    EXPECT_TRUE(IsFiniteNear(Map(t, -s, 2 + s).x, 1.0));
    EXPECT_TRUE(InverseIsConsistent(t));
}

TEST(LineFrame, NonUnitNormalStoresItsTrueInverse) {
    const transform t = transform::LineFrame(s_line(3, 4, -5));
    EXPECT_TRUE(InverseIsConsistent(t));
    // A zero normal gives the singular map; nothing is thrown.
    const transform zero = transform::LineFrame(s_line(0, 0, 1));
    EXPECT_TRUE(IsFiniteNear(zero.Determinant(), 0.0));
}

TEST(Reflection, MirrorsInTheLine) {
    const transform t = transform::Reflection(s_line(1, 0, -1));  // x = 1
    EXPECT_TRUE(IsVectorNear(Map(t, 3, 5), -1, 5));
    EXPECT_TRUE(InverseIsConsistent(t));

    const double s = std::sqrt(0.5);
    const transform diagonal = transform::Reflection(s_line(-s, s, 0));  // y = x
    EXPECT_TRUE(IsVectorNear(Map(diagonal, 2, 7), 7, 2));
}

TEST(Reflection, NormalLengthDoesNotMatter) {
    // x = 1 written with normal (2, 0): still the reflection in x = 1, not a scaled map.
    const transform t = transform::Reflection(s_line(2, 0, -2));
    EXPECT_TRUE(IsVectorNear(Map(t, 3, 5), -1, 5));
    EXPECT_TRUE(IsFiniteNear(t.Determinant(), -1.0));
    EXPECT_TRUE(InverseIsConsistent(t));
}

TEST(LineToLine, RotationTranslationAndReflection) {
    // y = 0 onto x = 0: the rotation by 3 pi / 2 about the origin.
    const transform turn = transform::LineToLine(s_line(0, 1, 0), s_line(1, 0, 0));
    const transform expected = transform::RotationAbout(HBReal(3 * kPi / 2), s_vector(0, 0));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(IsFiniteNear(turn.Entry(i, j), expected.Entry(i, j).GetValue()));

    // x = 1 onto x = 3 with equal normals: the translation by (2, 0).
    const transform shift = transform::LineToLine(s_line(1, 0, -1), s_line(1, 0, -3));
    EXPECT_TRUE(IsVectorNear(Map(shift, 0, 0), 2, 0));
    EXPECT_TRUE(IsVectorNear(Map(shift, 5, -4), 7, -4));

    // x = 1 onto -x + 3 = 0: the reflection in x = 2.
    const transform mirror = transform::LineToLine(s_line(1, 0, -1), s_line(-1, 0, 3));
    EXPECT_TRUE(IsVectorNear(Map(mirror, 1, 4), 3, 4));
    EXPECT_TRUE(IsVectorNear(Map(mirror, 2, -1), 2, -1));
}

TEST(LineToLine, OppositeNormalsWithEqualConstantsAreDistinctLines) {
    // x = 1 (normal (1, 0), constant -1) and x = -1 (normal (-1, 0), constant -1): their
    // constants agree although the lines are two units apart. The map must take the first onto
    // the second (the reflection in x = 0), not turn it about a point of itself.
    const s_line a(1, 0, -1), b(-1, 0, -1);
    const transform t = transform::LineToLine(a, b);
    EXPECT_TRUE(IsSameOrientedLine(transform::ApplyToLine(t, a), b));
}

TEST(LineToLine, SameLineReversedTurnsItOntoItself) {
    const s_line a(0, 1, -2);  // y = 2
    const transform t = transform::LineToLine(a, a.Reversed());
    EXPECT_TRUE(IsSameOrientedLine(transform::ApplyToLine(t, a), a.Reversed()));
}

TEST(TransformConstructions, SeededPropertiesOfTheMaps) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
    auto unitLine = [&]() {
        const double a = angle(random);
        return s_line(std::cos(a), std::sin(a), coordinate(random));
    };
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const s_point c(coordinate(random), coordinate(random));
        const s_point p(coordinate(random), coordinate(random));
        const double theta = angle(random);

        // Rotation: keeps the distance from the centre and turns c->p by theta.
        const transform rot = transform::RotationAbout(HBReal(theta), c);
        const s_point q = transform::ApplyToPoint(rot, p);
        EXPECT_TRUE(IsFiniteNear(Distance(c, q), Distance(c, p).GetValue(), 1e-9));
        const double turned =
            std::atan2(Cross(p - c, q - c).GetValue(), Dot(p - c, q - c).GetValue());
        EXPECT_NEAR(std::remainder(turned - theta, 2 * kPi), 0.0, 1e-9);
        EXPECT_TRUE(InverseIsConsistent(rot, 1e-9));

        // Dilation: c, p and the image are collinear at the factor's ratio.
        const double k = coordinate(random);
        const s_point d = transform::ApplyToPoint(transform::ScalingAbout(HBReal(k), c), p);
        EXPECT_TRUE(IsVectorNear(d - c, ((p - c) * HBReal(k)).x.GetValue(),
                                 ((p - c) * HBReal(k)).y.GetValue(), 1e-9));

        // Reflection: the mirror image of ReflectPointInLine, an involution.
        const s_line axis = unitLine();
        const transform mirror = transform::Reflection(axis);
        const s_point image = transform::ApplyToPoint(mirror, p);
        const s_point expected = ReflectPointInLine(p, axis);
        EXPECT_TRUE(IsVectorNear(image, expected.x.GetValue(), expected.y.GetValue(), 1e-9));
        EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(mirror, image), p.x.GetValue(),
                                 p.y.GetValue(), 1e-9));

        // Line to line: a onto b with normal onto normal, and an isometry.
        const s_line a = unitLine();
        const s_line b = i % 4 == 0 ? s_line(a.n.Negated(), coordinate(random))
                                    : (i % 4 == 1 ? s_line(a.n, coordinate(random)) : unitLine());
        const transform t = transform::LineToLine(a, b);
        EXPECT_TRUE(IsSameOrientedLine(transform::ApplyToLine(t, a), b));
        EXPECT_TRUE(IsFiniteNear(HBReal::Abs(t.Determinant()), 1.0, 1e-9));
    }
}

}  // namespace test_transform_constructions
}  // namespace qb
