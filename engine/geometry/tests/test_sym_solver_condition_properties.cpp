// Seeded property tests of the circle, side-test, distance, plane and condition solvers:
// on a few thousand random figures every symbolic result, evaluated at the figure's
// values, meets its defining distances, angles and sides and agrees with the numeric
// construction that solves the same problem (the same branch for the same sign).
// Routines without free variables or value-steered forms are also checked after every
// variable has moved, so that a wrong tree cannot hide behind a right cache.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/circles_from_conditions.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/plane_intersections.h"

namespace qb {
namespace test_sym_solver_condition_properties {

using test_doubles::Close;
using test_doubles::RandomFigure;
using test_doubles::RecordingVariableProvider;
using test_doubles::SameLine;
using test_doubles::SamePoint;
using test_doubles::WellCrossing;

// Serves as the number of random figures and as the yardstick for the counters at the end of some
// tests, so changing it moves both together.
constexpr int kFigures = 3000;
constexpr double kPi = std::numbers::pi;

double Norm(const s_vector& v) { return std::hypot(v.x.GetValue(), v.y.GetValue()); }
double Apart(const s_point& a, const s_point& b) { return Norm(a - b); }
// The value of the unit line at p.
double ValueOn(const s_line& line, const s_point& p) {
    // This is the signed distance only because the normal has length 1: for n = (0, 1), c = -1 and
    // p = (5, 3) it is 2, and it would be negative below the line.
    return (Dot(line.n, p) + line.c).GetValue();
}

// Evaluates both coordinates at the variable values of the given state. Points are passed here as
// well as vectors.
s_point PointAt(const RandomFigure& f, const SymVector& p, int state) {
    return s_point(HBReal(f.Evaluate(p.X(), state)), HBReal(f.Evaluate(p.Y(), state)));
}

::testing::AssertionResult Near(double symbolic, double expected) {
    // Close sets the tolerance. Returning an AssertionResult lets ASSERT_TRUE print both numbers
    // when they differ.
    if (Close(symbolic, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << symbolic << " against " << expected;
}

// gtest builds a new fixture for each test, so the generator starts from the same seed every time
// and the figures of one test do not depend on which others ran. The provider hands the solver its
// free variables and records them.
class ConditionSolverProperties : public ::testing::Test {
  protected:
    std::mt19937_64 rng{20261214};
    RecordingVariableProvider provider;
    // Constructed from the provider, so it has to stay below it in the class.
    SymGeometricSolver solver{provider};
};

TEST_F(ConditionSolverProperties, CircleLinePointsFollowTheNumericBranch) {
    // Count the figures that reach each outcome, so that the test cannot pass by skipping nearly
    // everything.
    int solved = 0, missed = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto a = f.NewPoint();
        const auto r = f.NewScalar(L"r", 1, 8);
        const auto line = f.NewLine();
        const auto s = f.NewScalar(L"s", -3, 3);
        // The solver takes the signed distance from the caller. It is an expression too, so it
        // follows the figure into the second state.
        const SymScalar d = SignedDistance(a.symbolic, line.symbolic);
        for (int sign : {1, -1}) {
            // -1 is neither of the accepted results, so a status that is left unwritten fails the
            // comparison below.
            int status = -1, parallelStatus = -1;
            const SymPoint x =
                solver.IntersectCircleLine(a.symbolic, r.symbolic, line.symbolic, d, sign, status);
            // Meets the parallel at signed distance s from the line, again starting from the
            // distance d to the line itself.
            const SymPoint y = solver.IntersectCircleParallel(a.symbolic, r.symbolic, line.symbolic,
                                                              s.symbolic, d, sign, parallelStatus);
            // The points are built once, with the values of state 0. State 1 evaluates the same
            // trees after all variables have moved.
            for (int state : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << "figure " << i << " sign " << sign);
                const s_line m = line.numeric(state);
                const s_point pa = a.numeric(state);
                const double rv = r.numeric(state), sv = s.numeric(state);
                const double dv = ValueOn(m, pa);
                // Near-tangent lines: the half chord amplifies rounding beyond the tolerance.
                if (std::abs(rv * rv - dv * dv) > 0.5) {
                    // The half chord is sqrt(r^2 - d^2). With r = 5 and d = 3 the difference is 16
                    // and the figure counts; with r = 1 and d = 0.9 it is 0.19 and is left out.
                    int numeric = 0;
                    const s_point expected =
                        IntersectCircleWithLine(pa, HBReal(rv), m, sign, &numeric);
                    if (state == 0) {
                        // The status was decided from the values at construction, so it can be
                        // compared in state 0 only. The numeric routine may use several nonzero
                        // codes, which all count as 1 here.
                        ASSERT_EQ(status, numeric == 0 ? 0 : 1);
                    }
                    if (numeric == 0) {
                        // This also runs in state 1 when state 0 had no intersection. The solver
                        // must therefore return the general formula even when it reports a miss.
                        ASSERT_TRUE(SamePoint(f, x, expected, state));
                        const s_point xv = PointAt(f, x, state);
                        // Independent of the numeric routine: the point has distance r from the
                        // centre and lies on the line.
                        ASSERT_TRUE(Near(Apart(xv, pa), rv));
                        ASSERT_NEAR(ValueOn(m, xv), 0, 1e-9 * std::max(1.0, rv));
                        ++solved;
                    } else {
                        ++missed;
                    }
                }
                // The signed distance from the parallel: a centre at 4 from the line is at 3 from
                // the parallel with s = 1.
                const double dp = dv - sv;
                if (std::abs(rv * rv - dp * dp) > 0.5) {
                    int numeric = 0;
                    const s_point expected = PointAtDistancesFromPointAndLine(
                        pa, HBReal(rv), m, HBReal(sv), sign, &numeric);
                    if (state == 0) {
                        ASSERT_EQ(parallelStatus, numeric == 0 ? 0 : 1);
                    }
                    if (numeric == 0) {
                        ASSERT_TRUE(SamePoint(f, y, expected, state));
                    }
                }
            }
        }
    }
    // There are 4 * kFigures attempts: two signs in two states. More than a quarter must have a
    // solution and a fair number must have none.
    EXPECT_GT(solved, kFigures);
    EXPECT_GT(missed, kFigures / 10);
}

TEST_F(ConditionSolverProperties, TouchingPointLiesOnBothCircles) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto c1 = f.NewPoint();
        // The ranges do not overlap, so r2 - r1 is at least 0.5 and the centres stay apart in the
        // inside case as well.
        const auto r1 = f.NewScalar(L"r", 0.5, 4), r2 = f.NewScalar(L"r", 4.5, 8);
        const auto t = f.NewScalar(L"t", -4, 4);
        const bool inside = i % 2 == 1;
        // The second centre at r1 + r2 (outside) or r2 - r1 (inside) from the first, so the
        // circles touch in both states.
        const SymScalar gap = inside ? r2.symbolic - r1.symbolic : r1.symbolic + r2.symbolic;
        // The centre is an expression in the radii and the angle, not a fixed point. That is what
        // keeps the circles touching when the variables move. The unit flag is justified by cos^2
        // + sin^2 = 1.
        const SymPoint c2(c1.symbolic +
                          gap * SymVector(Cos(t.symbolic, false), Sin(t.symbolic, false), true));
        const SymCircle small(c1.symbolic, r1.symbolic), large(c2, r2.symbolic);
        const SymPoint touch = solver.TouchingPointOfCircles(small, large);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_point p1 = c1.numeric(state), p2 = PointAt(f, c2, state);
            const double rv1 = r1.numeric(state), rv2 = r2.numeric(state);
            // One construction covers both cases: go r2 from the large centre towards the small
            // one. Inside, with r1 = 1 and r2 = 5, the small centre is 4 away and the point lies 1
            // beyond it.
            ASSERT_TRUE(SamePoint(f, touch, PointAtDistanceTowards(p2, HBReal(rv2), p1), state));
            const s_point x = PointAt(f, touch, state);
            ASSERT_NEAR(Apart(x, p1), rv1, 1e-9 * 10);
            ASSERT_NEAR(Apart(x, p2), rv2, 1e-9 * 10);
        }
    }
}

