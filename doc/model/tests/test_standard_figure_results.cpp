// The complete results a user sees for standard figures, through the whole pipeline: the
// engine's exact measurement, a result generator with the default result options, the
// background simplification on a worker, and the complete result. Each must agree with the
// figure's number; the forms are printed for review.

#include "doc/model/results/result_generator.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace qb {
namespace test_standard_figure_results {

// Gives each test a fresh engine and the helpers for one fixed course: place points, add
// constraints, call Solve, then compare. Measuring comes after Solve because the expected numbers
// are mostly read from the solved positions.
class StandardFigureResults : public ::testing::Test {
protected:
    StandardFigureResults() { engine_.SetupNamespaces(); }

    // The coordinates are a starting position; constraints added later may move the point during
    // the solve.
    HBGObject Point(double x, double y) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    // A value constraint's variable of the given kind (0 distances, 2 radii) with its value.
    SymScalar Variable(int kind, double value) {
        HBName name;
        // A non-fatal check is needed because this helper returns a value, and the fatal ASSERT
        // macros compile only in functions returning void. The name comes from the engine, so each
        // call asks for a new variable.
        EXPECT_TRUE(engine_.NextName(name, kind, false));
        return SymScalar(name, HBReal(value));
    }
    // The flag starts as false, so a constraint that the engine does not confirm fails the check.
    // A fatal failure in a helper returns from the helper only; the calling test carries on.
    void Distance(const HBGObject& a, const HBGObject& b, const SymScalar& value) {
        bool accepted = false;
        engine_.AddDistance(a, b, value, accepted);
        ASSERT_TRUE(accepted);
    }
    void Solve() { ASSERT_EQ(engine_.ResolveConstraints(false), 0); }
    // Numbers of the solved figure (the solve may move points that are not pinned).
    static s_point At(const HBGObject& point) {
        const s_point p = GetPointPosition(point);
        return p;
    }
    // Reads the positions at the time of the call, so the result before and after Solve can
    // differ.
    static double Apart(const HBGObject& a, const HBGObject& b) {
        const s_point p = At(a), q = At(b);
        return std::hypot(p.x.GetValue() - q.x.GetValue(), p.y.GetValue() - q.y.GetValue());
    }
    // Half the absolute cross product of the two edges leaving a, so the order of the corners does
    // not matter. For (0,0), (3,0), (0,4) the edges are (3,0) and (0,4), which gives 12 / 2 = 6.
    static double TriangleArea(const HBGObject& a, const HBGObject& b, const HBGObject& c) {
        const s_point p = At(a), q = At(b), r = At(c);
        const double ux = q.x.GetValue() - p.x.GetValue(), uy = q.y.GetValue() - p.y.GetValue();
        const double vx = r.x.GetValue() - p.x.GetValue(), vy = r.y.GetValue() - p.y.GetValue();
        return std::fabs(ux * vy - uy * vx) / 2;
    }

