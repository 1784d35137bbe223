#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/conic_coefficients.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_quadratic_form {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::PlusInfinity;

// The line a x + b y + c = 0 (scaled to a unit normal, either orientation).
::testing::AssertionResult IsSameLine(const s_line& line, double a, double b, double c,
                                      double tolerance = 1e-12) {
    const double length = std::hypot(a, b);
    a /= length;
    b /= length;
    c /= length;
    const double x = line.n.x.GetValue();
    const double y = line.n.y.GetValue();
    const double k = line.c.GetValue();
    if (!line.n.x.IsFinite() || !line.n.y.IsFinite() || !line.c.IsFinite())
        return ::testing::AssertionFailure() << "not finite";
    const double ctol = tolerance * (1 + std::fabs(c));
    for (double s : {1.0, -1.0}) {
        if (std::fabs(x - s * a) <= tolerance && std::fabs(y - s * b) <= tolerance &&
            std::fabs(k - s * c) <= ctol)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ", " << k << ") is not (" << a
                                         << ", " << b << ", " << c << ")";
}

bool IsUndefinedLine(const s_line& line) {
    return line.n.x.IsIndeterminate() && line.n.y.IsIndeterminate() && line.c.IsIndeterminate();
}

quadratic_form FormOfLinePair(const s_line& l1, const s_line& l2, double factor = 1) {
    HBReal k[6];
    LinePairCoefficients(l1, l2, k[0], k[1], k[2], k[3], k[4], k[5]);
    for (HBReal& v : k) v = v * HBReal(factor);
    return quadratic_form(k[0], k[1], k[2], k[3], k[4], k[5]);
}

TEST(QuadraticForm, CoefficientsAndEntries) {
    const quadratic_form unit;
    const double expected[6] = {1, 1, 0, 0, 0, -1};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(unit.Coefficient(i), expected[i]));
    // [[1, 2, 3], [2, 4, 5], [3, 5, 6]]: the halved mixed and linear terms are stored twice.
    const quadratic_form q(1, 4, 2, 3, 5, 6);
    const double order[6] = {1, 4, 2, 3, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(q.Coefficient(i), order[i]));
    EXPECT_TRUE(IsFiniteNear(q.Entry(1, 0), 2));
    EXPECT_TRUE(IsFiniteNear(q.Entry(2, 1), 5));
    EXPECT_TRUE(IsFiniteNear(q.Coefficient(6), 0));
    EXPECT_TRUE(IsFiniteNear(q.Coefficient(-1), 0));
}

TEST(QuadraticForm, Evaluate) {
    const quadratic_form unit;
    EXPECT_TRUE(IsFiniteNear(unit.Evaluate({1, 0}), 0));
    EXPECT_TRUE(IsFiniteNear(unit.Evaluate({0, 0}), -1));
    // x^2 + 2 y^2 + 2 * 3 x y + 2 * 4 x + 2 * 5 y + 6 at (1, 2).
    EXPECT_TRUE(IsFiniteNear(quadratic_form(1, 2, 3, 4, 5, 6).Evaluate({1, 2}), 55));
}

TEST(QuadraticForm, TransformMapsTheConicWithThePoints) {
    quadratic_form q;
    q.Transform(transform::Scaling(2, 2));
    const double expected[6] = {0.25, 0.25, 0, 0, 0, -1};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(q.Coefficient(i), expected[i]));
    // The unit circle moved to the centre (3, -1).
    quadratic_form moved;
    moved.Transform(transform::Translation({3, -1}));
    EXPECT_TRUE(IsFiniteNear(moved.Evaluate({4, -1}), 0));
    EXPECT_TRUE(IsFiniteNear(moved.Evaluate({3, -1}), -1));
}