TEST_F(ConditionSolverProperties, TangencyPlaneHoldsForTouchingCircles) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto line = f.NewLine();
        const auto r = f.NewScalar(L"r", 0, 3), rho = f.NewScalar(L"\u03c1", 0.1, 5);
        const auto p = f.NewPoint();
        // Alternates the side of the line on which the circle touches.
        const int k = i % 2 == 0 ? 1 : -1;
        // The plane is w . (x, y, rho) = e, where (x, y) is the centre and rho the radius of the
        // unknown circle. It turns tangency to a line into a linear equation.
        SymVector3D w, w0;
        SymScalar e, e0;
        solver.LineTangencyPlane(line.symbolic, r.symbolic, true, k, w, e);
        // The same condition without the unknown radius: the centre is then at the signed distance
        // k*r.
        solver.LineTangencyPlane(line.symbolic, r.symbolic, false, k, w0, e0);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_line m = line.numeric(state);
            const double rv = r.numeric(state), rhov = rho.numeric(state);
            // A centre touching the line from side k: at signed distance k (rho + r).
            const s_point pv = p.numeric(state);
            // Moves the random point along the unit normal by the distance that is lacking: from
            // 1.5 to a target of 4 it adds 2.5 times the normal. Its position along the line
            // remains random.
            const s_point centre(pv + HBReal(k * (rhov + rv) - ValueOn(m, pv)) * m.n);
            const double x = centre.x.GetValue(), y = centre.y.GetValue();
            const auto value = [&](const SymScalar& e) { return f.Evaluate(e, state); };
            const double lhs = value(w.X()) * x + value(w.Y()) * y + value(w.Z()) * rhov;
            // The tolerance is 1e-7, relative to the right-hand side once that exceeds 1.
            ASSERT_NEAR(lhs, value(e), 1e-9 * std::max(1.0, std::abs(value(e))) * 100);
            // Without the radius: the centre at signed distance k r.
            const s_point centre0(pv + HBReal(k * rv - ValueOn(m, pv)) * m.n);
            // The third component must be zero, which is why the sum below leaves it out.
            ASSERT_TRUE(w0.Z().IsZero());
            const double lhs0 =
                value(w0.X()) * centre0.x.GetValue() + value(w0.Y()) * centre0.y.GetValue();
            ASSERT_NEAR(lhs0, value(e0), 1e-9 * std::max(1.0, std::abs(value(e0))) * 100);
        }
    }
}

