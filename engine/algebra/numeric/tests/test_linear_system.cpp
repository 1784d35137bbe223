/*
 * Checks SolveLinearSystem on small dense systems, looking separately at its return value, its
 * status output and the solution vector. Most tests go through Solve, which plants sentinels, runs
 * the solver once in its constructor and keeps the outcome for ExpectSolution or ExpectUntouched.
 * Matrices are flat arrays in row order, whose row length may exceed the number of unknowns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/algebra/numeric/linear_system.h"
#include "engine/numeric/hbreal.h"

namespace qb {
namespace test_linear_system {

std::vector<HBReal> Reals(std::initializer_list<double> values) {
    return std::vector<HBReal>(values.begin(), values.end());
}

// Solves with a fresh copy of M and b; x starts filled with 42 so that an
// untouched x is visible.
struct Solve {
    int result = -1;
    int status = -1;
    std::vector<HBReal> x;

    // M and b are taken by value because the solver gets non-const pointers to them; the caller's
    // vectors stay intact whatever elimination does.
    Solve(int n, std::vector<HBReal> M, std::vector<HBReal> b, int rowLength)
        : x(static_cast<std::size_t>(n), HBReal(42.0)) {
        status = 7;  // must be reset
        result = SolveLinearSystem(n, M.data(), b.data(), x.data(), &status, rowLength);
    }
};

void ExpectSolution(const Solve& s, std::initializer_list<double> expected, double tol) {
    // Guards the s.x[i] accesses below. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(s.x.size(), expected.size());
    std::size_t i = 0;
    for (double e : expected) {
        EXPECT_TRUE(s.x[i].IsFinite()) << i;
        EXPECT_NEAR(s.x[i].GetValue(), e, tol) << i;
        ++i;
    }
}

// Compares exactly, so a solver that fills in even one element before reporting a singular system
// is caught.
void ExpectUntouched(const Solve& s) {
    for (const HBReal& v : s.x) EXPECT_TRUE(v == HBReal(42.0));
}

TEST(SolveLinearSystem, RegularThreeByThree) {
    const Solve s(3, Reals({2, 1, -1, -3, -1, 2, -2, 1, 2}), Reals({8, -11, -3}), 3);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.status, 0);
    ExpectSolution(s, {2, 3, -1}, 1e-12);
}

TEST(SolveLinearSystem, PivotingSwapsRows) {
    // A zero on the diagonal: the first column's pivot is in the second row.
    const Solve s(2, Reals({0, 1, 1, 0}), Reals({2, 3}), 2);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.status, 0);
    ExpectSolution(s, {3, 2}, 0.0);
}

TEST(SolveLinearSystem, PartialPivotingKeepsSmallPivotsAccurate) {
    // Without a row exchange the 1e-10 pivot would cost about ten digits.
    const Solve s(2, Reals({1e-10, 1, 1, 1}), Reals({1, 2}), 2);
    EXPECT_EQ(s.status, 0);
    // Subtracting the first row from the second gives (1 - 1e-10)x = 1; y = 2 - x then gives the
    // other value.
    ExpectSolution(s, {1.0 / (1.0 - 1e-10), (1.0 - 2e-10) / (1.0 - 1e-10)}, 1e-15);
}

TEST(SolveLinearSystem, RowsLongerThanTheSystem) {
    // A 2 x 2 system stored in rows of 3; the third column is never read.
    const Solve s(2, Reals({2, 1, 99, 1, 3, -99}), Reals({5, 10}), 3);
    EXPECT_EQ(s.status, 0);
    // 2*1 + 3 = 5 and 1 + 3*3 = 10. With a row length of 2 the second row would wrongly start at
    // 99.
    ExpectSolution(s, {1, 3}, 1e-14);
}

TEST(SolveLinearSystem, LargerSystemHasSmallResidual) {
    constexpr int n = 6;
    std::vector<double> a(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i * n + j] = std::sin(1.0 + i * 7 + j * 3) + (i == j ? 3 : 0);
    std::vector<double> expected = {1, -2, 3.5, 0.25, -7, 11};
    std::vector<HBReal> M(a.begin(), a.end());
    std::vector<HBReal> b(n);
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = 0; j < n; ++j) sum += a[i * n + j] * expected[j];
        b[i] = HBReal(sum);
    }
    std::vector<HBReal> x(n);
    int status = -1;
    EXPECT_EQ(SolveLinearSystem(n, M.data(), b.data(), x.data(), &status, n), 0);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i].GetValue(), expected[i], 1e-12) << i;
}

TEST(SolveLinearSystem, SingularSystemsLeaveXUnchanged) {
    struct Case {
        const char* name;
        int n;
        std::vector<HBReal> M, b;
    };
    // In the zero middle pivot case column two is twice column one, so clearing the first clears
    // both. Rows 1 to 9 satisfy row1 + row3 = 2*row2, but rounding may leave a tiny last pivot
    // instead of 0. The 1e-13 system has the solution (1e13, 1) and still counts as singular.
    const Case cases[] = {
        {"zero first column", 2, Reals({0, 1, 0, 2}), Reals({1, 2})},
        {"zero middle pivot", 3, Reals({1, 2, 3, 2, 4, 7, 3, 6, 1}), Reals({1, 2, 3})},
        // Only the last pivot vanishes: the elimination itself never stops.
        {"dependent rows", 2, Reals({1, 2, 2, 4}), Reals({1, 2})},
        {"dependent rows, rounding", 3, Reals({1, 2, 3, 4, 5, 6, 7, 8, 9}), Reals({1, 2, 3})},
        {"pivot below 1e-12", 2, Reals({1e-13, 0, 0, 1}), Reals({1, 1})},
        {"all zero", 3, Reals({0, 0, 0, 0, 0, 0, 0, 0, 0}), Reals({0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Solve s(c.n, c.M, c.b, c.n);
        EXPECT_EQ(s.result, 1);
        EXPECT_EQ(s.status, 1);
        ExpectUntouched(s);
    }
}

TEST(SolveLinearSystem, OneUnknown) {
    const Solve regular(1, Reals({4}), Reals({2}), 1);
    EXPECT_EQ(regular.result, 1);  // the one-unknown case always answers 1
    EXPECT_EQ(regular.status, 0);
    ExpectSolution(regular, {0.5}, 0.0);

    // The pivot's magnitude decides, whatever its sign. As the result is 1 here too, only status
    // tells these from the regular case.
    for (double m : {0.0, 1e-20, -1e-13}) {
        SCOPED_TRACE(m);
        const Solve singular(1, Reals({m}), Reals({2}), 1);
        EXPECT_EQ(singular.result, 1);
        EXPECT_EQ(singular.status, 1);
        ExpectUntouched(singular);
    }
}

TEST(SolveLinearSystem, EmptySystemDoesNothing) {
    int status = 5;
    // With n = 0 the null pointers must not be followed, yet status still has to change from 5 to
    // 0.
    EXPECT_EQ(SolveLinearSystem(0, nullptr, nullptr, nullptr, &status, 0), 0);
    EXPECT_EQ(status, 0);
}

}  // namespace test_linear_system
}  // namespace qb
