// The tangency, tangent-to-curve and proportional-point adds in a real document with the
// real engine: what they make, which undo steps they leave, what the solver makes of the
// figure, and what they refuse.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/circle.h"
#include "doc/items/curves/function.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/tangency.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace qb {
namespace test_tangency_adds {

class TangencyAdds : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The circle about (x, y) through (x + r, y).
    ktItemWeakRef Circle(double x, double y, double r) { return document.AddCircle(Point(x, y), Point(x + r, y)); }
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    // The ellipse with foci (-3, 0) and (3, 0) through (0, 4): x^2/25 + y^2/16 = 1.
    ktItemWeakRef Ellipse() { return document.AddEllipse(Point(-3, 0), Point(3, 0), Point(0, 4)); }
    // The graph of y = x^2 / 4.
    ktItemWeakRef Graph() {
        ktDoc::FunctionDefinition definition;
        definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
        definition.first = definition.variable * definition.variable * SymScalar(HBReal(0.25));
        const ktItemWeakRef graph = document.AddFunction(definition);
        // Its equation holds the graph in the figure.
        ktValuePtr equation{SymExpression(definition.first)};
        EXPECT_FALSE(document.AddFunctionEquationConstraint(graph, equation, ktFunction::kCartesianKind).expired());
        return graph;
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    static s_point At(const ktItemWeakRef& item) { return ktItemLock<ktItem>(item)->GetPositionOrOrigin(); }
    // The distance of the point from the numeric line of the line item.
    static double DistanceToLine(const ktItemWeakRef& line, const s_point& p) {
        s_line numeric = ktItemLock<ktLine>(line)->GetNumericLine();
        numeric.Normalize();
        return std::fabs(SignedDistance(p, numeric).GetValue());
    }

    ktDoc document;
};

TEST_F(TangencyAdds, ALineAndACircleTouchAfterOneStepAndAreNotTiedTwice) {
    const ktItemWeakRef circle = Circle(0, 0, 2);
    const ktItemWeakRef line = Line(0, 1, -3);  // y = 3, apart from the circle
    const std::size_t before = Entries();
    const ktItemLock<ktTangency> tangency(document.AddTangency(line, circle, ktItemWeakRef()));
    ASSERT_TRUE(tangency);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Tangency"));
    EXPECT_TRUE(tangency->IsBetween(document.GetEngineObject(circle), document.GetEngineObject(line)));
    // The solver moved the figure so that the line touches the circle.
    EXPECT_NEAR(DistanceToLine(line, ktItemLock<ktCircle>(circle)->GetCenterPosition()), 2.0, 1e-9);
    // The mark stands where they touch.
    ktTangency::MarkRecord mark;
    EXPECT_TRUE(tangency->ComputeMark(mark));
    EXPECT_NEAR(DistanceToLine(line, mark.point), 0.0, 1e-9);
    // The same two items in either order give the existing tangency, with no new step.
    for (const auto& [a, b] : {std::pair{line, circle}, std::pair{circle, line}})
        EXPECT_EQ(document.AddTangency(a, b, ktItemWeakRef()).lock(), tangency.GetShared());
    EXPECT_EQ(Entries(), before + 1);
}

TEST_F(TangencyAdds, TwoCirclesAreTiedByATangencyEdge) {
    const ktItemWeakRef first = Circle(0, 0, 3);
    const ktItemWeakRef second = Circle(10, 0, 1);
    const std::size_t before = Entries();
    const ktItemLock<ktTangency> tangency(document.AddTangency(first, second, ktItemWeakRef()));
    ASSERT_TRUE(tangency);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(tangency->GetEngineObject()->type_code(), gtype::kTangency);
    EXPECT_TRUE(tangency->IsBetween(document.GetEngineObject(second), document.GetEngineObject(first)));
    // Its parents are the two circles, in order.
    ktItemWeakList parents;
    tangency->GetParents(parents, *document.CreateItemLookup());
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_TRUE(SameItem(parents.front(), first));
    EXPECT_TRUE(SameItem(parents.back(), second));
}

// Two free circles tied by a tangency touch once the figure is solved: apart, they touch
// from outside; one inside the other, from inside. The one that moves changes its radius
// or its centre, and its through-point stays on it. The points are drawn centre first or
// through-point first: the order decides which of them the solver takes as given.
TEST_F(TangencyAdds, TwoFreeCirclesTouchAfterTheSolve) {
    const struct {
        const char* name;
        double x1, y1, r1, x2, y2, r2;
        bool outside;
    } cases[] = {{"far apart", 0, 0, 3, 10, 0, 1, true},
                 {"apart, slanted", -1, 2, 2, 6, -3, 1.5, true},
                 {"overlapping", 0, 0, 3, 3.5, 0, 1, true},
                 {"one inside the other", 0, 0, 3, 1, 0, 1, false},
                 {"touching already", 0, 0, 3, 4, 0, 1, true}};
    for (const auto& c : cases) {
        for (const bool throughFirst : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (throughFirst ? ", through-point first" : ", centre first"));
            ktDoc figure;
            figure.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
            const auto circle = [&figure, throughFirst](double x, double y, double r) {
                const auto point = [&figure](double px, double py) {
                    return figure.AddPoint(s_point(HBReal(px), HBReal(py)), HBReal(0.0));
                };
                const ktItemWeakRef through = throughFirst ? point(x + r, y) : ktItemWeakRef();
                const ktItemWeakRef centre = point(x, y);
                return figure.AddCircle(centre, throughFirst ? through : point(x + r, y));
            };
            const ktItemWeakRef first = circle(c.x1, c.y1, c.r1);
            const ktItemWeakRef second = circle(c.x2, c.y2, c.r2);
            const ktItemLock<ktTangency> tangency(
                figure.AddTangency(first, second, ktItemWeakRef()));
            ASSERT_TRUE(tangency);
            EXPECT_FALSE(figure.GetFailureReport());
            // Plain arithmetic on the items' points: the centres and the through-points.
            const ktItemLock<ktCircle> one(first);
            const ktItemLock<ktCircle> two(second);
            const double r1 =
                (one->GetRadiusPointPosition() - one->GetCenterPosition()).Length().GetValue();
            const double r2 =
                (two->GetRadiusPointPosition() - two->GetCenterPosition()).Length().GetValue();
            const double d =
                (two->GetCenterPosition() - one->GetCenterPosition()).Length().GetValue();
            EXPECT_NEAR(d, c.outside ? r1 + r2 : std::fabs(r1 - r2), 1e-9)
                << "r1 " << r1 << " r2 " << r2;
            // The engine's circles are the items' circles, and its tangency holds.
            EXPECT_NEAR(figure.GetEngineObject(first)->as_circle().radius.GetValue(), r1, 1e-9);
            EXPECT_NEAR(figure.GetEngineObject(second)->as_circle().radius.GetValue(), r2, 1e-9);
            EXPECT_TRUE(tangency->GetEngineObject()->holds(HBReal(1e-9)));
        }
    }
}