// Three mutually touching circles: centres at (0, 0), (r1 + r2, 0) and the third left of
// the first two (for the enclosed family: the first encloses the others).
struct TouchingTriple {
    s_point p1, p2, p3;
};

// The third centre is r1 + r3 from the first and r2 + r3 from the second. These add up to more
// than r1 + r2, so the circles meet for positive radii and the status need not be looked at. Three
// radii of 1 give an equilateral triangle with side 2.
TouchingTriple Outside(double r1, double r2, double r3) {
    int status = 0;
    const s_point p1(HBReal(0.0), HBReal(0.0)), p2(HBReal(r1 + r2), HBReal(0.0));
    return {p1, p2, IntersectCircles(p1, HBReal(r1 + r3), p2, HBReal(r2 + r3), 1, &status, p1)};
}

// Here r1 is the enclosing radius, so distances from p1 are differences and the one between p2 and
// p3 is a sum. The third centre exists when r2 + r3 <= r1; the caller draws r1 from 12 upwards and
// the others up to 5.
TouchingTriple Enclosed(double r1, double r2, double r3) {
    int status = 0;
    const s_point p1(HBReal(0.0), HBReal(0.0)), p2(HBReal(r1 - r2), HBReal(0.0));
    return {p1, p2, IntersectCircles(p1, HBReal(r1 - r3), p2, HBReal(r2 + r3), 1, &status, p1)};
}

// Whether a centre at the distances e1, e2 from p1, p2 (on either side) has distance e3
// from p3.
bool MeetsThird(const TouchingTriple& t, double e1, double e2, double e3) {
    // Two distances fix the centre only up to a reflection in the line through p1 and p2. The
    // third distance decides, and the caller does not know the side, so both are tried.
    for (int sign : {1, -1}) {
        int status = 0;
        const s_point x = IntersectCircles(t.p1, HBReal(e1), t.p2, HBReal(e2), sign, &status, t.p1);
        // A nonzero status means that x is no intersection, so its distance must not count as a
        // match. The tolerance is relative for distances above 1.
        if (status == 0 && std::abs(Apart(x, t.p3) - e3) <= 1e-8 * std::max(1.0, e3)) return true;
    }
    return false;
}

TEST_F(ConditionSolverProperties, CurvatureRadiiTouchAllThreeCircles) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto r1 = f.NewScalar(L"r", 0.5, 5), r2 = f.NewScalar(L"r", 0.5, 5),
                   r3 = f.NewScalar(L"r", 0.5, 5);
        const auto big = f.NewScalar(L"R", 12, 20);
        // The radii are written to output arguments and the number of solutions is returned. For
        // the inner and outer radius exactly one is expected, so the second output goes to a
        // dummy.
        SymScalar inner, outer, enclosed1, enclosed2, unused;
        ASSERT_EQ(solver.InnerTangentRadius(r1.symbolic, r2.symbolic, r3.symbolic, inner, unused),
                  1);
        ASSERT_EQ(solver.OuterTangentRadius(r1.symbolic, r2.symbolic, r3.symbolic, outer, unused),
                  1);
        const int count = solver.EnclosedTangentRadii(big.symbolic, r2.symbolic, r3.symbolic,
                                                      enclosed1, enclosed2);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const double a = r1.numeric(state), b = r2.numeric(state), c = r3.numeric(state);
            const double rho = f.Evaluate(inner, state), sigma = f.Evaluate(outer, state);
            const TouchingTriple t = Outside(a, b, c);
            // The inner circle touches the three from outside, so its centre is at the sums of the
            // radii. Three circles of radius 1 give about 0.1547.
            ASSERT_TRUE(MeetsThird(t, a + rho, b + rho, c + rho)) << "inner " << rho;
            // The enclosing circle touches each from inside (its curvature is negative when
            // one circle is much larger than the other two: then none encloses them).
            if (sigma > 0) {
                // The enclosing circle has the given ones inside it, so the distances are
                // differences. For three circles of radius 1 its radius is about 2.1547.
                ASSERT_TRUE(MeetsThird(t, sigma - a, sigma - b, sigma - c)) << sigma;
            }
            const double R = big.numeric(state);
            const TouchingTriple e = Enclosed(R, b, c);
            const double e1 = f.Evaluate(enclosed1, state);
            // The circle lies inside the big one and outside the other two, so the first distance
            // is a difference and the others are sums.
            ASSERT_TRUE(MeetsThird(e, R - e1, b + e1, c + e1)) << "enclosed " << e1;
            if (state == 0) {
                // The number of solutions was settled at construction, hence the check in state 0
                // only: a negative second radius is written out but not counted.
                ASSERT_EQ(count, enclosed2.Value() < HBReal(0.0) ? 1 : 2);
            }
            const double e2 = f.Evaluate(enclosed2, state);
            // The sign of the second radius can change when the variables move, so it is tested
            // anew in each state, whatever the count said.
            if (e2 > 0) {
                ASSERT_TRUE(MeetsThird(e, R - e2, b + e2, c + e2)) << "enclosed " << e2;
            }
        }
    }
}

