#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_transform {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult IsLineNear(const s_line& line, double a, double b, double c,
                                      double tolerance = 1e-12) {
    const auto n = IsVectorNear(line.n, a, b, tolerance);
    if (!n) return ::testing::AssertionFailure() << "normal " << n.message();
    const auto k = IsFiniteNear(line.c, c, tolerance);
    if (!k) return ::testing::AssertionFailure() << "constant " << k.message();
    return ::testing::AssertionSuccess();
}

TEST(Transform, IdentityAndDerivedValues) {
    const transform id;
    EXPECT_TRUE(IsFiniteNear(id.Determinant(), 1));
    EXPECT_TRUE(IsFiniteNear(id.Scale(), 1));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(IsFiniteNear(id.Entry(i, j), i == j ? 1 : 0));
            EXPECT_TRUE(IsFiniteNear(id.InverseEntry(i, j), i == j ? 1 : 0));
        }
    }
    const transform s = transform::Scaling(2, 3);
    EXPECT_TRUE(IsFiniteNear(s.Determinant(), 6));
    EXPECT_TRUE(IsFiniteNear(s.Scale(), std::sqrt(6.0)));
    EXPECT_TRUE(IsFiniteNear(s.InverseEntry(0, 0), 0.5));
    EXPECT_TRUE(IsFiniteNear(s.InverseEntry(1, 1), 1.0 / 3.0));
    EXPECT_TRUE(IsFiniteNear(transform::UniformScaling(-2).Scale(), 2));
}

TEST(Transform, FactoriesMapPointsAndVectors) {
    EXPECT_TRUE(
        IsVectorNear(transform::ApplyToPoint(transform::Translation({2, 3}), s_point(0, 0)), 2, 3));
    // A vector ignores the translation.
    EXPECT_TRUE(IsVectorNear(
        transform::ApplyToVector(transform::Translation({2, 3}), s_vector(1, 1)), 1, 1));
    const transform quarter = transform::Rotation(kPi / 2);
    EXPECT_TRUE(IsVectorNear(transform::ApplyToVector(quarter, {1, 0}), 0, 1, 1e-15));
    EXPECT_TRUE(IsFiniteNear(quarter.Determinant(), 1));
    EXPECT_TRUE(IsVectorNear(
        transform::ApplyToPoint(transform::RotationFromCosSin(0, -1), s_point(1, 2)), 2, -1));
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(transform::MirrorX(), s_point(3, 4)), -3, 4));
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(transform::MirrorY(), s_point(3, 4)), 3, -4));
    EXPECT_TRUE(IsFiniteNear(transform::MirrorX().Determinant(), -1));
    // Each mirror is its own inverse.
    EXPECT_TRUE(IsFiniteNear(transform::MirrorY().InverseEntry(1, 1), -1));
}

// A whole number of quarter turns turns a direction exactly, however the turn is written:
// a line set at right angles to another through -pi/2 or 3pi/2 is the same line to the bit.
TEST(Transform, QuarterTurnsTurnExactlyWhicheverWayTheyAreWritten) {
    const s_vector v(0.99702304605402725, 0.077104122050311627);
    struct Case {
        double angle;
        double x;  // the turned vector, exactly
        double y;
    };
    const Case cases[] = {
        {kPi / 2, -v.y.GetValue(), v.x.GetValue()},      {-3 * kPi / 2, -v.y.GetValue(), v.x.GetValue()},
        {5 * kPi / 2, -v.y.GetValue(), v.x.GetValue()},  {-kPi / 2, v.y.GetValue(), -v.x.GetValue()},
        {3 * kPi / 2, v.y.GetValue(), -v.x.GetValue()},  {kPi, -v.x.GetValue(), -v.y.GetValue()},
        {-kPi, -v.x.GetValue(), -v.y.GetValue()},        {2 * kPi, v.x.GetValue(), v.y.GetValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const s_vector turned = transform::ApplyToVector(transform::Rotation(c.angle), v);
        EXPECT_EQ(turned.x.GetValue(), c.x);
        EXPECT_EQ(turned.y.GetValue(), c.y);
    }
    // Other angles, a tiny one among them, keep their cosine and sine.
    for (const double angle : {1e-17, kPi / 3, kPi / 2 + 1e-9}) {
        const s_vector turned = transform::ApplyToVector(transform::Rotation(angle), {1, 0});
        EXPECT_EQ(turned.x.GetValue(), std::cos(angle));
        EXPECT_EQ(turned.y.GetValue(), std::sin(angle));
    }
}

TEST(Transform, RotationBetweenTurnsTheSecondDirectionOntoTheFirst) {
    const transform r = transform::RotationBetween({0, 1}, {1, 0});
    EXPECT_TRUE(IsVectorNear(transform::ApplyToVector(r, {1, 0}), 0, 1));
    const double c = std::cos(0.7);
    const double s = std::sin(0.7);
    const transform t = transform::RotationBetween({c, s}, {1, 0});
    EXPECT_TRUE(IsVectorNear(transform::ApplyToVector(t, {1, 0}), c, s, 1e-15));
    EXPECT_TRUE(IsFiniteNear(t.Determinant(), 1, 1e-15));
}

// For vectors that are not unit the map is the rotation times |a| |b|; the stored inverse
// must still be its inverse (the transpose alone would not be).
TEST(Transform, RotationBetweenKeepsTheTrueInverse) {
    const transform t = transform::RotationBetween({2, 0}, {0, 3});
    const s_point p(1.5, -2.5);
    const s_point image = transform::ApplyToPoint(t, p);
    EXPECT_TRUE(IsVectorNear(image, -15, -9));  // rows (0, 6), (-6, 0) applied to p
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(t.Inverse(), image), 1.5, -2.5, 1e-14));
    // A zero vector defines no rotation: the inverse is undefined, not zero.
    const transform z = transform::RotationBetween({0, 0}, {1, 0});
    EXPECT_TRUE(IsFiniteNear(z.Determinant(), 0));
    EXPECT_TRUE(IsFiniteNear(z.Scale(), 0));
    EXPECT_TRUE(z.InverseEntry(0, 0).IsIndeterminate());
}

