// The symbolic quadratic solver and the intersection of a line with a conic, through a
// recording variable provider.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/algebra/quadratic_solver.h"
#include "engine/algebra/tests/polynomial_test_support.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/expr/nodes/rv_real.h"

namespace qb {
namespace test_quadratic_solver {

using namespace polynomial_test;

// Reads the present numeric value a scalar carries, so expected numbers can be compared without
// depending on how the expression is written.
double ValueOf(const SymScalar& s) { return s.Value().GetValue(); }

// Each test gets a fresh solver and a provider that records what the solver names. Both outputs
// start at -99, so a root that still prints as (-99) was not written by the call.
class QuadraticSolver : public ::testing::Test {
  protected:
    test_doubles::RecordingVariableProvider provider;
    // Members are initialised in declaration order, so the provider must stay declared above the
    // solver that is built from it.
    IntersectionSolver solver{provider};
    SymScalar t1 = Int(-99);
    SymScalar t2 = Int(-99);
};

TEST_F(QuadraticSolver, ZeroLeadingCoefficientGivesTheLinearRoot) {
    // With a = 0 the equation is 2t - 4 = 0. The root is kept as the quotient 4 * 2^-1, whose
    // value is 2.
    EXPECT_EQ(solver.SolveQuadratic(Int(0), Int(2), Int(-4), t1, t2, false), 1);
    EXPECT_EQ(t1.ToText(), L"(4*(2)^((-1)))");
    EXPECT_DOUBLE_EQ(ValueOf(t1), 2);
    // The count is 1, yet t2 is written as well: it shares the node of t1.
    EXPECT_TRUE(t2.SameNode(t1));
    // The equation c = 0 has no parameter: the root 0.
    EXPECT_EQ(solver.SolveQuadratic(Int(0), Int(0), Int(5), t1, t2, true), 1);
    EXPECT_EQ(t1.ToText(), L"0");
    // Before this call t2 held the linear root 2, so reading 0 shows that both outputs are written
    // here, even with exactRootsOnly set.
    EXPECT_EQ(t2.ToText(), L"0");
    // Neither degenerate case needs a square root, so nothing was named.
    EXPECT_TRUE(provider.Records().empty());
}

TEST_F(QuadraticSolver, TwoRootsShareOneNamedSquareRoot) {
    // t^2 - 3t + 2: roots 2 and 1.
    EXPECT_EQ(solver.SolveQuadratic(Int(1), Int(-3), Int(2), t1, t2, false), 2);
    // An ASSERT, because the following lines index the first record.
    ASSERT_EQ(provider.Records().size(), 1u);
    // The discriminant is 9 - 8 = 1, recorded as an unevaluated expression in which the
    // subtraction appears as adding -1 times the product 4 * 2.
    EXPECT_EQ(provider.Records()[0].definition.ToText(), L"((((-3)*(-3))+((-1)*(4*2))))^(1/2)");
    EXPECT_EQ(provider.Records()[0].flag, 0);
    // ((-b) + r) / (2a) with the operators' shortcuts (2 * 1 is 2, not 1 * 2 / ...).
    EXPECT_EQ(t1.ToText(), L"((3+\x3C6[0])*1*(2)^((-1)))");
    // Both roots refer to the same name, here with a minus sign: (3 + 1) / 2 = 2 and (3 - 1) / 2 =
    // 1. Naming the square root a second time would fail the record count above.
    EXPECT_EQ(t2.ToText(), L"((3+((-1)*\x3C6[0]))*1*(2)^((-1)))");
    EXPECT_DOUBLE_EQ(ValueOf(t1), 2);
    EXPECT_DOUBLE_EQ(ValueOf(t2), 1);
}

// Covers a leading coefficient that is symbolically present but numerically negligible, where the
// last argument decides between conditional roots and a single linear one.
TEST_F(QuadraticSolver, SmallLeadingCoefficient) {
    // Not exactly zero (a real node this small would count as zero itself).
    const SymScalar small = Var(L"a", 1e-10);
    // Without exactRootsOnly: if-zero roots whose present values are the linear root.
    EXPECT_EQ(solver.SolveQuadratic(small, Int(2), Int(-4), t1, t2, false), 2);
    EXPECT_TRUE(t1.IsTag(NodeTag::IfZero));
    EXPECT_TRUE(t2.IsTag(NodeTag::IfZero));
    EXPECT_DOUBLE_EQ(ValueOf(t1), 2);
    // The plain quadratic formula would put one root near -2e10 for a = 1e-10. A value of 2 in
    // both outputs shows that the linear branch, 2t - 4 = 0, is the one in force.
    EXPECT_DOUBLE_EQ(ValueOf(t2), 2);
    // With it: the linear root alone, t2 untouched.
    SymScalar u1 = Int(-99);
    SymScalar u2 = Int(-99);
    EXPECT_EQ(solver.SolveQuadratic(small, Int(2), Int(-4), u1, u2, true), 1);
    EXPECT_DOUBLE_EQ(ValueOf(u1), 2);
    // In this case the second output keeps its starting value, so a caller has to go by the
    // returned count before reading it.
    EXPECT_EQ(u2.ToText(), L"(-99)");
}

TEST_F(QuadraticSolver, ExactRootsOnlyWritesADoubleRootOnce) {
    // t^2 + 2t + 1 (discriminant 0), and a discriminant within 1e-8 of 0.
    EXPECT_EQ(solver.SolveQuadratic(Int(1), Int(2), Int(1), t1, t2, true), 1);
    EXPECT_DOUBLE_EQ(ValueOf(t1), -1);
    EXPECT_EQ(t2.ToText(), L"(-99)");
    // The discriminant is 4 - 4(1 + 1e-10) = -4e-10. It is slightly negative but within the
    // tolerance, so it still counts as one double root instead of no real root.
    EXPECT_EQ(solver.SolveQuadratic(Int(1), Int(2), SymScalar(HBReal(1 + 1e-10)), t1, t2, true), 1);
    // Neither call above introduced a square root. This check has to come before the next call,
    // which runs without exactRootsOnly.
    EXPECT_TRUE(provider.Records().empty());
    // Without exactRootsOnly the same double root is reported as two roots, both -1.
    EXPECT_EQ(solver.SolveQuadratic(Int(1), Int(2), Int(1), t1, t2, false), 2);
    EXPECT_DOUBLE_EQ(ValueOf(t1), -1);
    EXPECT_DOUBLE_EQ(ValueOf(t2), -1);
}

// Checks the solver by its defining property instead of by expected text: each root is put back
// into a t^2 + b t + c, and the result has to vanish up to rounding.
TEST_F(QuadraticSolver, RootsSubstitutedBackGiveZero) {
    // The fixed seed repeats the same coefficients on every run, so a failing trial can be
    // reproduced.
    RandomPolynomials random(31337);
    for (int trial = 0; trial < 200; ++trial) {
        // Coefficients are numbers or variables with values, the discriminant positive.
        const auto coefficient = [&](const wchar_t* name) {
            if (random.Between(0, 1) == 0) return random.Coefficient(true);
            // The trial number is part of the name, which keeps the variables of different trials
            // apart.
            return Var(name + std::to_wstring(trial), random.Real(-5, 5));
        };
        const SymScalar a = coefficient(L"a");
        const SymScalar b = coefficient(L"b");
        const SymScalar c = coefficient(L"c");
        const double av = ValueOf(a);
        const double bv = ValueOf(b);
        const double cv = ValueOf(c);
        // Trials without real roots are skipped, and so are leading coefficients near zero, which
        // belong to the linear case tested above.
        if (bv * bv - 4 * av * cv < 0 || std::fabs(av) < 1e-3) continue;
        ASSERT_EQ(solver.SolveQuadratic(a, b, c, t1, t2, false), 2);
        for (const SymScalar& t : {t1, t2}) {
            // The residual is built symbolically from the solver's own output, so the roots must
            // also work as operands of further expressions.
            const SymScalar residual = a * t * t + b * t + c;
            // Rounding grows with the size of the terms, and the tolerance grows with it: for b =
            // 5 and t = 1000 it is about 5e-6 instead of 1e-9.
            EXPECT_NEAR(ValueOf(residual), 0,
                        1e-9 * (1 + std::fabs(bv * ValueOf(t)) + std::fabs(cv)))
                << a.ToText() << " " << b.ToText() << " " << c.ToText();
        }
    }
}

// --- Line and conic --------------------------------------------------------------------

class LineConic : public QuadraticSolver {
  protected:
    // Coefficients are addressed from index 1, so the arrays are larger than the number of entries
    // the tests fill. In u and v the tests read x at index 1 and y at index 2.
    std::array<SymScalar, 13> a;
    std::array<SymScalar, 2> b;
    std::array<SymScalar, 22> q;
    std::array<SymScalar, 3> u;
    std::array<SymScalar, 3> v;
    std::array<SymScalar, 3> scratch;
    // Starts at a value that no test expects, so a 0 or 1 read afterwards was written by the
    // solver.
    int32_t status = -1;