TEST_F(ConditionSolverProperties, SideTestsAndAreasMatchTheNumericOnes) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint(), p3 = f.NewPoint(), q = f.NewPoint();
        const auto l1 = f.NewLine(), l2 = f.NewLine();
        const s_point a = p1.numeric(0), b = p2.numeric(0), c = p3.numeric(0), qv = q.numeric(0);
        // The cross product of two sides, 12 for (0, 0), (4, 0), (0, 3). It is positive when the
        // points run counter-clockwise.
        const double twiceArea = Cross(b - a, c - a).GetValue();
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        // For nearly collinear points the sign is a matter of rounding, so there is nothing to
        // compare.
        if (std::abs(twiceArea) > 1e-6) {
            ASSERT_EQ(solver.SideSign(p1.symbolic, p2.symbolic, p3.symbolic), SideOfLine(a, b, c));
        }
        const SymScalar area = solver.TwiceTriangleArea(p1.symbolic, p2.symbolic, p3.symbolic);
        // At the values it was built with, the result must be the positive area, whichever way the
        // points run.
        ASSERT_TRUE(Near(f.Evaluate(area, 0), std::abs(twiceArea)));
        // After a move the chosen form gives the signed area of the same orientation.
        const double moved =
            Cross(p2.numeric(1) - p1.numeric(1), p3.numeric(1) - p1.numeric(1)).GetValue();
        // The orientation may flip with the move, and the sign of the expression was fixed in
        // state 0, so only the sizes are compared.
        ASSERT_TRUE(Near(std::abs(f.Evaluate(area, 1)), std::abs(moved)));
        const s_line m1 = l1.numeric(0), m2 = l2.numeric(0);
        // Nearly parallel lines meet far away at a point that rounding moves a long way, so they
        // are left out.
        if (WellCrossing(m1, m2)) {
            int status = 0;
            const s_point x = IntersectLines(m1, m2, status, s_point());
            // Leaves out figures where the directions from a to the crossing and to q are almost
            // perpendicular: the sign of their dot product would then depend on rounding.
            if (std::abs(Dot(x - a, qv - a).GetValue()) > 1e-6) {
                ASSERT_EQ(
                    solver.IntersectionSideSign(p1.symbolic, l1.symbolic, l2.symbolic, q.symbolic),
                    SideOfLinePairIntersection(a, m1, m2, qv));
            }
        }
    }
}

TEST_F(ConditionSolverProperties, DirectedLinesAndBisectors) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto a = f.NewPoint(), b = f.NewPoint();
        const auto t = f.NewScalar(L"t", -4, 4);
        const auto l1 = f.NewLine(), l2 = f.NewLine();
        const auto p = f.NewPoint();
        const int sign = i % 3 - 1;  // -1, 0, +1
        // The distance is computed once and handed to all three calls, which want it as an
        // argument.
        const SymScalar length = Distance(a.symbolic, b.symbolic);
        const SymLine plain = solver.DirectedLineThroughPoint(a.symbolic, b.symbolic, sign, length,
                                                              false, t.symbolic, false);
        const SymLine unit = solver.DirectedLineThroughPoint(a.symbolic, b.symbolic, sign, length,
                                                             true, t.symbolic, false);
        // With the last argument true the direction comes from the angle t instead of from the two
        // points. The line still passes through a.
        const SymLine angled = solver.DirectedLineThroughPoint(a.symbolic, b.symbolic, sign, length,
                                                               false, t.symbolic, true);
        // Four figures in a row run through all pairs of -1 or 1 with -1 or 0. Only -1 turns a
        // normal around; 0 and 1 both leave it as it is.
        const int flip1 = i % 2 == 0 ? -1 : 1, flip2 = i % 4 < 2 ? -1 : 0;
        const SymLine bisector =
            solver.AngleBisectorLine(l1.symbolic, flip1, l2.symbolic, flip2, p.symbolic, false);
        // With the last argument true the line keeps the direction of the bisector but passes
        // through p instead of through the crossing.
        const SymLine bisectorAtP =
            solver.AngleBisectorLine(l1.symbolic, flip1, l2.symbolic, flip2, p.symbolic, true);
        const bool bothPolar = l1.symbolic.Normal().Representation().Kind() == kPolarVector &&
                               l2.symbolic.Normal().Representation().Kind() == kPolarVector;
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_point pa = a.numeric(state), pb = b.numeric(state);
            // Two coinciding points give no direction.
            if (Apart(pa, pb) > 1e-3) {
                // A sign of 0 runs from b to a, just as -1 does.
                const s_line expected = sign > 0 ? LineThroughPoints(pa, pb, s_line())
                                                 : LineThroughPoints(pb, pa, s_line());
                ASSERT_TRUE(SameLine(f, plain, expected, state));
                ASSERT_TRUE(SameLine(f, unit, expected, state));
                // SameLine also passes for the plain form, whose normal need not have length 1, so
                // the length is checked on its own.
                ASSERT_TRUE(Near(std::hypot(f.Evaluate(unit.NormalX(), state),
                                            f.Evaluate(unit.NormalY(), state)),
                                 1.0));
            }
            // Here 0 goes with +1, unlike in the form through two points, where it goes with -1. A
            // change to the handling of signs has to keep both conventions.
            const double tv = t.numeric(state), turn = sign < 0 ? -1.0 : 1.0;
            // The direction (cos t, sin t) turned by a quarter counter-clockwise: t = 0 gives a
            // horizontal line with the normal (0, 1).
            const s_vector normal(HBReal(-turn * std::sin(tv)), HBReal(turn * std::cos(tv)));
            ASSERT_TRUE(SameLine(f, angled, s_line(normal, pa), state));

            const s_line m1 = l1.numeric(state), m2 = l2.numeric(state);
            if (!WellCrossing(m1, m2)) continue;
            // Two polar normals: which way the mean angle points was decided by value.
            if (state == 1 && bothPolar) continue;
            const s_line expected = AngleBisector(m1, flip1, m2, flip2);
            ASSERT_TRUE(SameLine(f, bisector, expected, state));
            const s_point pv = p.numeric(state);
            // Same normal as the bisector, with the constant taken from p.
            ASSERT_TRUE(SameLine(f, bisectorAtP, s_line(expected.n, pv), state));
            // Equal signed distances along the chosen normals on the bisector.
            int status = 0;
            const s_point x = IntersectLines(m1, m2, status, s_point());
            // A point on the bisector, 3 away from the crossing. At the crossing itself both
            // distances are 0 and would prove nothing.
            const s_point on(x + HBReal(3.0) * s_vector(expected.n.y, -expected.n.x));
            const double v1 = ValueOn(m1, on) * (flip1 == -1 ? -1 : 1);
            const double v2 = ValueOn(m2, on) * (flip2 == -1 ? -1 : 1);
            // The bisector holds the points at equal signed distance from both lines, once a flip
            // of -1 has reversed the sign for its line.
            ASSERT_NEAR(v1, v2, 1e-9 * 10);
        }
    }
}

