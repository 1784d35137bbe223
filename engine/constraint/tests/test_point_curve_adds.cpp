// Points, curves, conics, n-gons and transforms added through the facade: names, the free
// parameters of curves, the parts of an n-gon announced to the creation handler, and the
// start values of transforms in fresh variables.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/transform_source.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_point_curve_adds {

// Points, curves, a conic, n-gons and transforms are added here through one constraint_engine, and
// the tests check the names, variable values and extra objects that come of it. Each test starts
// from a fixture whose engine has its namespaces set up before anything is added. Results are read
// both from the returned handle, cast to its concrete class, and from the engine's live list and
// variable graph, which also show what was made along the way. CreationLog turns the creation
// handler's calls into lines of text in a vector the test holds, so that their order can be
// compared.
class CreationLog final : public HBObjectCreationHandler {
  public:
    explicit CreationLog(std::vector<std::string>* lines) : lines_(lines) {}
    // No expected list holds a line starting with "gone", so a call here while the n-gon is being
    // made would fail the comparison.
    void Notified(const HBGObject& object) override {
        lines_->push_back("gone " + std::to_string(object->type_code()));
    }
    void Created(const HBGObject& parent, const HBGObject& child) override {
        // The name is narrowed character by character below, which keeps it intact only for plain
        // ASCII names such as C or D. An unnamed child leaves the line ending in a space, and the
        // expected lines carry that space too.
        const std::wstring name = child->name().GetText();
        lines_->push_back(std::to_string(parent->type_code()) + " > " +
                          std::to_string(child->type_code()) + " " +
                          std::string(name.begin(), name.end()));
    }

  private:
    std::vector<std::string>* lines_;
};

// GoogleTest builds a new fixture for each test, so names, live counts and variables start afresh
// every time.
class PointCurveAdds : public ::testing::Test {
  protected:
    PointCurveAdds() { engine_.SetupNamespaces(); }
    HBGObject Point(double x, double y, bool named = false) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), named);
    }
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    // Reads the value held by the engine's own variable graph, not the one in the caller's
    // SymScalar. If the lookup leaves v empty, the NAN returned also fails the caller's
    // EXPECT_NEAR, since no comparison with NAN holds.
    double UserValue(const wchar_t* name) {
        SymScalar v(nullptr);
        EXPECT_TRUE(engine_.VariableGraph()->LookupScalar(name, v)) << "no variable";
        return v.IsEmpty() ? NAN : v.Value().GetValue();
    }
    int32_t LiveCount(int32_t typeCode) const {
        int32_t n = 0;
        // The comparison adds 1 or 0, so only live objects with exactly this type code are
        // counted.
        for (gobject* object : engine_.Objects().live()) n += object->type_code() == typeCode;
        return n;
    }

    constraint_engine engine_;
};

TEST_F(PointCurveAdds, PointsAndLinesTakeTheirSeriesNames) {
    const HBGObject a = Point(1, 2, true);
    const HBGObject b = Point(3, 4, true);
    const HBGObject unnamed = Point(5, 6);
    const HBGObject line =
        engine_.AddLine(SymScalar(1), SymScalar(-1), SymScalar(0), true);  // x - y = 0
    EXPECT_EQ(a->name().GetText(), L"A");
    EXPECT_EQ(b->name().GetText(), L"B");
    EXPECT_TRUE(unnamed->name().GetText().empty());
    EXPECT_EQ(line->name().GetText(), L"L0");
    EXPECT_EQ(a->as_point().x.GetValue(), 1.0);
    EXPECT_EQ(b->as_point().y.GetValue(), 4.0);
    EXPECT_EQ(line->type_code(), gtype::kLine);
    EXPECT_GE(engine_.IndexOfObject(line), 0);
}