TEST(Transform, SingularScalingKeepsItsInfiniteInverse) {
    const transform s = transform::Scaling(0, 1);
    EXPECT_TRUE(IsFiniteNear(s.Determinant(), 0));
    EXPECT_TRUE(IsFiniteNear(s.Scale(), 0));
    EXPECT_EQ(s.InverseEntry(0, 0).GetKind(), HBReal::Kind::PlusInfinity);
    // Composing it leaves the affine third row of both matrices exact.
    const transform c = transform::Compose(transform::Translation({1, 2}), s);
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(IsFiniteNear(c.Entry(2, j), j == 2 ? 1 : 0));
        EXPECT_TRUE(IsFiniteNear(c.InverseEntry(2, j), j == 2 ? 1 : 0));
    }
}

TEST(Transform, UndefinedMatrixHasUndefinedScale) {
    const transform t({Indeterminate(), 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0});
    EXPECT_TRUE(t.Determinant().IsIndeterminate());
    EXPECT_TRUE(t.Scale().IsIndeterminate());
}

TEST(Transform, ComposeAppliesTheSecondFirst) {
    const transform c =
        transform::Compose(transform::Translation({1, 0}), transform::Rotation(kPi / 2));
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(c, s_point(1, 0)), 1, 1, 1e-15));
    const transform inv = c.Inverse();
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(inv, s_point(1, 1)), 1, 0, 1e-15));
}

TEST(Transform, InvertExchangesTheMatrices) {
    transform t = transform::Translation({2, 3});
    t.Invert();
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(t, s_point(0, 0)), -2, -3));
    const transform s = transform::Scaling(2, 4).Inverse();
    EXPECT_TRUE(IsFiniteNear(s.Determinant(), 0.125));
    EXPECT_TRUE(IsFiniteNear(s.Scale(), std::sqrt(0.125)));
}

TEST(Transform, ApplyToLine) {
    // The line y = 0 moved up by 5 is y - 5 = 0.
    EXPECT_TRUE(IsLineNear(transform::ApplyToLine(transform::Translation({0, 5}), s_line(0, 1, 0)),
                           0, 1, -5));
    // x = 1 scaled by 2 is x = 2.
    EXPECT_TRUE(
        IsLineNear(transform::ApplyToLine(transform::Scaling(2, 2), s_line(1, 0, -1)), 1, 0, -2));
    // The image normal is unit even when the given one is not.
    EXPECT_TRUE(IsLineNear(transform::ApplyToLine(transform(), s_line(0, 2, -4)), 0, 1, -2));
    // A rotation by a quarter turn takes x = 1 to y = 1.
    EXPECT_TRUE(IsLineNear(transform::ApplyToLine(transform::Rotation(kPi / 2), s_line(1, 0, -1)),
                           0, 1, -1, 1e-15));
}