TEST_F(ConditionSolverProperties, DistancesAndAngles) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p = f.NewPoint(), q = f.NewPoint(), c1 = f.NewPoint(), c2 = f.NewPoint();
        const auto r1 = f.NewScalar(L"r", 0.5, 8), r2 = f.NewScalar(L"r", 0.5, 8);
        const auto line = f.NewLine();
        const auto shift = f.NewScalar(L"s", -5, 5);
        const SymCircle k1(c1.symbolic, r1.symbolic), k2(c2.symbolic, r2.symbolic);
        // A parallel with the same normal, moved by shift.
        const SymLine parallel(
            line.symbolic.Normal(),
            line.symbolic.Constant() - shift.symbolic * line.symbolic.Normal().Length());
        // The shift was multiplied by the length of the normal because the constant is measured in
        // that unit; a line with a normal of length 2 needs twice the change for the same
        // distance.
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        for (int state : {0, 1}) {
            const s_line m = line.numeric(state);
            const s_point pv = p.numeric(state), qv = q.numeric(state);
            ASSERT_TRUE(
                Near(f.Evaluate(SignedDistance(p.symbolic, line.symbolic), state), ValueOn(m, pv)));
            ASSERT_TRUE(Near(f.Evaluate(Distance(p.symbolic, q.symbolic), state), Apart(pv, qv)));
            // The result is the second constant minus the first, for unit normals: c = 2 and a
            // shift of 3 give -1 - 2 = -3, the negative shift.
            ASSERT_TRUE(
                Near(f.Evaluate(Distance(line.symbolic, parallel), state), -shift.numeric(state)));
            const s_vector v = qv - pv;
            double direction = std::atan2(v.y.GetValue(), v.x.GetValue());
            // atan2 returns values from -pi to pi, while the direction angle is counted from 0 to
            // a full turn, so -pi/2 becomes 3pi/2.
            if (direction < 0) direction += 2 * kPi;
            const SymVector sv = q.symbolic - p.symbolic;
            if (state == 0) {
                // Whether a turn has to be added was decided at construction, so the angle is
                // compared in state 0 only.
                ASSERT_TRUE(Near(f.Evaluate(DirectionAngle(sv), state), direction));
            }
            const s_vector n = m.n;
            // The signed angle follows from the cross and dot product at whatever values hold, so
            // it is checked in both states.
            ASSERT_TRUE(Near(f.Evaluate(AngleFromTo(sv, line.symbolic.Normal()), state),
                             std::atan2(Cross(v, n).GetValue(), Dot(v, n).GetValue())));
        }
        // The forms chosen by value: checked in the state they were chosen in.
        const s_point a = c1.numeric(0), b = c2.numeric(0), pv = p.numeric(0);
        const double ra = r1.numeric(0), rb = r2.numeric(0), d = Apart(a, b);
        // The absolute value covers points outside and inside: 3 from the centre of a circle of
        // radius 5 gives 2.
        ASSERT_TRUE(Near(f.Evaluate(Distance(p.symbolic, k1), 0), std::abs(Apart(pv, a) - ra)));
        // Only the distance to the centre is made positive here. A line that cuts the circle gives
        // a negative result, for example 2 - 5 = -3.
        ASSERT_TRUE(Near(f.Evaluate(Distance(line.symbolic, k1), 0),
                         std::abs(ValueOn(line.numeric(0), a)) - ra));
        // Negative when the circles cross: radii 5 and 2 with centres 4 apart give 4 - 7 = -3.
        double gap = d - (ra + rb);
        // One circle lies within the other, and the gap is counted as positive again: with centres
        // 1 apart it is 3 - 1 = 2.
        if (d < std::abs(ra - rb)) gap = std::abs(ra - rb) - d;
        ASSERT_TRUE(Near(f.Evaluate(Distance(k1, k2), 0), gap));
    }
}

