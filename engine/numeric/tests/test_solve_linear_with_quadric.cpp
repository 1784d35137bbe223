#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/solve_linear_with_quadric.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_solve_linear_with_quadric {

using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;

const s_point kUnwritten(777, 777);

struct Intersection {
    int count;
    int status;
    s_point p1 = kUnwritten;
    s_point p2 = kUnwritten;
};

Intersection Intersect(const quadratic_form& form, double a, double b, double c) {
    Intersection r{};
    r.p1 = kUnwritten;
    r.p2 = kUnwritten;
    r.status = -1;
    r.count = form.IntersectLine(a, b, c, r.p1, r.p2, r.status);
    return r;
}

const quadratic_form kUnitCircle;

TEST(IntersectConicWithLine, UnitCircleAndVerticalLine) {
    const Intersection r = Intersect(kUnitCircle, 1, 0, 0);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 2);
    // x is the pivot, y the parameter; P1 has the plus-sign root, the larger y.
    EXPECT_TRUE(IsVectorNear(r.p1, 0, 1));
    EXPECT_TRUE(IsVectorNear(r.p2, 0, -1));
}

TEST(IntersectConicWithLine, TangentGivesTwoEqualPoints) {
    const Intersection r = Intersect(kUnitCircle, 0, 1, -1);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 2);
    EXPECT_TRUE(IsVectorNear(r.p1, 0, 1));
    EXPECT_TRUE(IsVectorNear(r.p2, 0, 1));
}

TEST(IntersectConicWithLine, MissingLineWritesNothing) {
    const Intersection r = Intersect(kUnitCircle, 1, 0, -2);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(IsVectorNear(r.p1, 777, 777));
    EXPECT_TRUE(IsVectorNear(r.p2, 777, 777));
}

TEST(IntersectConicWithLine, NoLineReportsStatus) {
    const Intersection r = Intersect(kUnitCircle, 1e-13, -5e-13, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(IsVectorNear(r.p1, 777, 777));
}

// The line y = 0 lies in the line pair x y = 0: every coefficient along it vanishes and the
// point with parameter 0 stands for the whole line.
TEST(IntersectConicWithLine, LineInsideDegenerateConic) {
    const quadratic_form xy(0, 0, 0.5, 0, 0, 0);
    const Intersection r = Intersect(xy, 0, 1, 0);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 1);
    EXPECT_TRUE(IsVectorNear(r.p1, 0, 0));
    EXPECT_TRUE(IsVectorNear(r.p2, 777, 777));
}

// A line parallel to a line pair and off it meets the conic nowhere: the quadratic along it is
// a non-zero constant, which must not produce a point.
TEST(IntersectConicWithLine, LineBetweenParallelLinesMisses) {
    const quadratic_form parallel(1, 0, 0, 0, 0, -1);  // x = 1 and x = -1
    const Intersection between = Intersect(parallel, 1, 0, 0);
    EXPECT_EQ(between.status, 0);
    EXPECT_EQ(between.count, 0);
    EXPECT_TRUE(IsVectorNear(between.p1, 777, 777));
    const Intersection on = Intersect(parallel, 1, 0, -1);
    ASSERT_EQ(on.count, 1);
    EXPECT_TRUE(IsVectorNear(on.p1, 1, 0));
}

TEST(IntersectConicWithLine, EqualCoefficientsPivotOnX) {
    // x + y = 0: |a| = |b|, so x is the pivot and y the parameter: P1 has the larger y.
    const Intersection r = Intersect(kUnitCircle, 1, 1, 0);
    ASSERT_EQ(r.count, 2);
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(IsVectorNear(r.p1, -h, h, 1e-15));
    EXPECT_TRUE(IsVectorNear(r.p2, h, -h, 1e-15));
    // With |b| > |a| x is the parameter: P1 has the larger x.
    const Intersection s = Intersect(kUnitCircle, 1, 1.0000001, 0);
    ASSERT_EQ(s.count, 2);
    EXPECT_GT(s.p1.x.GetValue(), s.p2.x.GetValue());
}

