// Conics and function graphs in a real document: the conic's kinds with their display
// kinds, where a conic places what belongs to it, which points define it, the adds that
// return an existing conic instead of a second one, and the graph of y = f(x) with its
// domain, a held variable, its extrema and the point where its label stays.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/conic.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/constraint/constraint_engine.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qb {
namespace test_conic_and_graph_items {

// Measures from the origin, so for a point it gives the distance to (0, 0). The conic tests centre
// their ellipse there, which lets one call serve as a semi-axis length and as a check that the
// centre is at zero.
double Length(const s_point& v) { return std::hypot(v.x.GetValue(), v.y.GetValue()); }

// Every test gets a new fixture object and so an empty document of its own; items and command
// counts never carry over from one test to the next.
class ConicItems : public ::testing::Test {
protected:
    // Declared before the document, so it is constructed first and destroyed last: the document
    // lives entirely within the environment's lifetime.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // Runs while the document member still exists, since members are destroyed only after TearDown
    // returns.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Locks without a check, so the item must still be alive. The lock itself ends with the
    // expression; only the engine object is handed back.
    HBGObject ObjectOf(const ktItemWeakRef& item) { return item.lock()->GetEngineObject(); }

    ktDoc document;
};

TEST_F(ConicItems, EachKindHasItsDisplayKindAndPlacesItsLabelByItsShape) {
    const ktItemWeakRef f1 = Point(-3, 0);
    const ktItemWeakRef f2 = Point(3, 0);
    // (0, 4) is 5 away from either focus. The sum 10 is twice the semi-major axis 5, and with the
    // foci 3 from the centre the other semi-axis is sqrt(25 - 9) = 4.
    ktItemLock<ktConic> ellipse(document.AddEllipseOrHyperbola(f1, f2, Point(0, 4), ktConic::kEllipse));
    // (2, 0) is 5 from one focus and 1 from the other; the difference 4 puts the hyperbola's
    // vertices at x = -2 and x = 2.
    ktItemLock<ktConic> hyperbola(document.AddEllipseOrHyperbola(f1, f2, Point(2, 0), ktConic::kHyperbola));
    // The focus comes first and the vertex second, giving a focal distance of 1 and the curve x^2
    // = 4y.
    ktItemLock<ktConic> parabola(document.AddParabola(Point(0, 1), Point(0, 0)));
    ASSERT_TRUE(ellipse && hyperbola && parabola);

    struct Case {
        ktConic* conic;
        int type;
        int displayKind;
    };
    // Display kinds don't follow the order of the conic types: the hyperbola is type 1 but kind
    // 28, the parabola type 2 but kind 27. One can't be computed from the other by adding an
    // offset.
    for (const Case& c : {Case{ellipse.Get(), 0, 26}, Case{hyperbola.Get(), 1, 28}, Case{parabola.Get(), 2, 27}}) {
        EXPECT_EQ(c.conic->GetConicType(), c.type);
        EXPECT_EQ(c.conic->GetStoredConicType(), c.type);
        EXPECT_EQ(c.conic->GetDisplayKind(), c.displayKind);
        EXPECT_EQ(c.conic->GetCategory(), ktItemCategory::kShape);
    }

    // The ellipse through (0, 4) about foci 3 apart from the centre: semi-axes 5 and 4.
    s_point centre;
    s_point first;
    s_point second;
    ASSERT_TRUE(ellipse->GetAxisPoints(centre, first, second));
    EXPECT_NEAR(Length(centre), 0.0, 1e-9);
    // Which of the two points ends the longer axis is left open, hence the max and min.
    EXPECT_NEAR(std::max(Length(first), Length(second)), 5.0, 1e-9);
    EXPECT_NEAR(std::min(Length(first), Length(second)), 4.0, 1e-9);
    s_point position;
    EXPECT_TRUE(ellipse->GetPosition(position));
    EXPECT_NEAR(Length(position), 0.0, 1e-9);
    s_point anchor;
    ASSERT_TRUE(ellipse->GetAnchorPoint(anchor));
    // Negating the coordinates gives the opposite end of that axis only because the centre is the
    // origin.
    EXPECT_NEAR(anchor.x.GetValue(), -second.x.GetValue(), 1e-9);
    EXPECT_NEAR(anchor.y.GetValue(), -second.y.GetValue(), 1e-9);
    // Beyond the focus at x = 3 but inside the vertex at x = 5. An ellipse with its axes swapped
    // would reach only x = 4 and fail here.
    EXPECT_TRUE(ellipse->GetFilledRegion().Contains(s_point(HBReal(4.9), HBReal(0.0))));
    EXPECT_EQ(hyperbola->GetFilledRegion().hasValue, 0);

    // The parabola answers false but still writes the point between vertex and focus; its
    // anchor is the vertex until a click sets one.
    s_point middle(HBReal(9.0), HBReal(9.0));
    // The starting value (9, 9) is far from the expected (0, 0.5), so the next two checks prove
    // that the call wrote its output although it returned false.
    EXPECT_FALSE(parabola->GetPosition(middle));
    EXPECT_NEAR(middle.x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(middle.y.GetValue(), 0.5, 1e-9);
    ASSERT_TRUE(parabola->GetAnchorPoint(anchor));
    EXPECT_NEAR(Length(anchor), 0.0, 1e-9);
    // (2, 1) lies on this parabola, as 2^2 = 4 * 1.
    parabola->SetAnchorPoint(s_point(HBReal(2.0), HBReal(1.0)));
    ASSERT_TRUE(parabola->GetAnchorPoint(anchor));
    EXPECT_DOUBLE_EQ(anchor.x.GetValue(), 2.0);
    ASSERT_TRUE(parabola->GetAxisPoints(centre, first, second));
    // For a parabola the axis points are measured from the vertex by the focal distance: the
    // second reaches the focus height y = 1, the first goes equally far sideways to x = 1.
    EXPECT_NEAR(second.y.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(first.x.GetValue(), 1.0, 1e-9);
}

TEST_F(ConicItems, TheDefiningPointsCountInTheirRolesAndOrder) {
    const ktItemWeakRef a = Point(-3, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(0, 4);
    ktItemLock<ktConic> ellipse(document.AddEllipseOrHyperbola(a, b, c, ktConic::kEllipse));
    ktItemLock<ktConic> parabola(document.AddParabola(a, c));
    ASSERT_TRUE(ellipse && parabola);

    EXPECT_TRUE(ellipse->IsDefinedBy(ObjectOf(a), ObjectOf(b), ObjectOf(c)));
    // Swapping the foci describes the same curve, yet it doesn't match: the comparison is by role,
    // not by geometry.
    EXPECT_FALSE(ellipse->IsDefinedBy(ObjectOf(b), ObjectOf(a), ObjectOf(c)));
    // A parabola is never an ellipse by points, whatever the handles.
    EXPECT_FALSE(parabola->IsDefinedBy(ObjectOf(c), ObjectOf(a), ObjectOf(c)));
    EXPECT_TRUE(parabola->IsParabolaDefinedBy(ObjectOf(a), ObjectOf(c)));
    EXPECT_FALSE(parabola->IsParabolaDefinedBy(ObjectOf(c), ObjectOf(a)));
    // The stored order is vertex, then focus, the reverse of the arguments of AddParabola and
    // IsParabolaDefinedBy. Code that passes these objects on has to swap them.
    EXPECT_EQ(parabola->GetFirstDefiningObject(), ObjectOf(c).get());
    EXPECT_EQ(parabola->GetSecondDefiningObject(), ObjectOf(a).get());
}

TEST_F(ConicItems, TheAddsReturnTheExistingConicOfTheSameKind) {
    const ktItemWeakRef a = Point(-3, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(0, 4);
    const ktItemWeakRef d = Point(2, 0);
    const ktItemWeakRef ellipse = document.AddEllipseOrHyperbola(a, b, c, ktConic::kEllipse);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Ellipse"));
    const ktItemWeakRef hyperbola = document.AddEllipseOrHyperbola(a, b, d, ktConic::kHyperbola);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Hyperbola"));
    ASSERT_TRUE(ellipse.lock() && hyperbola.lock());
    // Sharing both foci doesn't make two conics the same item; the kind and the third point
    // differ.
    EXPECT_NE(ellipse.lock(), hyperbola.lock());

    // Taken after both conics exist. Of the four adds that follow, only the first parabola is new,
    // so the count may grow by exactly one.
    const std::size_t steps = document.GetCommandProcessor()->GetCount();
    EXPECT_EQ(document.AddEllipseOrHyperbola(a, b, c, ktConic::kEllipse).lock(), ellipse.lock());
    EXPECT_EQ(document.AddEllipseOrHyperbola(a, b, d, ktConic::kHyperbola).lock(), hyperbola.lock());
    const ktItemWeakRef parabola = document.AddParabola(a, c);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Parabola"));
    EXPECT_EQ(document.AddParabola(a, c).lock(), parabola.lock());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), steps + 1);

    // Refused without a step: an unknown kind, a missing point, a segment as focus.
    EXPECT_FALSE(document.AddEllipseOrHyperbola(a, b, c, 2).lock());
    EXPECT_FALSE(document.AddParabola(a, ktItemWeakRef()).lock());
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    // Read after the segment is added, so that the segment's own step isn't charged to the refused
    // parabola.
    const std::size_t before = document.GetCommandProcessor()->GetCount();
    EXPECT_FALSE(document.AddParabola(segment, c).lock());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), before);
}

// --- Function graphs -----------------------------------------------------------------------

class CartesianFunctionItems : public ConicItems {
protected:
    // ASSERT macros need a function returning void, so a failed parse is only recorded here and
    // the test goes on with whatever the value holds.
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return value;
    }
    static SymScalar Variable(const wchar_t* name) {
        SymScalar variable;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxString(name), variable));
        return variable;
    }
    // The graph of y = f(x), on [start, end] when the two differ.
    std::shared_ptr<ktCartesianFunction> Graph(const wchar_t* f, double start = 0, double end = 0) {
        // Equal ends mean no domain, which is what the defaults give. The curve is created in the
        // document's engine, but the item wrapping it is not added to the document and belongs to
        // the caller.
        const HBGObject curve =
            start == end ? document.GetEngine()->AddFunction(Parsed(f), Variable(L"x"))
                         : document.GetEngine()->AddFunction(Parsed(f), Variable(L"x"), HBReal(start), HBReal(end));
        EXPECT_TRUE(curve);
        return std::make_shared<ktCartesianFunction>(curve, HBReal(start), HBReal(end));
    }
};