TEST_F(ConditionSolverProperties, PolarAnglesAreCounterClockwiseInOneTurn) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto t1 = f.NewScalar(L"t", 0, 2 * kPi), t2 = f.NewScalar(L"t", 0, 2 * kPi);
        const auto l1 = f.NewScalar(L"l", 0.5, 3), l2 = f.NewScalar(L"l", 0.5, 3);
        const SymVector u(std::make_unique<SymPolarVector>(l1.symbolic, t1.symbolic));
        const SymVector v(std::make_unique<SymPolarVector>(l2.symbolic, t2.symbolic));
        // The lengths do not affect the angle, so unit vectors are enough for the reference.
        const s_vector un(HBReal(std::cos(t1.numeric(0))), HBReal(std::sin(t1.numeric(0))));
        const s_vector vn(HBReal(std::cos(t2.numeric(0))), HBReal(std::sin(t2.numeric(0))));
        // The difference of the two angles can be negative, as 1 - 5 = -4, which a whole turn
        // lifts to about 2.28. The comparison therefore stays with the values the expression was
        // built from.
        ASSERT_TRUE(Near(f.Evaluate(AngleFromTo(u, v), 0), un.AngleTo(vn).GetValue())) << i;
    }
}

TEST_F(ConditionSolverProperties, PlanesMeetWhereTheNumericSolversSay) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        SymVector3D n[3];
        SymScalar d[3];
        // The first three entries of a row are the normal of a plane and the fourth is its
        // right-hand side, so the numeric planes can be rebuilt for either state.
        int index[3][4];
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 4; ++j) index[k][j] = f.NewVariable(L"n", -3, 3);
            n[k] = SymVector3D(f.Variable(index[k][0]), f.Variable(index[k][1]),
                               f.Variable(index[k][2]));
            d[k] = f.Variable(index[k][3]);
        }
        int status = 0, planeStatus = 0;
        const SymVector3D x = solver.SolveLinear3(n[0], d[0], n[1], d[1], n[2], d[2], status);
        SymVector3D point, direction;
        // Uses just the first two planes; the third matters for the common point above and for its
        // determinant.
        solver.IntersectPlanes(n[0], d[0], n[1], d[1], point, direction, planeStatus);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(planeStatus, 0);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            s_vector3D nv[3];
            HBReal dv[3];
            for (int k = 0; k < 3; ++k) {
                nv[k] = s_vector3D(HBReal(f.Value(index[k][0], state)),
                                   HBReal(f.Value(index[k][1], state)),
                                   HBReal(f.Value(index[k][2], state)));
                dv[k] = HBReal(f.Value(index[k][3], state));
            }
            const auto eval = [&](const SymVector3D& v) {
                return s_vector3D(HBReal(f.Evaluate(v.X(), state)),
                                  HBReal(f.Evaluate(v.Y(), state)),
                                  HBReal(f.Evaluate(v.Z(), state)));
            };
            const auto same = [](const s_vector3D& a, const s_vector3D& b) {
                return Close(a.x.GetValue(), b.x.GetValue()) &&
                       Close(a.y.GetValue(), b.y.GetValue()) &&
                       Close(a.z.GetValue(), b.z.GetValue());
            };
            // Well-conditioned systems only: a near-singular one amplifies rounding.
            const s_vector3D cross = s_vector3D::Cross(nv[1], nv[2]);
            const double det =
                (nv[0].x * cross.x + nv[0].y * cross.y + nv[0].z * cross.z).GetValue();
            // The determinant is the divisor in the solution of three equations. When it is small,
            // tiny differences between the two calculations grow past the tolerance.
            if (std::abs(det) > 2.0) {
                int numeric = 0;
                const s_vector3D expected =
                    SolveLinear3(nv[0], dv[0], nv[1], dv[1], nv[2], dv[2], numeric);
                ASSERT_EQ(numeric, 0);
                ASSERT_TRUE(same(eval(x), expected));
                ++checked;
            }
            const s_vector3D u = s_vector3D::Cross(nv[0], nv[1]);
            // The squared length of the cross product is small when the planes are almost
            // parallel, and their common line is then poorly determined.
            if ((u.x * u.x + u.y * u.y + u.z * u.z).GetValue() > 1.0) {
                s_vector3D p, dir;
                int numeric = 0;
                IntersectPlanes(nv[0], dv[0], nv[1], dv[1], p, dir, numeric);
                ASSERT_EQ(numeric, 0);
                // Any point of the common line would satisfy both planes. Comparing coordinates
                // demands that both routines pick the same one, and the next check demands the
                // same length of the direction.
                ASSERT_TRUE(same(eval(point), p));
                ASSERT_TRUE(same(eval(direction), dir));
            }
        }
    }
    // Two states for each figure give at most 6000 comparisons, and more than half of them must
    // pass the determinant test.
    EXPECT_GT(checked, kFigures);
}