// The numbering of the two points follows the plus sign of the root, so a slightly moved line
// keeps each point in its slot (away from |a| = |b|, where the parameter changes).
TEST(IntersectConicWithLine, BranchStaysOnItsPointUnderSmallMoves) {
    const quadratic_form hyperbola(1, -2, 0.3, -0.5, 0.2, -1);
    const double a = 0.4;
    const double b = 1.3;
    const double c = -0.2;
    const Intersection base = Intersect(hyperbola, a, b, c);
    ASSERT_EQ(base.count, 2);
    std::mt19937_64 rng(118);
    std::uniform_real_distribution<double> jitter(-1e-7, 1e-7);
    for (int i = 0; i < 200; ++i) {
        const Intersection moved =
            Intersect(hyperbola, a + jitter(rng), b + jitter(rng), c + jitter(rng));
        ASSERT_EQ(moved.count, 2);
        EXPECT_TRUE(IsVectorNear(moved.p1, base.p1.x.GetValue(), base.p1.y.GetValue(), 1e-5));
        EXPECT_TRUE(IsVectorNear(moved.p2, base.p2.x.GetValue(), base.p2.y.GetValue(), 1e-5));
    }
}

// --- The general solver --------------------------------------------------------------------------

// x^2 + y^2 + z^2 - r2 as a 1-based 4 x 4 matrix.
QuadricMatrix Sphere(double r2) {
    QuadricMatrix q{};
    q[1][1] = 1;
    q[2][2] = 1;
    q[3][3] = 1;
    q[4][4] = -r2;
    return q;
}

double SphereValue(const QuadricVector& x, double r2) {
    return x[1].GetValue() * x[1].GetValue() + x[2].GetValue() * x[2].GetValue() +
           x[3].GetValue() * x[3].GetValue() - r2;
}

TEST(SolveLinearWithQuadric, TwoEquationsInThreeVariablesKeepTheCallersOrder) {
    // 2 z = 1 and x - y = 0 with the unit sphere: complete pivoting exchanges columns 1 and 3.
    QuadricLinearRows A{};
    QuadricVector b{};
    A[1] = {0, 0, 0, 2};
    b[1] = 1;
    A[2] = {0, 1, -1, 0};
    b[2] = 0;
    QuadricMatrix Q = Sphere(1);
    QuadricVector x1{};
    QuadricVector x2{};
    QuadricVector w{};
    int status = -1;
    ASSERT_EQ(SolveLinearWithQuadric(3, A, b, x1, x2, status, Q, 0, w), 2);
    EXPECT_EQ(status, 0);
    const double v = std::sqrt(0.375);
    for (const QuadricVector* x : {&x1, &x2}) {
        EXPECT_TRUE(IsFiniteNear((*x)[3], 0.5));
        EXPECT_TRUE(IsFiniteNear((*x)[1], (*x)[2].GetValue()));
        EXPECT_NEAR(std::fabs((*x)[1].GetValue()), v, 1e-15);
    }
    EXPECT_NEAR(x1[1].GetValue(), -x2[1].GetValue(), 1e-15);
}

TEST(SolveLinearWithQuadric, ExtraFreeVariableTakesItsValueFromItsOwnIndex) {
    // 0.5 x + y + 3 z = 1 on the sphere of radius 2: x has the smallest coefficient and becomes
    // the extra free variable with w[1]; y carries the roots; z is solved for.
    QuadricLinearRows A{};
    QuadricVector b{};
    A[1] = {0, 0.5, 1, 3};
    b[1] = 1;
    QuadricMatrix Q = Sphere(4);
    QuadricVector x1{};
    QuadricVector x2{};
    QuadricVector w{};
    w[1] = 0.2;
    w[3] = 99;  // not a free variable: never read into a solution
    int status = -1;
    ASSERT_EQ(SolveLinearWithQuadric(3, A, b, x1, x2, status, Q, 1, w), 2);
    EXPECT_EQ(status, 0);
    for (const QuadricVector* x : {&x1, &x2}) {
        EXPECT_TRUE(IsFiniteNear((*x)[1], 0.2));
        EXPECT_NEAR(0.5 * (*x)[1].GetValue() + (*x)[2].GetValue() + 3 * (*x)[3].GetValue(), 1,
                    1e-14);
        EXPECT_NEAR(SphereValue(*x, 4), 0, 1e-13);
    }
    // y is the parameter: x1 has the plus-sign root, the larger y (c0 > 0).
    EXPECT_GT(x1[2].GetValue(), x2[2].GetValue());
}