TEST_F(TangencyAdds, PairsThatCannotTouchMakeNothing) {
    const ktItemWeakRef circle = Circle(0, 0, 2);
    const ktItemWeakRef a = Line(0, 1, -3);
    const ktItemWeakRef b = Line(1, 0, -3);
    const ktItemWeakRef p = Point(7, 7);
    const std::size_t before = Entries();
    const std::pair<ktItemWeakRef, ktItemWeakRef> pairs[] = {{a, b}, {p, circle}, {circle, ktItemWeakRef()}};
    for (const auto& [first, second] : pairs)
        EXPECT_TRUE(document.AddTangency(first, second, ktItemWeakRef()).expired());
    EXPECT_EQ(Entries(), before);
}

TEST_F(TangencyAdds, ACurveAndALineWithoutAPointGetANewPointOfTangency) {
    const ktItemWeakRef graph = Graph();
    ASSERT_FALSE(graph.expired());
    ktItemLock<ktItem>(graph)->SetAnchorPoint(s_point(HBReal(2.0), HBReal(1.0)));
    const ktItemWeakRef line = Line(1, -1, -0.5);
    const std::size_t items = document.GetItemSet()->DrawOrder().Items().size();
    const std::size_t before = Entries();
    const ktItemLock<ktTangency> tangency(document.AddTangency(graph, line, ktItemWeakRef()));
    ASSERT_TRUE(tangency);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(tangency->GetEngineObject()->type_code(), gtype::kCurveTangent);
    // The new point (and its label) came with the tangency, in the same step.
    EXPECT_GT(document.GetItemSet()->DrawOrder().Items().size(), items + 1);
    const HBGObject point = tangency->GetTangentPointObject();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->type_code(), gtype::kPoint);
    EXPECT_FALSE(document.FindItemForObject(point, false).expired());
    // The item keeps only a point the caller gave.
    EXPECT_TRUE(tangency->GetExtraItem().expired());
}