TEST_F(ConditionSolverProperties, LinesFromConditionsReproduceTheNumericLines) {
    // Draws from the same generator as the figures, so an extra draw in the loop changes all
    // figures that follow it.
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto line = f.NewLine();
        const auto t = f.NewScalar(L"t", -4, 4);
        const auto p = f.NewPoint(), other = f.NewPoint();
        const auto s = f.NewScalar(L"s", -5, 5);
        const SymVector direction = other.symbolic - p.symbolic;
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        // Two conditions: no free variable, checked in both states.
        const SymLine atAngle = solver.LineAtAngleAndDistanceFromPoint(line.symbolic, t.symbolic,
                                                                       p.symbolic, s.symbolic);
        const SymLine along =
            solver.LineWithDirectionAndDistance(direction, p.symbolic, s.symbolic);
        for (int state : {0, 1}) {
            const s_line m = line.numeric(state);
            const s_point pv = p.numeric(state);
            const HBReal sv(s.numeric(state)), tv(t.numeric(state));
            ASSERT_TRUE(SameLine(f, atAngle, LineAtAngleAndDistance(m, tv, pv, sv), state));
            // The direction is the difference of the two points and vanishes when they coincide.
            if (Apart(other.numeric(state), pv) > 1e-3) {
                ASSERT_TRUE(SameLine(f, along,
                                     LineAtDirectionAndDistance(other.numeric(state) - pv, pv, sv),
                                     state));
            }
        }
        // One condition: the new free variable reproduces the figure's numeric line.
        const s_line m = line.numeric(0);
        const s_point pv = p.numeric(0);
        const HBReal sv(s.numeric(0)), tv(t.numeric(0));
        // This line meets the angle condition, and its constant gives the free variable its
        // starting value. The symbolic line must then reproduce it at the values of state 0.
        const s_line turned = LineAtAngleAndDistance(m, tv, pv, sv);
        ASSERT_TRUE(
            SameLine(f, solver.LineAtAngleFree(line.symbolic, t.symbolic, turned.c), turned, 0));
        if (Apart(other.numeric(0), pv) > 1e-3) {
            // Again a line that already has the wanted direction; its constant is what the free
            // variable has to take up.
            const s_line parallel = LineAtDirectionAndDistance(other.numeric(0) - pv, pv, sv);
            ASSERT_TRUE(
                SameLine(f, solver.LineWithDirectionFree(direction, parallel.c), parallel, 0));
        }
        // A line through the point is still free to turn, so the reference takes a random
        // direction for its normal.
        const double a = angle(rng);
        const s_vector unit(HBReal(std::cos(a)), HBReal(std::sin(a)));
        const s_line through(unit, pv);
        ASSERT_TRUE(
            SameLine(f, solver.LineThroughPointFree(p.symbolic, s.symbolic, through), through, 0));
        // Built from the previous line and moved to the signed distance from the point, so the
        // target satisfies the condition it is used with.
        const s_line atDistance = LineAtDistanceFromObject(pv, sv, through);
        ASSERT_TRUE(SameLine(f,
                             solver.LineAtDistanceFromPointFree(p.symbolic, s.symbolic, atDistance),
                             atDistance, 0));
    }
}

TEST_F(ConditionSolverProperties, LinesAtDistancesFromTwoPointsTakeTheNumericBranch) {
    int solved = 0, failed = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint();
        const auto d1 = f.NewScalar(L"d", -6, 6), d2 = f.NewScalar(L"d", -6, 6);
        // In general two lines have the given signed distances from two points, and k selects one
        // of them.
        for (int k : {1, -1}) {
            int status = -1;
            const SymLine line = solver.LineAtDistancesFromTwoPoints(
                p1.symbolic, d1.symbolic, p2.symbolic, d2.symbolic, k, status);
            for (int state : {0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << "figure " << i << " k " << k << " state " << state);
                const s_point a = p1.numeric(state), b = p2.numeric(state);
                const double da = d1.numeric(state), db = d2.numeric(state);
                // The unit normal n must satisfy n . (P1 - P2) = d1 - d2, so a line exists only
                // while |d1 - d2| does not exceed the distance of the points. With 5 between them,
                // 4 and 1 leave 25 - 9 = 16.
                const double ab = Apart(a, b);
                // Near the limit |d1 - d2| = |P1P2| the two tangents merge.
                if (std::abs(ab * ab - (da - db) * (da - db)) < 0.5) continue;
                int numeric = 0;
                const s_line expected = LinesAtDistancesFromTwoObjects(a, HBReal(da), b, HBReal(db),
                                                                       k, numeric, s_line());
                if (state == 0) {
                    // The two status codes are compared directly, not reduced to 0 and 1 as in the
                    // tests for circle intersections.
                    ASSERT_EQ(status, numeric);
                }
                if (numeric != 0) {
                    ++failed;
                    continue;
                }
                ASSERT_TRUE(SameLine(f, line, expected, state));
                // Reads the values stored in the variables, not those of the state in the loop, so
                // the checks below are limited to state 0.
                const s_line unit = line.ToNormalizedNumeric();
                if (state == 0) {
                    // The distances are signed, so this also confirms that the normal points to
                    // the right side.
                    ASSERT_TRUE(Near(ValueOn(unit, a), da));
                    ASSERT_TRUE(Near(ValueOn(unit, b), db));
                }
                ++solved;
            }
        }
    }
    // Both outcomes must occur often enough, or the agreement between the branches would mean
    // little.
    EXPECT_GT(solved, kFigures);
    EXPECT_GT(failed, kFigures / 10);
}