TEST(SolveLinearWithQuadric, DegenerateLinearPart) {
    // No pivot at all: status 1, nothing written.
    {
        QuadricLinearRows A{};
        QuadricVector b{};
        QuadricMatrix Q = Sphere(1);
        QuadricVector x1{};
        QuadricVector x2{};
        QuadricVector w{};
        x1[1] = 5;
        x2[3] = 6;
        int status = 0;
        EXPECT_EQ(SolveLinearWithQuadric(3, A, b, x1, x2, status, Q, 0, w), 0);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(IsFiniteNear(x1[1], 5));
        EXPECT_TRUE(IsFiniteNear(x2[3], 6));
    }
    // Two dependent equations: the last reduced pivot vanishes. Position n - p of both
    // solutions holds the 1 set for the free variable; the rest is unchanged.
    {
        QuadricLinearRows A{};
        QuadricVector b{};
        A[1] = {0, 1, 1, 1};
        b[1] = 1;
        A[2] = {0, 2, 2, 2};
        b[2] = 2;
        QuadricMatrix Q = Sphere(1);
        QuadricVector x1{};
        QuadricVector x2{};
        QuadricVector w{};
        int status = 0;
        EXPECT_EQ(SolveLinearWithQuadric(3, A, b, x1, x2, status, Q, 0, w), 0);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(IsFiniteNear(x1[3], 1));
        EXPECT_TRUE(IsFiniteNear(x2[3], 1));
        EXPECT_TRUE(IsFiniteNear(x1[1], 0));
    }
}

// Sizes outside the fixed arrays, or no equation at all, are reported instead of read past.
TEST(SolveLinearWithQuadric, SizesOutOfRange) {
    for (const auto& [n, p] :
         {std::pair{5, 0}, std::pair{1, 0}, std::pair{3, 2}, std::pair{3, -1}, std::pair{0, 0}}) {
        QuadricLinearRows A{};
        QuadricVector b{};
        QuadricMatrix Q{};
        QuadricVector x1{};
        QuadricVector x2{};
        QuadricVector w{};
        int status = 0;
        EXPECT_EQ(SolveLinearWithQuadric(n, A, b, x1, x2, status, Q, p, w), 0) << n << " " << p;
        EXPECT_EQ(status, 1) << n << " " << p;
    }
}

TEST(SolveLinearWithQuadricSteps, PivotSearchAndColumnBookkeeping) {
    QuadricLinearRows A{};
    A[1] = {0, 1, -3, 2};
    A[2] = {0, 3, 0, -3};
    int R = 0;
    int C = 0;
    int status = 0;
    // Three entries of magnitude 3: the first in row-major order wins.
    FindPivot(3, A, 1, R, C, status, 2);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(R, 1);
    EXPECT_EQ(C, 2);
    QuadricLinearRows zero{};
    FindPivot(3, zero, 1, R, C, status, 2);
    EXPECT_EQ(status, 1);

    ColumnSwapList list;
    SwapColumns(2, A, list, 2, 2);  // nothing to exchange, nothing recorded
    EXPECT_EQ(list.count, 0);
    SwapColumns(2, A, list, 1, 2);
    SwapColumns(2, A, list, 2, 3);
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(IsFiniteNear(A[1][1], -3));
    EXPECT_TRUE(IsFiniteNear(A[1][2], 2));
    EXPECT_TRUE(IsFiniteNear(A[1][3], 1));
    // Undoing restores the caller's order: the value of column 1 went to column 3.
    QuadricVector x{};
    x[1] = 10;
    x[2] = 20;
    x[3] = 30;
    UndoColumnSwaps(x, list);
    EXPECT_TRUE(IsFiniteNear(x[1], 30));
    EXPECT_TRUE(IsFiniteNear(x[2], 10));
    EXPECT_TRUE(IsFiniteNear(x[3], 20));
}

TEST(SolveLinearWithQuadricSteps, ChooseFreeColumnOrdersMagnitudes) {
    QuadricLinearRows A{};
    A[1] = {0, 2, -5, 0.5, 2};
    // The smallest magnitude (column 3) goes first.
    EXPECT_EQ(ChooseFreeColumn(4, A, 1, 1), 3);
    // After it moved to column 4: the second smallest is shared by columns 1 and 3; the bubble
    // passes keep equal magnitudes in order, so the later one (column 3) comes out.
    A[1] = {0, 2, -5, 2, 0.5};
    EXPECT_EQ(ChooseFreeColumn(4, A, 1, 2), 3);
    // The conic-line case: |a| >= |b| makes y (column 2) the parameter.
    A[1] = {0, 1, 1};
    EXPECT_EQ(ChooseFreeColumn(2, A, 1, 1), 2);
    A[1] = {0, 1, 2};
    EXPECT_EQ(ChooseFreeColumn(2, A, 1, 1), 1);
}