// A strong magnification leaves the mapped normal below the length that counts as zero; the
// line must still come out right instead of getting the normal (1, 0).
TEST(Transform, ApplyToLineUnderStrongMagnification) {
    const s_line image =
        transform::ApplyToLine(transform::UniformScaling(1e7), s_line(0.6, 0.8, -1));
    EXPECT_TRUE(IsLineNear(image, 0.6, 0.8, -1e7, 1e-8));
}

// A stored inverse that collapses every normal: the normal falls back to (1, 0) and the
// constant is kept.
TEST(Transform, ApplyToLineWithCollapsedNormal) {
    const transform t({1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_TRUE(IsLineNear(transform::ApplyToLine(t, s_line(0, 1, 3)), 1, 0, 3));
}

// --- Seeded property test ----------------------------------------------------------------------

transform RandomTransform(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> factor(0.2, 5.0);
    std::uniform_int_distribution<int> kind(0, 6);
    transform t;
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        transform step;
        switch (kind(rng)) {
            case 0:
                step = transform::Rotation(4 * unit(rng));
                break;
            case 1:
                step = transform::Scaling(factor(rng) * (unit(rng) < 0 ? -1 : 1), factor(rng));
                break;
            case 2:
                step = transform::Translation({100 * unit(rng), 100 * unit(rng)});
                break;
            case 3:
                step = (unit(rng) < 0) ? transform::MirrorX() : transform::MirrorY();
                break;
            case 4:
                step = transform::RotationBetween({factor(rng) * unit(rng), factor(rng)},
                                                  {unit(rng), factor(rng) * unit(rng) + 0.3});
                break;
            case 5:
                step = transform::UniformScaling(factor(rng));
                break;
            default:
                step = transform::RotationFromCosSin(std::cos(2.0), std::sin(2.0));
                break;
        }
        t = transform::Compose(step, t);
    }
    return t;
}

double Size(const s_point& p) { return 1.0 + std::hypot(p.x.GetValue(), p.y.GetValue()); }

TEST(TransformProperties, InverseComposeAndLines) {
    std::mt19937_64 rng(1105);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    for (int i = 0; i < 3000; ++i) {
        const transform a = RandomTransform(rng);
        const transform b = RandomTransform(rng);
        const s_point p(coord(rng), coord(rng));

        // The stored inverse undoes the map.
        const s_point image = transform::ApplyToPoint(a, p);
        const s_point back = transform::ApplyToPoint(a.Inverse(), image);
        const double tol = 1e-9 * (Size(p) + Size(image));
        ASSERT_NEAR(back.x.GetValue(), p.x.GetValue(), tol);
        ASSERT_NEAR(back.y.GetValue(), p.y.GetValue(), tol);

        // Composition agrees with applying one after the other, and so do the inverses.
        const transform ab = transform::Compose(a, b);
        const s_point direct = transform::ApplyToPoint(ab, p);
        const s_point stepwise = transform::ApplyToPoint(a, transform::ApplyToPoint(b, p));
        const double tol2 = 1e-9 * (Size(p) + Size(stepwise));
        ASSERT_NEAR(direct.x.GetValue(), stepwise.x.GetValue(), tol2);
        ASSERT_NEAR(direct.y.GetValue(), stepwise.y.GetValue(), tol2);
        const s_point undone = transform::ApplyToPoint(ab.Inverse(), direct);
        ASSERT_NEAR(undone.x.GetValue(), p.x.GetValue(), tol2);
        ASSERT_NEAR(undone.y.GetValue(), p.y.GetValue(), tol2);
        ASSERT_NEAR(ab.Determinant().GetValue(),
                    a.Determinant().GetValue() * b.Determinant().GetValue(),
                    1e-9 * std::fabs(ab.Determinant().GetValue()));

        // Points of a line map onto the image line, which has a unit normal.
        const s_point q(coord(rng), coord(rng));
        const s_vector d = q - p;
        if (d.Length().GetValue() < 1e-3) continue;
        const s_line line(d.UnitNormal(), p);
        const s_line mapped = transform::ApplyToLine(a, line);
        ASSERT_NEAR(mapped.n.Length().GetValue(), 1.0, 1e-12);
        for (const s_point& on : {p, q, s_point(p + HBReal(0.37) * d)}) {
            const s_point m = transform::ApplyToPoint(a, on);
            ASSERT_NEAR(SignedDistance(m, mapped).GetValue(), 0.0, 1e-9 * Size(m));
        }
    }
}

}  // namespace test_transform
}  // namespace qb