TEST_F(ConditionSolverProperties, PointsAtDistancesFromTwoPointsTakeTheNumericBranch) {
    int solved = 0, failed = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p1 = f.NewPoint(), p2 = f.NewPoint();
        const auto rho1 = f.NewScalar(L"r", 0.5, 12);
        // A third of the figures take the equal-distance form, half of those over a root.
        // (Its own name: variables of one name are the same expression.)
        const auto rho2Free = f.NewScalar(L"\u03c1", 0.5, 12);
        // 0 takes the same square root for both radii, 1 the same plain variable, and 2 to 5 two
        // independent radii.
        const int form = i % 6;
        const SymScalar r1 = form == 0 ? Sqrt(rho1.symbolic) : rho1.symbolic;
        // Equal radii share one expression, so they stay equal after the variables have moved.
        const SymScalar r2 = form < 2 ? r1 : rho2Free.symbolic;
        const SymScalar distance = Distance(p1.symbolic, p2.symbolic);
        for (int sign : {1, -1}) {
            int status = -1;
            const SymPoint x = solver.PointAtDistancesFromTwoPoints(
                p1.symbolic, r1, p2.symbolic, r2, distance, sign, status, s_vector());
            for (int state : {0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << "figure " << i << " sign " << sign << " state " << state);
                const s_point a = p1.numeric(state), b = p2.numeric(state);
                const double ra = f.Evaluate(r1, state), rb = f.Evaluate(r2, state);
                const double ab = Apart(a, b);
                // Near-tangent circles: the half chord amplifies rounding.
                const double lo = std::abs(ra - rb), hi = ra + rb;
                if (std::abs(ab - lo) < 0.05 || std::abs(ab - hi) < 0.05 || ab < 1e-3) continue;
                int numeric = 0;
                const s_point expected =
                    IntersectCircles(a, HBReal(ra), b, HBReal(rb), sign, &numeric, a);
                if (state == 0) {
                    // The status belongs to the values at construction; in state 1 the figure may
                    // have gained or lost its intersection.
                    ASSERT_EQ(status, numeric == 0 ? 0 : 1);
                }
                if (numeric != 0) {
                    ++failed;
                    continue;
                }
                ASSERT_TRUE(SamePoint(f, x, expected, state));
                const s_point xv = PointAt(f, x, state);
                // Confirms the result by its definition, the two distances, and not just by
                // agreement with the numeric routine.
                ASSERT_TRUE(Near(Apart(xv, a), ra));
                ASSERT_TRUE(Near(Apart(xv, b), rb));
                ++solved;
            }
        }
    }
    EXPECT_GT(solved, kFigures);
    EXPECT_GT(failed, kFigures / 10);
}

TEST_F(ConditionSolverProperties, FreePointsReproduceTheNumericPosition) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p = f.NewPoint(), q = f.NewPoint();
        const auto rho = f.NewScalar(L"r", 0.5, 8), s = f.NewScalar(L"s", -4, 4);
        const auto line = f.NewLine();
        const s_point pv = p.numeric(0), qv = q.numeric(0);
        const s_line m = line.numeric(0);
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        SymScalar theta;
        // The position q is no condition but a starting value: it sets the angle theta, so that
        // the point starts on the circle about p on the side of q.
        const SymPoint around =
            solver.PointAtDistanceFreeDirection(p.symbolic, rho.symbolic, qv, theta);
        // The angle is undefined when both points coincide.
        if (Apart(pv, qv) > 1e-3) {
            ASSERT_TRUE(
                SamePoint(f, around, PointAtDistanceTowards(pv, HBReal(rho.numeric(0)), qv), 0));
        }
        // The variable handed back must be the very node that the provider issued last. A copy
        // with the same value would not follow a later change.
        ASSERT_EQ(provider.AngleVariables().back().NodePtr(), theta.NodePtr());
        // The free variable starts where the point comes closest to q, at the foot of the
        // perpendicular on the line.
        ASSERT_TRUE(
            SamePoint(f, solver.PointOnLineFree(line.symbolic, qv), ProjectPointOnLine(qv, m), 0));
        // The same on the parallel at signed distance s. The start values come from state 0, so
        // these checks do not go on to state 1.
        ASSERT_TRUE(SamePoint(f, solver.PointOnParallelFree(line.symbolic, s.symbolic, qv),
                              FootOnOffsetLine(m, HBReal(s.numeric(0)), qv), 0));
    }
}

}  // namespace test_sym_solver_condition_properties
}  // namespace qb