    // Runs the measured value through the pipeline and checks the complete result against
    // the figure's number.
    void Expect(const char* what, const SymScalar& measured, double expected) {
        // The checks up to the scalar test are fatal because each later step uses what the earlier
        // one produced.
        ASSERT_FALSE(measured.IsEmpty()) << what;
        ktResultGenerator generator(nullptr, nullptr, ktResultOptions());
        generator.Evaluate(ktValuePtr(SymExpression(measured)));
        // Waits for the background evaluation to end; the state and value are read only after
        // that.
        const ktResult result = results_test_support::WaitForEnd(generator.GetEvaluation());
        ASSERT_EQ(result.state, ktResult::kStateComplete) << what;
        const SymExpression value = result.GetValue().GetExpression();
        ASSERT_TRUE(value.IsScalar()) << what;
        const double got = value.AsScalar()->NumericValue().GetValue();
        // The tolerance is relative above 1 and absolute below it: 6e-9 for an expected 6, but
        // 1e-9 for an expected 0.2.
        EXPECT_NEAR(got, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
        std::wcout << L"[form] " << what << L": " << measured.ToText() << L"  =>  " << value.ToText()
                   << L"  (" << got << L")\n";
    }

    // Declared before the engine, so it is set up first and torn down last; keep this order.
    results_test_support::ResultsEnvironment environment_;
    constraint_engine engine_;
};

TEST_F(StandardFigureResults, RightTriangleWithLegsAAndB) {
    const HBGObject a = Point(0, 0), b = Point(3, 0), c = Point(0, 4);
    const HBGObject ab = engine_.AddSegment(a, b, true);
    const HBGObject ac = engine_.AddSegment(a, c, true);
    engine_.AddSegment(b, c, true);
    Distance(a, b, Variable(0, 3));
    Distance(a, c, Variable(0, 4));
    bool accepted = false;
    engine_.AddPerpendicularConstraint(ab, ac, accepted);
    ASSERT_TRUE(accepted);
    Solve();
    // The expected values come from the solved positions, so these two lines compare the symbolic
    // result with the figure, whatever the solve did. The fixed 5.0 below then checks the solve
    // itself against the 3-4-5 triangle.
    Expect("right triangle area", engine_.MeasurePolygonArea({a, b, c}), TriangleArea(a, b, c));
    Expect("right triangle hypotenuse", engine_.MeasureDistance(b, c), Apart(b, c));
    EXPECT_NEAR(Apart(b, c), 5.0, 1e-9);
}

TEST_F(StandardFigureResults, TriangleFromSideVariables) {
    const HBGObject a = Point(0, 0), b = Point(4, 0), c = Point(1, 3);
    engine_.AddSegment(a, b, true);
    engine_.AddSegment(b, c, true);
    engine_.AddSegment(c, a, true);
    // The lengths are those of the starting triangle, so the constraints can be met together: 4,
    // about 4.243 and about 3.162.
    const double ab = 4, bc = std::hypot(3, 3), ca = std::hypot(1, 3);
    Distance(a, b, Variable(0, ab));
    Distance(b, c, Variable(0, bc));
    Distance(c, a, Variable(0, ca));
    Solve();
    const double s = (ab + bc + ca) / 2;
    // Heron's formula uses only the given sides, not the solved points. With base 4 and height 3
    // the area is 6.
    const double heron = std::sqrt(s * (s - ab) * (s - bc) * (s - ca));
    EXPECT_NEAR(TriangleArea(a, b, c), heron, 1e-9);
    Expect("triangle area from sides", engine_.MeasurePolygonArea({a, b, c}), heron);
}

TEST_F(StandardFigureResults, RadiusOfTheCircleThroughThreeFreePoints) {
    const HBGObject p = Point(1, 0), q = Point(-1, 2), r = Point(0, -2);
    const HBGObject first = engine_.AddLine(SymScalar(1), SymScalar(-1), SymScalar(1), true);
    const HBGObject second = engine_.AddLine(SymScalar(1), SymScalar(4), SymScalar(-1), true);
    engine_.AddPerpendicularBisector(p, q, first);
    engine_.AddPerpendicularBisector(q, r, second);
    // Only a rough start: the two incidences below make the centre the crossing of both bisectors,
    // which is equally far from p, q and r.
    const HBGObject centre = Point(0.1, 0.2);
    bool accepted = false;
    engine_.AddIncidence(centre, first, accepted);
    ASSERT_TRUE(accepted);
    engine_.AddIncidence(centre, second, accepted);
    ASSERT_TRUE(accepted);
    const HBGObject circle = engine_.AddCircle(centre, p, true);
    Solve();
    // The circumradius abc / (4 area) of the triangle pqr as it stands after the solve.
    const double circumradius = Apart(p, q) * Apart(q, r) * Apart(r, p) / (4 * TriangleArea(p, q, r));
    // Measured to q, because the circle is built through p; equality here shows that the bisectors
    // really hold.
    EXPECT_NEAR(Apart(centre, q), circumradius, 1e-9);
    Expect("circumradius of three free points", engine_.MeasureRadius(circle), circumradius);
}

TEST_F(StandardFigureResults, LengthOfATangentFromAPointToACircle) {
    const HBGObject o = Point(0, 0), through = Point(2, 0);
    const HBGObject circle = engine_.AddCircle(o, through, true);
    bool accepted = false;
    engine_.AddRadius(circle, Variable(2, 2), accepted);
    ASSERT_TRUE(accepted);
    const HBGObject p = Point(5, 1);
    // Starts slightly off the circle, about 2.06 from the centre, and is brought onto it by the
    // incidence. Together with the tangency this makes t the point of contact.
    const HBGObject t = Point(0.5, 2);
    engine_.AddIncidence(t, circle, accepted);
    ASSERT_TRUE(accepted);
    const HBGObject pt = engine_.AddSegment(p, t, true);
    engine_.AddTangency(pt, circle, accepted);
    ASSERT_TRUE(accepted);
    Solve();
    // The tangent's length from the point's distance to the centre and the radius.
    const double tangent = std::sqrt(Apart(p, o) * Apart(p, o) - Apart(o, t) * Apart(o, t));
    EXPECT_NEAR(Apart(p, t), tangent, 1e-9);
    Expect("tangent length", engine_.MeasureDistance(p, t), tangent);
}

TEST_F(StandardFigureResults, DistanceBetweenTwoFreePoints) {
    const HBGObject a = Point(1, 2), b = Point(4, 6);
    // There are no constraints here, and the solve must still report 0. The points keep their
    // offsets of 3 and 4, which allows the tighter tolerance on 5.0 below.
    Solve();
    Expect("distance of two free points", engine_.MeasureDistance(a, b), Apart(a, b));
    EXPECT_NEAR(Apart(a, b), 5.0, 1e-12);
}

}  // namespace test_standard_figure_results
}  // namespace qb