TEST_F(PointCurveAdds, FreeParametersOfCurvesStartAtOne) {
    struct Case {
        const char* label;
        bool polar;
        double start;
        double expected;
    };
    // A graph replaces a start value of 0 by 1 but keeps 5, while a polar curve sets its free
    // parameter to 1 whatever it was.
    const Case cases[] = {
        {"graph, a at 0", false, 0, 1},
        {"graph, a at 5", false, 5, 5},
        {"polar, a at 0", true, 0, 1},
        {"polar, a at 5", true, 5, 1},
    };
    for (const Case& c : cases) {
        // A separate engine for each case keeps the variable a of one case from supplying its
        // value to the next.
        constraint_engine engine;
        engine.SetupNamespaces();
        const SymScalar a = Var(L"a", c.start);
        const SymScalar t = Var(L"t", 0);
        const HBGObject curve = c.polar
                                    ? engine.AddPolarFunction(a * t, t, HBReal(0.0), HBReal(1.0))
                                    : engine.AddFunction(a * t, t);
        ASSERT_TRUE(curve) << c.label;
        SymScalar now = a;  // the variable node holds the value
        // The engine changes the variable after a was made, so the number is computed again from
        // the node before it is compared.
        now.Reevaluate();
        EXPECT_EQ(now.Value().GetValue(), c.expected) << c.label;
        EXPECT_EQ(curve->type_code(), c.polar ? gtype::kPolarFunction : gtype::kFunction);
    }
    // A user variable keeps its value.
    const SymScalar k = Var(L"k", 0);
    bool accepted = false;
    // The distance brings k into the engine's variable graph, so the curve added later meets it as
    // an existing variable and not as a free parameter. Both points lie at the origin, which
    // agrees with k being 0.
    engine_.AddDistance(Point(0, 0), Point(0, 0), k, accepted);
    SymScalar user(nullptr);
    ASSERT_TRUE(engine_.VariableGraph()->LookupScalar(L"k", user));
    // Taken after the distance is added, so the check covers only what AddFunction does to the
    // value.
    const double before = user.Value().GetValue();
    engine_.AddFunction(user * Var(L"x", 0), Var(L"x", 0), HBReal(0.0), HBReal(2.0));
    EXPECT_EQ(user.Value().GetValue(), before);
}

TEST_F(PointCurveAdds, APolarCurveInDegreesReadsItsParameterAsDegrees) {
    // r = 2 at θ = 90: in degrees the point (0, 2), in radians (2 cos 90, 2 sin 90).
    const struct {
        bool degrees;
        double x, y;
    } cases[] = {{true, 0.0, 2.0}, {false, 2.0 * std::cos(90.0), 2.0 * std::sin(90.0)}};
    for (const auto& c : cases) {
        const HBGObject curve =
            engine_.AddPolarFunction(SymScalar(2), Var(L"t", 0), HBReal(0.0), HBReal(180.0), c.degrees);
        ASSERT_TRUE(curve);
        const auto& polar = static_cast<const SymGPolarFunction&>(*curve);
        EXPECT_EQ(polar.degree_mode(), c.degrees);
        // Both cases pass the same 90. Read as radians it gives about (-0.896, 1.788), far from
        // (0, 2), so a curve that ignored its mode would fail one of the cases.
        const s_point p = polar.evaluate_at(HBReal(90.0));
        EXPECT_NEAR(p.x.GetValue(), c.x, 1e-9) << c.degrees;
        EXPECT_NEAR(p.y.GetValue(), c.y, 1e-9) << c.degrees;
    }
}

TEST_F(PointCurveAdds, TheBoundedGraphKeepsItsBounds) {
    const HBGObject g = engine_.AddFunction(Var(L"x", 0), Var(L"x", 0), HBReal(-1.0), HBReal(3.0));
    const auto& graph = static_cast<const SymGFunction&>(*g);
    EXPECT_EQ(graph.start().GetValue(), -1.0);
    EXPECT_EQ(graph.end().GetValue(), 3.0);
}