TEST_F(CartesianFunctionItems, WithoutADomainTheGraphIsYOverXWithOneParametricOverIt) {
    const auto free = Graph(L"x^2");
    // The qualification is needed because the fixture's own Graph method hides the class name.
    std::unique_ptr<qb::Graph> graph = free->CreateGraph();
    ASSERT_TRUE(dynamic_cast<SimpleGraph*>(graph.get()));
    EXPECT_DOUBLE_EQ(graph->Y(HBReal(3.0)).GetValue(), 9.0);

    const auto bounded = Graph(L"x^2", -1, 2);
    graph = bounded->CreateGraph();
    // Borrowed from the unique_ptr above, so it is valid only until graph is reassigned.
    auto* parametric = dynamic_cast<FunctionAsParametricGraph*>(graph.get());
    ASSERT_TRUE(parametric);
    EXPECT_DOUBLE_EQ(parametric->TInterval().lower.GetValue(), -1.0);
    EXPECT_DOUBLE_EQ(parametric->TInterval().upper.GetValue(), 2.0);
    EXPECT_EQ(bounded->GetKindName(), L"cartesian function");
    EXPECT_EQ(bounded->GetFunctionKind(), ktFunction::kCartesianKind);
}

TEST_F(CartesianFunctionItems, AHeldVariableIsGraphedAtItsValue) {
    const auto graph = Graph(L"a*x^2");
    // With a held at 2 the expression becomes 2*x^2, which is 18 at x = 3.
    std::unique_ptr<qb::Graph> held = graph->CreateGraphWithValue(Variable(L"a"), HBReal(2.0));
    ASSERT_TRUE(held);
    EXPECT_DOUBLE_EQ(held->Y(HBReal(3.0)).GetValue(), 18.0);
    // Only a plain variable can be held.
    EXPECT_FALSE(graph->CreateGraphWithValue(Parsed(L"a+1"), HBReal(2.0)));
}