TEST_F(TangencyAdds, TheSymbolicHoldIsGivenBackAsItWas) {
    for (const bool hold : {false, true}) {
        document.SetSymbolicHold(hold);
        document.AddTangency(Circle(10, 0, 1), Line(0, 1, -5), ktItemWeakRef());
        EXPECT_EQ(document.GetSymbolicHold(), hold);
        document.AddTangentToCurve(Circle(-10, 0, 1), Point(-10, 5));
        EXPECT_EQ(document.GetSymbolicHold(), hold);
    }
}


TEST_F(TangencyAdds, TangentsFromAPointToACircleAConicAndACurve) {
    struct Case {
        const char* label;
        std::function<ktItemWeakRef()> curve;
        double x, y;
    };
    const Case cases[] = {
        {"circle, point outside", [this] { return Circle(0, 0, 2); }, 0, 4},
        {"circle, point on it", [this] { return Circle(20, 0, 2); }, 22, 0},
        {"ellipse, point outside", [this] { return Ellipse(); }, 0, 8},
    };
    for (const Case& c : cases) {
        const ktItemWeakRef curve = c.curve();
        const ktItemWeakRef point = Point(c.x, c.y);
        const std::size_t before = Entries();
        const ktItemWeakRef line = document.AddTangentToCurve(curve, point);
        ASSERT_TRUE(ktItemLock<ktLineInfinite>(line)) << c.label;
        EXPECT_EQ(Entries(), before + 1) << c.label;
        EXPECT_EQ(LastEntry(), wxS("Add Tangent to Curve")) << c.label;
        // The line runs through the point and touches the curve at the mark's point.
        EXPECT_NEAR(DistanceToLine(line, At(point)), 0.0, 1e-7) << c.label;
        const ktItemLock<ktTangency> tangency(
            document.AddTangency(curve, line, ktItemWeakRef()));  // the existing one
        ASSERT_TRUE(tangency) << c.label;
        EXPECT_TRUE(tangency->IsBetween(document.GetEngineObject(curve), document.GetEngineObject(line)));
        EXPECT_EQ(Entries(), before + 1) << c.label;
    }
}

TEST_F(TangencyAdds, ATangentToACircleIsTangentAfterTheSolve) {
    const ktItemWeakRef circle = Circle(0, 0, 2);
    const ktItemWeakRef point = Point(0, 4);
    const ktItemWeakRef line = document.AddTangentToCurve(circle, point);
    ASSERT_FALSE(line.expired());
    EXPECT_NEAR(DistanceToLine(line, ktItemLock<ktCircle>(circle)->GetCenterPosition()), 2.0, 1e-9);
    EXPECT_NEAR(DistanceToLine(line, At(point)), 0.0, 1e-9);
}