TEST_F(PointCurveAdds, AGraphIsPlannedFromItsEquationAndFreeWithoutIt) {
    // A graph is built by its function equation. Alone (a document whose file lost the
    // equation's element) it is the free graph of its own expression: a figure with it
    // still solves.
    const SymScalar x = Var(L"x", 0);
    const HBGObject graph = engine_.AddFunction(x * x / SymScalar(4.0), x);
    ASSERT_TRUE(graph);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // 3 * 3 / 4 = 2.25, read while the graph still has no equation, so the value comes from its
    // own expression.
    EXPECT_NEAR(graph->point_at_parameter(HBReal(3.0)).y.GetValue(), 2.25, 1e-12);
    bool accepted = false;
    // The equation repeats the graph's own expression, so the curve keeps its shape and (3, 2.25)
    // still lies on it below.
    engine_.AddFunctionEquation(graph, x, x * x / SymScalar(4.0), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // A point already on it made incident with it keeps the figure solved, and stays.
    const HBGObject point = Point(3, 2.25);
    engine_.AddIncidenceHandle(point, graph);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(point->as_point().x.GetValue(), 3.0, 1e-9);
    EXPECT_NEAR(point->as_point().y.GetValue(), 2.25, 1e-9);
}

TEST_F(PointCurveAdds, AConicOnARepeatedObjectIsAParabola) {
    const HBGObject f = Point(0, 1);
    const HBGObject v = Point(0, 0);
    // The same point is passed first and third, and this repeat is what the expected kind() of 2
    // rests on.
    const HBGObject conic = engine_.AddCentralConic(f, v, f, 0, true);
    ASSERT_TRUE(conic);
    EXPECT_EQ(conic->type_code(), gtype::kCentralConic);
    EXPECT_EQ(static_cast<const gcentral_conic&>(*conic).kind(), 2);
    EXPECT_EQ(conic->name().GetText(), L"u0");
}

TEST_F(PointCurveAdds, AnNgonMakesItsVerticesAndSidesAndAnnouncesEach) {
    std::vector<std::string> log;
    // The handler is in place before the two points are added, yet the expected list has no line
    // for them: only what AddNgon makes is announced.
    engine_.SetObjectCreationHandler(std::make_unique<CreationLog>(&log));
    const HBGObject centre = Point(0, 0, true);
    const HBGObject first = Point(1, 0, true);
    bool accepted = false;
    // The count 5.7 is cut down to 5, not rounded to 6, so the vertex indices run from 0 to 4.
    const HBGObject ngon = engine_.AddNgon(centre, first, SymScalar(HBReal(5.7)), accepted);
    ASSERT_TRUE(accepted);
    const auto& polygon = static_cast<const SymGNgon&>(*ngon);
    EXPECT_EQ(polygon.sides(), 5);
    EXPECT_EQ(polygon.last_used_index(), 4);
    EXPECT_EQ(polygon.last_created_index(), 4);
    // Each new vertex before its side; the closing side last (a constant count).
    const std::vector<std::string> expected = {"76 > 6 C", "76 > 11 ", "76 > 6 D",
                                               "76 > 11 ", "76 > 6 E", "76 > 11 ",
                                               "76 > 6 F", "76 > 11 ", "76 > 11 "};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(LiveCount(gtype::kSegment), 5);
    // The vertex passed in is tied to the n-gon like the four new ones, hence five and not four.
    EXPECT_EQ(LiveCount(gtype::kNgonPoint), 5);
    EXPECT_EQ(LiveCount(gtype::kNgonCenter), 1);
    // Vertex 1 is vertex 0 turned by -72 degrees about the centre.
    const std::vector<gobject*> points = polygon.points_by_index();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[1]->as_point().x.GetValue(), std::cos(2 * M_PI / 5), 1e-12);
    EXPECT_NEAR(points[1]->as_point().y.GetValue(), -std::sin(2 * M_PI / 5), 1e-12);
}