TEST(SolveLinearWithQuadricSteps, QuadraticAlongLine) {
    // The unit circle along (0, 0) + t (1, 1): 2 t^2 - 1.
    QuadricMatrix Q{};
    Q[1][1] = 1;
    Q[2][2] = 1;
    Q[3][3] = -1;
    QuadricVector W1{};
    QuadricVector W2{};
    W1[1] = 1;
    W1[2] = 1;
    W2[3] = 1;
    HBReal c0;
    HBReal c1;
    HBReal c2;
    QuadraticAlongLine(2, Q, W1, W2, c0, c1, c2);
    EXPECT_TRUE(IsFiniteNear(c0, 2));
    EXPECT_TRUE(IsFiniteNear(c1, 0));
    EXPECT_TRUE(IsFiniteNear(c2, -1));
}

// --- Seeded property test ----------------------------------------------------------------------

// Points produced by the conic-line solver lie on the line and on the conic; a line reported to
// miss the conic really has no real intersection.
TEST(IntersectConicWithLineProperties, PointsLieOnLineAndConic) {
    std::mt19937_64 rng(1118);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> decade(-2, 2);
    int found = 0;
    for (int i = 0; i < 4000; ++i) {
        double k[6];
        for (double& v : k) v = std::pow(10.0, decade(rng)) * unit(rng);
        const quadratic_form form(k[0], k[1], k[2], k[3], k[4], k[5]);
        const double a = unit(rng);
        const double b = unit(rng);
        const double c = 5 * unit(rng);
        s_point P1 = kUnwritten;
        s_point P2 = kUnwritten;
        int status = -1;
        const int count = IntersectConicWithLine(form, a, b, c, P1, P2, status);
        ASSERT_EQ(status, 0);
        // Each term of the line equation and of the conic at p, for relative tolerances.
        const auto lineSize = [&](const s_point& p) {
            return std::fabs(a * p.x.GetValue()) + std::fabs(b * p.y.GetValue()) + std::fabs(c);
        };
        const auto conicSize = [&](const s_point& p) {
            const double x = p.x.GetValue();
            const double y = p.y.GetValue();
            return std::fabs(k[0] * x * x) + std::fabs(k[1] * y * y) + std::fabs(2 * k[2] * x * y) +
                   std::fabs(2 * k[3] * x) + std::fabs(2 * k[4] * y) + std::fabs(k[5]);
        };
        for (int j = 0; j < count; ++j) {
            const s_point& p = j == 0 ? P1 : P2;
            const double onLine = a * p.x.GetValue() + b * p.y.GetValue() + c;
            EXPECT_LE(std::fabs(onLine), 1e-9 * lineSize(p)) << "case " << i;
            EXPECT_LE(std::fabs(form.Evaluate(p).GetValue()), 1e-9 * conicSize(p))
                << "case " << i << " point " << j;
            ++found;
        }
        if (count == 0) {
            // Independently: the line's points p0 + t d give e t^2 + f t + g.
            const double dx = -b;
            const double dy = a;
            const double n2 = a * a + b * b;
            const double x0 = -a * c / n2;
            const double y0 = -b * c / n2;
            const double e = k[0] * dx * dx + k[1] * dy * dy + 2 * k[2] * dx * dy;
            const double f = 2 * (k[0] * x0 * dx + k[1] * y0 * dy + k[2] * (x0 * dy + y0 * dx) +
                                  k[3] * dx + k[4] * dy);
            const double g = k[0] * x0 * x0 + k[1] * y0 * y0 + 2 * k[2] * x0 * y0 + 2 * k[3] * x0 +
                             2 * k[4] * y0 + k[5];
            const double size = std::fabs(e) + std::fabs(f) + std::fabs(g);
            EXPECT_LT(f * f - 4 * e * g, 1e-9 * size * size) << "case " << i;
            EXPECT_TRUE(IsVectorNear(P1, 777, 777));
        }
    }
    EXPECT_GT(found, 3000);
}

}  // namespace test_solve_linear_with_quadric
}  // namespace qb