TEST(QuadraticForm, IsNear) {
    const quadratic_form a(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(a.IsNear(a, 0));
    EXPECT_TRUE(a.IsNear(quadratic_form(1, 2, 3, 4, 5, 6.05), 0.1));
    EXPECT_FALSE(a.IsNear(quadratic_form(1, 2, 3, 4, 5, 6.2), 0.1));
    // Two equations of the same conic that differ by a factor are not near.
    EXPECT_FALSE(a.IsNear(quadratic_form(2, 4, 6, 8, 10, 12), 0.1));
    // An undefined entry is near only an undefined entry; equal infinities are near.
    const quadratic_form undefined(1, 2, 3, 4, 5, Indeterminate());
    EXPECT_FALSE(undefined.IsNear(a, 1e6));
    EXPECT_FALSE(a.IsNear(undefined, 1e6));
    EXPECT_TRUE(undefined.IsNear(undefined, 0));
    const quadratic_form infinite(PlusInfinity(), 2, 3, 4, 5, 6);
    EXPECT_TRUE(infinite.IsNear(infinite, 0));
    EXPECT_FALSE(infinite.IsNear(a, 1e6));
}

// --- SplitLinePair -----------------------------------------------------------------------------

TEST(SplitLinePair, CrossingLinesThroughTheOrigin) {
    s_line l1;
    s_line l2;
    quadratic_form(1, -1, 0, 0, 0, 0).SplitLinePair(l1, l2);
    // line1 takes the plus sign of the square root: x + y = 0, then x - y = 0.
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(IsFiniteNear(l1.n.x, h) && IsFiniteNear(l1.n.y, h) && IsFiniteNear(l1.c, 0));
    EXPECT_TRUE(IsFiniteNear(l2.n.x, h) && IsFiniteNear(l2.n.y, -h) && IsFiniteNear(l2.c, 0));
}

struct SplitCase {
    const char* name;
    double c[6];
    double line1[3];
    double line2[3];
};

class SplitLinePairTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinePairTable, GivesBothLines) {
    const SplitCase& t = GetParam();
    s_line l1;
    s_line l2;
    quadratic_form(t.c[0], t.c[1], t.c[2], t.c[3], t.c[4], t.c[5]).SplitLinePair(l1, l2);
    EXPECT_TRUE(IsSameLine(l1, t.line1[0], t.line1[1], t.line1[2], 1e-12));
    EXPECT_TRUE(IsSameLine(l2, t.line2[0], t.line2[1], t.line2[2], 1e-12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLinePairTable,
    ::testing::Values(
        // Without an x^2 term the x-led factorization loses a line; both must come out.
        SplitCase{"XYZero", {0, 0, 0.5, 0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        // (x - 1)(y - 2) = xy - 2x - y + 2.
        SplitCase{"ShiftedXY", {0, 0, 0.5, -1, -0.5, 2}, {0, 1, -2}, {1, 0, -1}},
        // y (x + 2y - 3) = xy + 2y^2 - 3y: no x^2 term, y^2 leads.
        SplitCase{"NoSquareOfX", {0, 2, 0.5, 0, -1.5, 0}, {1, 2, -3}, {0, 1, 0}},
        // x (3x + y - 6): no y^2 term, x^2 leads.
        SplitCase{"NoSquareOfY", {3, 0, 0.5, -3, 0, 0}, {3, 1, -6}, {1, 0, 0}},
        // x^2 - 1 = 0: the parallel lines x = 1 and x = -1.
        SplitCase{"Parallel", {1, 0, 0, 0, 0, -1}, {1, 0, -1}, {1, 0, 1}},
        // y^2 - 4 = 0 has no x^2 term either.
        SplitCase{"ParallelHorizontal", {0, 1, 0, 0, 0, -4}, {0, 1, -2}, {0, 1, 2}},
        // (x - 1)^2 = 0: a double line.
        SplitCase{"DoubleLine", {1, 0, 0, -1, 0, 1}, {1, 0, -1}, {1, 0, -1}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(SplitLinePair, DegenerateInputs) {
    s_line l1;
    s_line l2;
    // x^2 + y^2 = 0 is a single real point: its lines are not real.
    quadratic_form(1, 1, 0, 0, 0, 0).SplitLinePair(l1, l2);
    EXPECT_TRUE(IsUndefinedLine(l1));
    EXPECT_TRUE(IsUndefinedLine(l2));
    // x^2 + 1 = 0: parallel lines at an imaginary distance.
    quadratic_form(1, 0, 0, 0, 0, 1).SplitLinePair(l1, l2);
    EXPECT_TRUE(IsUndefinedLine(l1));
    // Undefined coefficients give undefined lines.
    quadratic_form(1, -1, 0, 0, 0, Indeterminate()).SplitLinePair(l1, l2);
    EXPECT_TRUE(IsUndefinedLine(l1));
    EXPECT_TRUE(IsUndefinedLine(l2));
    // Without a quadratic part (2x - 2 = 0) the first line is the linear part and the second
    // 0 x + 0 y + 1 = 0, the line at infinity.
    quadratic_form(0, 0, 0, 1, 0, -2).SplitLinePair(l1, l2);
    EXPECT_TRUE(IsSameLine(l1, 1, 0, -1));
    EXPECT_TRUE(IsFiniteNear(l2.n.x, 0) && IsFiniteNear(l2.n.y, 0) && IsFiniteNear(l2.c, 1));
}

// Lines crossing far from the origin on the x axis: the square root of D^2 - A F (zero up to
// rounding there) must not turn the lines undefined.
TEST(SplitLinePair, CrossingOnTheXAxisFarOut) {
    const s_point centre(1000.1, 0);
    const s_line a(s_vector(0.3, 1).Unit(), centre);
    const s_line b(s_vector(-0.7, 1).Unit(), centre);
    s_line l1;
    s_line l2;
    FormOfLinePair(a, b, 3.7).SplitLinePair(l1, l2);
    const auto matches = [](const s_line& got, const s_line& want) {
        return IsSameLine(got, want.n.x.GetValue(), want.n.y.GetValue(), want.c.GetValue(), 1e-9);
    };
    EXPECT_TRUE((matches(l1, a) && matches(l2, b)) || (matches(l1, b) && matches(l2, a)));
}

// Seeded property test: conics made from two random lines (some horizontal, vertical or
// parallel, at random scales and signs) split back into the same two lines.
TEST(SplitLinePairProperties, RecoversTheLines) {
    std::mt19937_64 rng(1109);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> constant(-100.0, 100.0);
    std::uniform_int_distribution<int> decade(-3, 3);
    const double pi = std::numbers::pi;
    for (int i = 0; i < 4000; ++i) {
        const int shape = static_cast<int>(rng() % 10);
        double t1 = pi * unit(rng);
        double t2 = pi * unit(rng);
        if (shape == 0) t1 = pi / 2;  // a horizontal line: no x^2 term
        if (shape == 1) t1 = 0;       // a vertical line: no y^2 term
        if (shape == 2) {             // both: the x y = 0 type
            t1 = pi / 2;
            t2 = 0;
        }
        if (shape == 3) t2 = t1;  // parallel
        if (shape > 3) {
            // Keep crossing lines at least 0.05 apart in angle.
            const double gap = std::fabs(std::remainder(t1 - t2, pi));
            if (gap < 0.05) t2 = t1 + 0.05 + unit(rng);
        }
        const double c1 = constant(rng);
        double c2 = constant(rng);
        if (shape == 3 && std::fabs(c1 - c2) < 1) c2 = c1 + 1;
        const s_line a(std::cos(t1), std::sin(t1), c1);
        const s_line b(std::cos(t2), std::sin(t2), c2);
        const double factor = std::pow(10.0, decade(rng)) * (unit(rng) < 0.5 ? -1 : 1);
        s_line l1;
        s_line l2;
        FormOfLinePair(a, b, factor).SplitLinePair(l1, l2);
        const auto matches = [](const s_line& got, const s_line& want) {
            return static_cast<bool>(
                IsSameLine(got, want.n.x.GetValue(), want.n.y.GetValue(), want.c.GetValue(), 1e-9));
        };
        EXPECT_TRUE((matches(l1, a) && matches(l2, b)) || (matches(l1, b) && matches(l2, a)))
            << "case " << i << " shape " << shape << ": (" << l1.n.x.GetValue() << ", "
            << l1.n.y.GetValue() << ", " << l1.c.GetValue() << ") (" << l2.n.x.GetValue() << ", "
            << l2.n.y.GetValue() << ", " << l2.c.GetValue() << ")";
    }
}

// Seeded property test: a point lies on the image conic exactly where its preimage lies on the
// conic, so the transformed form at the image point has the original value.
TEST(QuadraticFormProperties, TransformKeepsValuesAtImagePoints) {
    std::mt19937_64 rng(1105);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> factor(0.3, 3.0);
    for (int i = 0; i < 3000; ++i) {
        const transform t = transform::Compose(
            transform::Compose(transform::Translation({20 * unit(rng), 20 * unit(rng)}),
                               transform::Rotation(4 * unit(rng))),
            transform::Scaling(factor(rng), factor(rng) * (unit(rng) < 0 ? -1 : 1)));
        const quadratic_form q(unit(rng), unit(rng), unit(rng), 5 * unit(rng), 5 * unit(rng),
                               20 * unit(rng));
        quadratic_form image = q;
        image.Transform(t);
        const s_point p(10 * unit(rng), 10 * unit(rng));
        const double before = q.Evaluate(p).GetValue();
        const double after = image.Evaluate(transform::ApplyToPoint(t, p)).GetValue();
        ASSERT_NEAR(after, before, 1e-9 * (100 + std::fabs(before)));
    }
}

}  // namespace test_quadratic_form
}  // namespace qb