TEST_F(PointCurveAdds, AnNgonWithAVariableCountHasNoClosingSide) {
    bool accepted = false;
    // n starts at 2, yet three vertices result.
    engine_.AddNgon(Point(0, 0), Point(1, 0), Var(L"n", 2), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(LiveCount(gtype::kSegment), 2);  // three vertices, two sides
    // The centre, the vertex passed in and two new vertices.
    EXPECT_EQ(LiveCount(gtype::kPoint), 4);
}

TEST_F(PointCurveAdds, TransformsInFreshVariablesStartAtTwoAndAQuarterTurn) {
    const HBGObject centre = Point(1, 1);
    // The 1 given to k and w is not kept: as variables new to the engine they are set to 2 and to
    // a quarter turn in radians. The checks read this from the variable graph and again from each
    // transform's parameter().
    const HBGObject dilatation = engine_.AddDilatation(centre, Var(L"k", 1));
    const HBGObject rotation = engine_.AddRotation(centre, Var(L"w", 1));
    ASSERT_TRUE(dilatation);
    ASSERT_TRUE(rotation);
    EXPECT_NEAR(UserValue(L"k"), 2.0, 1e-12);
    EXPECT_NEAR(UserValue(L"w"), M_PI / 2, 1e-12);
    EXPECT_EQ(LiveCount(gtype::kTransformDefinition), 2);
    EXPECT_NEAR(static_cast<const gdilatation&>(*dilatation).parameter().GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<const grotation&>(*rotation).parameter().GetValue(), M_PI / 2, 1e-12);
}

TEST_F(PointCurveAdds, ATranslationIsTiedToItsVectorAndBothEnds) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 1);
    const HBGObject v = engine_.AddVector(a, b, false);
    const HBGObject translation = engine_.AddTranslation(v);
    ASSERT_TRUE(translation);
    std::vector<const gobject*> ends;
    for (gobject* object : engine_.Objects().live()) {
        // The cast below is unchecked, so this test on the type code must come before it.
        if (object->type_code() != gtype::kTransformDefinition) continue;
        const auto& e = static_cast<const edge&>(*object);
        EXPECT_EQ(e.first(), translation.get());
        EXPECT_EQ(e.weight(), 1);
        ends.push_back(e.second());
    }
    // The live list runs from newest to oldest, so this order means the vector was tied first,
    // then its start a, then its end b. Changing the order in which AddTranslation makes its edges
    // breaks this check.
    EXPECT_EQ(ends, (std::vector<const gobject*>{b.get(), a.get(), v.get()}));  // newest first
    // The vector from (0, 0) to (3, 1) carries (1, 1) to (4, 2).
    const s_point moved = transform::ApplyToPoint(*NumericTransformOf(*translation),
                                                  s_point(HBReal(1.0), HBReal(1.0)));
    EXPECT_EQ(moved.x.GetValue(), 4.0);
    EXPECT_EQ(moved.y.GetValue(), 2.0);
}

TEST_F(PointCurveAdds, CircleEnvelopesNeedACircleAndABranch) {
    const HBGObject centre = Point(0, 0);
    const HBGObject circle = engine_.AddCircle(centre, Point(1, 0), false);
    const SymScalar t = Var(L"t", 0);
    // A negative branch is refused with an empty handle, and so is a point given in place of a
    // circle.
    EXPECT_FALSE(engine_.AddCircleEnvelope(circle, t, -1, HBReal(0.0), HBReal(1.0)));
    EXPECT_FALSE(engine_.AddCircleEnvelope(centre, t, 0, HBReal(0.0), HBReal(1.0)));
    const HBGObject plus = engine_.AddCircleEnvelope(circle, t, 0, HBReal(0.0), HBReal(1.0));
    // Branch 0 gives side 1, while 7 gives side -1, so the branch number is not itself the side.
    const HBGObject minus = engine_.AddCircleEnvelope(circle, t, 7, HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(plus);
    ASSERT_TRUE(minus);
    EXPECT_EQ(static_cast<const SymGCircleEnvelope&>(*plus).side(), 1);
    EXPECT_EQ(static_cast<const SymGCircleEnvelope&>(*minus).side(), -1);
    // One dependency for each envelope that was made; the two refused calls leave none behind.
    EXPECT_EQ(LiveCount(gtype::kDependency), 2);
}

}  // namespace test_point_curve_adds
}  // namespace qb