TEST_F(CartesianFunctionItems, ExtremaAreFoundInEitherDirection) {
    struct Case {
        const wchar_t* f;
        bool minimum;
        double x, y;
    };
    for (const Case& c : {Case{L"x^2-2*x", true, 1.0, -1.0}, Case{L"4-(x-1)^2", false, 1.0, 4.0},
                          Case{L"x^3-3*x", true, 1.0, -2.0}}) {
        const auto graph = Graph(c.f);
        s_point found;
        // The lower bound matters for x^3-3*x: at -1.8 it is about -0.43, above the local minimum
        // -2 at x = 1, whereas at -2 it would tie with it.
        ASSERT_TRUE(graph->FindExtremum(found, HBReal(-1.8), HBReal(3.0), c.minimum)) << wxString(c.f);
        EXPECT_NEAR(found.x.GetValue(), c.x, 1e-3) << wxString(c.f);
        // Tighter than the x tolerance because a curve is flat at its extremum: an x error of 1e-3
        // shifts y by only about 1e-6.
        EXPECT_NEAR(found.y.GetValue(), c.y, 1e-5) << wxString(c.f);
    }
}

TEST_F(CartesianFunctionItems, TheLabelPointStaysOnTheDefinedPartOfTheDomain) {
    struct Case {
        const wchar_t* f;
        double start, end, x;
    };
    // The domain start has no value: one resolution step (0.0005 of the width) inside the
    // part where the graph is defined, which the search locates to within that step. A
    // cached abscissa strictly inside the domain is kept.
    for (const Case& c : {Case{L"sqrt(x-1)", 0, 5, 1.0025}, Case{L"sqrt(x+1)", -1, 4, 0.0}}) {
        const auto graph = Graph(c.f, c.start, c.end);
        s_point position;
        ASSERT_TRUE(graph->GetPosition(position)) << wxString(c.f);
        EXPECT_NEAR(position.x.GetValue(), c.x, 0.0025) << wxString(c.f);
        EXPECT_GT(position.x.GetValue(), c.start) << wxString(c.f);
        // The start tells the two functions apart. Computing y from the abscissa found, not the
        // expected one, allows the tight tolerance although the root is steep near x = 1.
        const double y = std::sqrt(position.x.GetValue() + (c.start == 0 ? -1.0 : 1.0));
        EXPECT_NEAR(position.y.GetValue(), y, 1e-9) << wxString(c.f);
        EXPECT_TRUE(graph->IsPositionValid());
        // GetPosition also stores its answer, so the cache now agrees with what was returned.
        const s_point cached = graph->GetCachedPosition();
        EXPECT_DOUBLE_EQ(cached.x.GetValue(), position.x.GetValue());
    }

    // While held the cached point stays whatever the graph does.
    const auto held = Graph(L"x^2", -2, 2);
    // (7, 8) is outside the domain and off the curve, so it can come back only because of the
    // hold.
    held->SetCachedPosition(s_point(HBReal(7.0), HBReal(8.0)));
    held->SetPositionHold(true);
    s_point position;
    ASSERT_TRUE(held->GetPosition(position));
    EXPECT_DOUBLE_EQ(position.x.GetValue(), 7.0);
}

TEST_F(CartesianFunctionItems, WithoutADomainTheCachedAbscissaFollowsTheGraph) {
    const auto graph = Graph(L"x^2+1");
    // The ordinate 0 is deliberately off the curve: without a hold, x = 2 is kept and y is
    // recomputed as 2^2 + 1 = 5.
    graph->SetCachedPosition(s_point(HBReal(2.0), HBReal(0.0)));
    s_point position;
    ASSERT_TRUE(graph->GetPosition(position));
    EXPECT_DOUBLE_EQ(position.x.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(position.y.GetValue(), 5.0);
}

}  // namespace test_conic_and_graph_items
}  // namespace qb