TEST_F(TangencyAdds, ATangentToACurveAtAPointOfIt) {
    const ktItemWeakRef graph = Graph();
    const ktItemWeakRef point = Point(2, 1);
    const ktItemWeakRef line = document.AddTangentToCurve(graph, point);
    ASSERT_FALSE(line.expired());
    EXPECT_EQ(LastEntry(), wxS("Add Tangent to Curve"));
    // y = x^2/4 has slope 1 at (2, 1): the tangent is y = x - 1.
    const s_point p = At(point);
    EXPECT_NEAR(p.y.GetValue(), p.x.GetValue() * p.x.GetValue() / 4, 1e-7);
    s_line numeric = ktItemLock<ktLine>(line)->GetNumericLine();
    numeric.Normalize();
    const double slopeX = p.x.GetValue() / 2;
    // The engine draws a curve's tangent as a short chord: equal to the step's order.
    EXPECT_NEAR(std::fabs(Dot(numeric.n, s_vector(HBReal(1.0), HBReal(slopeX))).GetValue()), 0.0, 1e-4);
}

TEST_F(TangencyAdds, APointInsideACircleOrConicHasNoTangentAndNothingIsMade) {
    struct Case {
        const char* label;
        std::function<ktItemWeakRef()> curve;
        std::function<ktItemWeakRef()> point;
    };
    const Case cases[] = {
        {"inside a circle", [this] { return Circle(0, 0, 2); }, [this] { return Point(0.5, 0.5); }},
        {"inside an ellipse", [this] { return Ellipse(); }, [this] { return Point(1, 1); }},
        {"a point is no curve", [this] { return Point(9, 9); }, [this] { return Point(8, 8); }},
    };
    for (const Case& c : cases) {
        const ktItemWeakRef curve = c.curve();
        const ktItemWeakRef point = c.point();
        const std::size_t before = Entries();
        const std::size_t items = document.GetItemSet()->DrawOrder().Items().size();
        EXPECT_FALSE(document.GetTangentRefusal(curve, point).IsEmpty()) << c.label;
        EXPECT_TRUE(document.AddTangentToCurve(curve, point).expired()) << c.label;
        EXPECT_EQ(Entries(), before) << c.label;
        EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), items) << c.label;
    }
    // Outside and on the circle a tangent exists.
    const ktItemWeakRef circle = Circle(30, 0, 2);
    EXPECT_TRUE(document.GetTangentRefusal(circle, Point(32, 0)).IsEmpty());
    EXPECT_TRUE(document.GetTangentRefusal(circle, Point(30, 9)).IsEmpty());
}

TEST_F(TangencyAdds, APointHeldAtAProportionAlongASegment) {
    const ktItemWeakRef segment = document.AddLineSegment(Point(0, 0), Point(4, 0));
    const ktItemWeakRef point = Point(1, 1);
    // A value without an expression, or a point that is no plain point, makes nothing.
    const std::size_t before = Entries();
    EXPECT_TRUE(document.AddPointProportionality(segment, point, ktValuePtr()).expired());
    EXPECT_TRUE(document.AddPointProportionality(segment, segment, ktValuePtr(std::wstring(L"0.25"))).expired());
    EXPECT_EQ(Entries(), before);

    const ktItemLock<ktPointProportional> proportional(
        document.AddPointProportionality(segment, point, ktValuePtr(std::wstring(L"0.25"))));
    ASSERT_TRUE(proportional);
    EXPECT_EQ(LastEntry(), wxS("Add Point Proportionality"));
    EXPECT_EQ(Entries(), before + 1);
    const s_point p = At(point);
    EXPECT_NEAR(p.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(p.y.GetValue(), 0.0, 1e-9);
    // Again: the existing one, no new step.
    EXPECT_EQ(document.AddPointProportionality(segment, point, ktValuePtr(std::wstring(L"0.5"))).lock(),
              proportional.GetShared());
    EXPECT_EQ(Entries(), before + 1);
}

}  // namespace test_tangency_adds
}  // namespace qb