    // Sets every array entry to an explicit zero, so coefficients that Line and Conic do not set
    // are 0.
    LineConic() {
        a.fill(Int(0));
        b.fill(Int(0));
        q.fill(Int(0));
        u.fill(Int(0));
        v.fill(Int(0));
        scratch.fill(Int(0));
    }
    // The line a11 x + a12 y = r.
    void Line(const SymScalar& a11, const SymScalar& a12, const SymScalar& r) {
        a[6] = a11;
        a[7] = a12;
        b[1] = r;
    }
    // The conic A x^2 + B xy + C y^2 + D x + E y + F = 0 as a symmetric matrix.
    void Conic(const SymScalar& ca, const SymScalar& cb, const SymScalar& cc, const SymScalar& cd,
               const SymScalar& ce, const SymScalar& cf) {
        // In a symmetric matrix a mixed term occurs twice, so each copy gets half: for B = 3 the
        // entries 3/2 and 3/2 add up to 3xy again.
        const SymScalar half = Q(1, 2);
        q[7] = ca;
        q[14] = cc;
        q[21] = cf;
        // Entry (row, column), counted from 1, lies at 6 * row + column: (1,2) is index 8 and its
        // mirror (2,1) is 13. Both have to be set together to keep the matrix symmetric.
        q[8] = q[13] = cb * half;
        q[9] = q[19] = cd * half;
        q[15] = q[20] = ce * half;
    }
    void UnitCircle() { Conic(Int(1), Int(0), Int(1), Int(0), Int(0), Int(-1)); }
    int32_t Solve() {
        // The first argument has to fit the array sizes: these arrays are accepted for 2 and
        // refused for 3.
        return solver.IntersectLinearWithQuadric(2, a, b, u, v, status, q, 0, scratch);
    }
};

// The line y = 1 touches the unit circle at (0, 1). Substituting gives x^2 = 0, and the double
// solution is still reported as two points.
TEST_F(LineConic, HorizontalTangentGivesTheSamePointTwice) {
    Line(Int(0), Int(1), Int(1));
    UnitCircle();
    EXPECT_EQ(Solve(), 2);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(ValueOf(u[1]), 0);
    EXPECT_DOUBLE_EQ(ValueOf(u[2]), 1);
    EXPECT_DOUBLE_EQ(ValueOf(v[1]), 0);
    EXPECT_DOUBLE_EQ(ValueOf(v[2]), 1);
    // The x coordinate stays symbolic: the named square root, at present 0, divided by 2.
    EXPECT_EQ(u[1].ToText(), L"(\x3C6[0]*1*(2)^((-1)))");
    // Only the square root is named: the parametrisation is exact (0 and 1).
    EXPECT_EQ(provider.Records().size(), 1u);
    EXPECT_EQ(u[2].ToText(), L"1");
}

// The line x = 2 would need y^2 = -3. The count and status are the same as for a real
// intersection, so only the indeterminate y values tell a caller that the line misses the circle.
TEST_F(LineConic, LineMissingTheCircleGivesIndeterminatePoints) {
    Line(Int(1), Int(0), Int(2));
    UnitCircle();
    EXPECT_EQ(Solve(), 2);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(ValueOf(u[1]), 2);
    EXPECT_TRUE(u[2].Value().IsIndeterminate()) << u[2].Value().ToString(6);
    EXPECT_TRUE(v[2].Value().IsIndeterminate());
}

// With both coefficients zero there is no line, which is reported by the count 0 together with
// status 1.
TEST_F(LineConic, SingularLine) {
    Line(Int(0), Int(0), Int(1));
    UnitCircle();
    EXPECT_EQ(Solve(), 0);
    EXPECT_EQ(status, 1);
    // The arrays started at 0, so the solver writes these entries even when it finds nothing. They
    // are not coordinates of an intersection.
    EXPECT_EQ(u[2].ToText(), L"1");
    EXPECT_EQ(v[2].ToText(), L"1");
}

TEST_F(LineConic, ShortArraysAreRefused) {
    std::array<SymScalar, 5> shortA;
    shortA.fill(Int(0));
    // Five entries cannot hold the line's coefficients, which lie at indexes 6 and 7. The call has
    // to throw instead of reading past the end.
    EXPECT_THROW(solver.IntersectLinearWithQuadric(2, shortA, b, u, v, status, q, 0, scratch),
                 std::invalid_argument);
    // Here the arrays keep their full size and the first argument asks for more than they hold.
    EXPECT_THROW(solver.IntersectLinearWithQuadric(3, a, b, u, v, status, q, 0, scratch),
                 std::invalid_argument);
}

TEST_F(LineConic, RandomLinesThroughRandomConicsMeetThemOnBoth) {
    RandomPolynomials random(4711);
    int checked = 0;
    for (int trial = 0; trial < 100; ++trial) {
        const auto named = [&](const std::wstring& name, double value) {
            return Var(name + std::to_wstring(trial), value);
        };
        // A line through a point of the conic, so that it meets it.
        const double px = random.Real(-2, 2);
        const double py = random.Real(-2, 2);
        const double la = random.Real(-1, 1);
        const double lb = random.Real(-1, 1);
        // The right-hand side is computed from (px, py), which puts that point on the line.
        Line(named(L"p", la), named(L"q", lb), named(L"r", la * px + lb * py));
        double c[6];
        // F is drawn as well, although it is replaced below. Leaving it out would shift the random
        // sequence of all later trials.
        for (double& k : c) k = random.Real(-1, 1);
        // F chosen so that (px, py) lies on the conic.
        c[5] = -(c[0] * px * px + c[1] * px * py + c[2] * py * py + c[3] * px + c[4] * py);
        Conic(named(L"A", c[0]), named(L"B", c[1]), named(L"C", c[2]), named(L"D", c[3]),
              named(L"E", c[4]), named(L"F", c[5]));
        const int32_t count = Solve();
        ASSERT_GE(count, 1);
        for (const auto* s : {&u, &v}) {
            const double x = ValueOf((*s)[1]);
            const double y = ValueOf((*s)[2]);
            // A point without finite coordinates cannot be tested. The count at the end keeps this
            // skip from emptying the test.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            const double line = la * x + lb * y - (la * px + lb * py);
            const double conic =
                c[0] * x * x + c[1] * x * y + c[2] * y * y + c[3] * x + c[4] * y + c[5];
            // The line's residual grows linearly with the coordinates and the conic's with their
            // squares, so the two tolerances scale differently.
            EXPECT_NEAR(line, 0, 1e-7 * (1 + std::fabs(x) + std::fabs(y)));
            EXPECT_NEAR(conic, 0, 1e-6 * (1 + x * x + y * y));
            ++checked;
        }
    }
    // At most 200 points are possible, two for each of 100 trials, and more than three quarters of
    // them must have been checked.
    EXPECT_GT(checked, 150);
}

}  // namespace test_quadratic_solver
}  // namespace qb
