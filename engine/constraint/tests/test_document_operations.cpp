// The engine operations the document layer calls: the handle forms that answer no handle
// for a refused add, the n-gon on vertices the caller already has, a locus' new parameter,
// the angle mode, the results-changed flag, and the small graph queries of its items.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/constraint/variable_engine.h"
#include "engine/graph/congruences.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/regular_ngons.h"

namespace qb {
namespace test_document_operations {

class DocumentOperations : public ::testing::Test {
  protected:
    DocumentOperations() { engine.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    int32_t LivePoints() const {
        int32_t n = 0;
        for (gobject* object : engine.Objects().live()) n += object->type_code() == gtype::kPoint;
        return n;
    }
    static double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
    static double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

    constraint_engine engine;
};

// Each handle form gives the edge the first time and no handle when the engine refuses the
// same constraint again (a duplicate edge); the flagged form answers the edge's handle
// with accepted false, which is what the handle forms hide.
TEST_F(DocumentOperations, HandleFormsAnswerNoHandleForARefusedAdd) {
    const HBGObject a = Point(0, 0), b = Point(4, 0), c = Point(1, 3);
    const HBGObject line = engine.AddLine(SymScalar(0), SymScalar(1), SymScalar(-5), true);
    const HBGObject other = engine.AddLine(SymScalar(1), SymScalar(0), SymScalar(-7), true);
    const HBGObject circle = engine.AddCircle(a, c, true);
    struct Case {
        const char* what;
        std::function<HBGObject()> add;
    };
    const std::vector<Case> cases = {
        {"distance", [&] { return engine.AddDistanceHandle(a, b, SymScalar(4)); }},
        {"radius", [&] { return engine.AddRadiusHandle(circle, SymScalar(2)); }},
        {"coordinates",
         [&] { return engine.AddCoordinatesHandle(c, SymScalar(1), SymScalar(3)); }},
        {"vector difference",
         [&] { return engine.AddVectorDifferenceHandle(b, c, SymScalar(-3), SymScalar(3)); }},
        {"direction", [&] { return engine.AddDirectionHandle(line, SymScalar(0)); }},
        {"slope after a direction",
         [&] { return engine.AddDirectionFromSlopeHandle(line, SymScalar(0)); }},
        {"angle", [&] { return engine.AddAngleHandle(line, other, SymScalar(1), 1, 1); }},
        {"incidence", [&] { return engine.AddIncidenceHandle(b, line); }},
        {"tangency where an incidence joins", [&] { return engine.AddTangencyHandle(b, line); }},
        {"tangency", [&] { return engine.AddTangencyHandle(other, circle); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const HBGObject first = test.add();
        if (std::string(test.what).find("after") != std::string::npos ||
            std::string(test.what).find("where") != std::string::npos) {
            EXPECT_FALSE(first);  // the same category already joins them
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_GE(engine.IndexOfObject(first), 0);
        EXPECT_FALSE(test.add());
    }
    bool accepted = true;
    EXPECT_TRUE(engine.AddDistance(a, b, SymScalar(4), accepted));
    EXPECT_FALSE(accepted);
    // An incidence between two points is refused before any edge is made.
    EXPECT_FALSE(engine.AddIncidenceHandle(a, b));
}

// A refused value leaves no variable behind: the name it was given is handed out again;
// a variable the figure already uses stays.
TEST_F(DocumentOperations, ARefusedValueGivesItsNewVariablesBack) {
    const HBGObject a = Point(0, 0), b = Point(4, 0), c = Point(1, 3);
    const auto next = [this](int32_t kind) {
        HBName name;
        EXPECT_TRUE(engine.NextName(name, kind, true));
        return name;
    };
    const HBName first = next(0);
    ASSERT_TRUE(engine.AddDistanceHandle(a, b, SymScalar(first, HBReal(0.0))));
    const HBName second = next(0);
    EXPECT_NE(second.GetText(), first.GetText());
    // The same distance again, with a fresh name and with the name in use.
    EXPECT_FALSE(engine.AddDistanceHandle(a, b, SymScalar(second, HBReal(0.0))));
    EXPECT_EQ(next(0).GetText(), second.GetText());
    EXPECT_EQ(engine.VariableGraph()->FindVariableNamed(second.GetText()), nullptr);
    EXPECT_FALSE(engine.AddDistanceHandle(a, b, SymScalar(first, HBReal(0.0))));
    EXPECT_TRUE(engine.VariableMap()->Contains(first.GetText()));


    // A radius refused for the same reason.
    const HBGObject circle = engine.AddCircle(a, c, true);
    const HBName radius = next(2);
    ASSERT_TRUE(engine.AddRadiusHandle(circle, SymScalar(radius, HBReal(0.0))));
    const HBName other = next(2);
    EXPECT_FALSE(engine.AddRadiusHandle(circle, SymScalar(other, HBReal(0.0))));
    EXPECT_EQ(next(2).GetText(), other.GetText());
}

// The caller's own points become the vertices; the engine makes no point of its own.
TEST_F(DocumentOperations, AnNgonOnGivenVerticesMakesNoPointsAndPlacesThem) {
    const HBGObject centre = Point(1, 1);
    const HBGObject v0 = Point(3, 1);
    // Drawn away from where the square puts them.
    const HBGObject v1 = Point(0, 0), v2 = Point(0.5, 0.5), v3 = Point(2, 2);
    const int32_t before = LivePoints();
    bool accepted = false;
    const HBGObject ngon = engine.AddNgonOnVertices(centre, v0, SymScalar(4), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(ngon);
    EXPECT_EQ(ngon->type_code(), gtype::kNgon);
    EXPECT_EQ(LivePoints(), before);
    const auto& polygon = dynamic_cast<const SymGNgon&>(*ngon);
    EXPECT_EQ(polygon.last_used_index(), 3);
    EXPECT_EQ(polygon.last_created_index(), 3);
    const HBGObject vertices[] = {v0, v1, v2, v3};
    for (int32_t k = 0; k < 4; ++k) engine.AddNgonPoint(vertices[k], ngon, k);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(LivePoints(), before);
    // Vertex k is vertex 0 turned by -2 pi k / 4 about the centre.
    const double expected[4][2] = {{3, 1}, {1, -1}, {-1, 1}, {1, 3}};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(X(vertices[k]), expected[k][0], 1e-9) << "vertex " << k;
        EXPECT_NEAR(Y(vertices[k]), expected[k][1], 1e-9) << "vertex " << k;
    }
    // The ordinary form makes the three other vertices itself.
    const HBGObject other = engine.AddNgon(centre, v0, SymScalar(4), accepted);
    EXPECT_EQ(LivePoints(), before + 3);
    EXPECT_FALSE(engine.AddNgonOnVertices(HBGObject(), v0, SymScalar(4), accepted));
    EXPECT_FALSE(accepted);
}

TEST_F(DocumentOperations, ALocusTakesANewParameterAndRange) {
    // P runs along AB with t: a figure whose locus plans and solves.
    const HBGObject a = Point(0, 0), b = Point(4, 2), p = Point(1, 2);
    const HBGObject ab = engine.AddSegment(a, b, true);
    bool accepted = false;
    engine.AddPointProportionality(p, ab, SymScalar(L"t", HBReal(0.5)), accepted);
    ASSERT_TRUE(accepted);
    const HBGObject locus =
        engine.AddLocus(p, SymScalar(L"t", HBReal(0.5)), HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(locus);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    const auto& curve = dynamic_cast<const SymGAbstractLocus&>(*locus);
    engine.ClearResultsChanged();

    EXPECT_TRUE(engine.SetLocusParameter(locus, SymScalar(L"s", HBReal(0.25)), HBReal(-1.0),
                                         HBReal(2.0)));
    EXPECT_EQ(curve.parameter_variable().ToText(), L"s");
    EXPECT_EQ(curve.start().GetValue(), -1.0);
    EXPECT_EQ(curve.end().GetValue(), 2.0);
    EXPECT_TRUE(engine.GraphChanged());
    EXPECT_TRUE(engine.ResultsChanged());
    // The new parameter is one of the engine's variables, and the provider answers it as
    // the parameter with which P moves on its locus.
    SymScalar known(nullptr);
    ASSERT_TRUE(engine.VariableGraph()->LookupScalar(L"s", known));
    EXPECT_EQ(curve.parameter_variable().operator->(), known.operator->());
    auto* provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    ASSERT_NE(provider, nullptr);
    SymScalar moving(0);
    ASSERT_TRUE(provider->GetAnimationParameter(p.get(), locus.get(), moving));
    EXPECT_EQ(moving.ToText(), L"s");
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);

    // Other objects and an empty variable change nothing.
    EXPECT_FALSE(engine.SetLocusParameter(p, SymScalar(L"u", HBReal(0.0)), HBReal(0.0),
                                          HBReal(1.0)));
    EXPECT_FALSE(engine.SetLocusParameter(locus, SymScalar(nullptr), HBReal(0.0), HBReal(1.0)));
    EXPECT_EQ(curve.parameter_variable().ToText(), L"s");
}

TEST_F(DocumentOperations, ResultsChangedFollowsNewPlansNotRepeatedSolves) {
    const HBGObject a = Point(0, 0), b = Point(3, 4);
    engine.AddSegment(a, b, true);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(engine.ResultsChanged());
    engine.ClearResultsChanged();

    // The same plan again, and a drag under it: nothing new to compute.
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(engine.ResultsChanged());
    engine.MarkForRemoval(b);
    ASSERT_TRUE(engine.DragSelection(s_vector(HBReal(1.0), HBReal(0.0))));
    ASSERT_EQ(engine.ResolveConstraints(true), kGraphSolved);
    engine.ClearRemovalMarks();
    EXPECT_FALSE(engine.ResultsChanged());

    // A constraint changes the plan.
    ASSERT_TRUE(engine.AddDistanceHandle(a, b, SymScalar(L"d", HBReal(5.0))));
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(engine.ResultsChanged());

    // The angle mode is the document's setting, kept as given (1 degrees, else radians).
    EXPECT_EQ(engine.AngleMode(), 0);
    engine.SetAngleMode(1);
    EXPECT_EQ(engine.AngleMode(), 1);
    engine.SetAngleMode(7);
    EXPECT_EQ(engine.AngleMode(), 0);
}

TEST_F(DocumentOperations, GraphQueriesOfTheItems) {
    const HBGObject a = Point(0, 0), b = Point(4, 0), c = Point(0, 3), d = Point(5, 5);
    const HBGObject ab = engine.AddSegment(a, b, true);
    const HBGObject cd = engine.AddSegment(c, d, true);
    const HBGObject circle = engine.AddCircle(a, c, true);
    const HBGObject tangent = engine.AddLine(SymScalar(0), SymScalar(1), SymScalar(-3), true);
    ASSERT_TRUE(engine.AddTangencyHandle(tangent, circle));
    ASSERT_TRUE(engine.AddDistanceHandle(b, d, SymScalar(HBReal(std::hypot(1.0, 5.0)))));

    // Joined: some live edge of the one has the other as its far end.
    EXPECT_TRUE(a->is_joined_to(*ab));
    EXPECT_TRUE(ab->is_joined_to(*a));
    EXPECT_TRUE(b->is_joined_to(*d));
    EXPECT_FALSE(a->is_joined_to(*d));
    EXPECT_FALSE(a->is_joined_to(*cd));
    // Tangency, in either order; an incidence is no tangency.
    EXPECT_TRUE(tangent->has_tangency_with(*circle));
    EXPECT_TRUE(circle->has_tangency_with(*tangent));
    EXPECT_FALSE(c->has_tangency_with(*circle));
    EXPECT_FALSE(ab->has_tangency_with(*circle));

    const HBGObject congruence = engine.AddCongruence(ab, cd);
    const auto* pair = dynamic_cast<const gcongruence4*>(congruence.get());
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->HasSegment(a.get(), b.get()));
    EXPECT_TRUE(pair->HasSegment(d.get(), c.get()));
    EXPECT_FALSE(pair->HasSegment(a.get(), c.get()));

    const HBGObject f1 = Point(-1, 0), f2 = Point(1, 0), on = Point(0, 1), v = Point(0, -1);
    const HBGObject ellipse = engine.AddCentralConic(f1, f2, on, 0, true);
    const HBGObject hyperbola = engine.AddCentralConic(f1, f2, Point(0.5, 0), 1, true);
    const HBGObject parabola = engine.AddCentralConic(f1, v, true);
    bool accepted = false;
    const HBGObject arc = engine.AddCurveApproximation(circle, SymScalar(6), c, c, accepted);
    struct Closed {
        const char* what;
        const HBGObject& curve;
        bool closed;
    };
    const Closed curves[] = {{"circle", circle, true},       {"ellipse", ellipse, true},
                             {"hyperbola", hyperbola, false}, {"parabola", parabola, false},
                             {"line", tangent, false},        {"segment", ab, false},
                             {"chain on the circle", arc, true}};
    for (const Closed& test : curves) {
        ASSERT_TRUE(test.curve) << test.what;
        EXPECT_EQ(IsClosedCurve(*test.curve), test.closed) << test.what;
    }
}

// A segment through a circle's centre cannot touch the circle; the steps "meet" the
// tangency by pulling the point the circle passes through onto the centre. The resolve
// must count that as a failure.
TEST_F(DocumentOperations, ATangencyMetOnlyByACollapsedCircleIsNoSolvedFigure) {
    const HBGObject centre = Point(-4.1, -1.3), end = Point(4.9, -5.2);
    const HBGObject segment = engine.AddSegment(centre, end, true);
    const HBGObject circle = engine.AddCircle(centre, end, true);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    ASSERT_TRUE(engine.AddTangencyHandle(segment, circle));
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphIncomplete)
        << "solved with radius " << circle->as_circle().radius.GetValue();
}

// A tangency the figure can meet solves with the circle touching the segment; a radius of
// 0 asked for afterwards (as a radius, or as the distance from the centre to the point the
// circle passes through) is the user's own collapse and solves too.
TEST_F(DocumentOperations, ATangencyThatCanBeMetSolvesAndSoDoesARadiusOfZeroAskedFor) {
    for (const bool asRadius : {true, false}) {
        SCOPED_TRACE(asRadius ? "radius 0" : "distance 0");
        constraint_engine figure;
        figure.SetupNamespaces();
        const auto point = [&figure](double x, double y) {
            return figure.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
        };
        const HBGObject centre = point(0, 0), through = point(1, 0);
        const HBGObject segment = figure.AddSegment(point(-3, 2), point(3, 2.5), true);
        const HBGObject circle = figure.AddCircle(centre, through, true);
        ASSERT_TRUE(figure.AddTangencyHandle(segment, circle));
        ASSERT_EQ(figure.ResolveConstraints(false), kGraphSolved);
        const s_circle value = circle->as_circle();
        const s_line line = segment->as_line();
        const double nx = line.n.x.GetValue(), ny = line.n.y.GetValue();
        const double gap =
            std::abs(nx * value.center.x.GetValue() + ny * value.center.y.GetValue() + line.c.GetValue()) /
            std::hypot(nx, ny);
        EXPECT_GT(value.radius.GetValue(), 0.5);
        EXPECT_NEAR(gap, value.radius.GetValue(), 1e-9);

        ASSERT_TRUE(asRadius ? figure.AddRadiusHandle(circle, SymScalar(0))
                             : figure.AddDistanceHandle(centre, through, SymScalar(0)));
        EXPECT_EQ(figure.ResolveConstraints(false), kGraphSolved);
        EXPECT_LT(circle->as_circle().radius.GetValue(), 1e-9);
    }
}

// A point read with a name takes it when it is free and enters it as a name given by
// hand would: found by name, kept from the series' own names, given back on a rename. A
// name that is empty or held gives the point its series' next name.
TEST_F(DocumentOperations, APointAddedWithANameTakesItWhenFree) {
    const auto add = [this](const wchar_t* name) {
        return engine.AddPointNamed(SymPoint(SymScalar(1), SymScalar(2)), HBName(name));
    };
    const HBGObject b = add(L"B");
    const HBGObject subscripted = add(L"P[2]");
    struct Case {
        const wchar_t* requested;
        const wchar_t* given;
    };
    // The series skips B, which the read point holds.
    for (const Case& c : {Case{L"", L"A"}, Case{L"B", L"C"}, Case{L"P[2]", L"D"}, Case{L"A", L"E"}}) {
        SCOPED_TRACE(testing::Message() << "requested " << std::wstring(c.requested).size());
        const HBGObject point = add(c.requested);
        EXPECT_EQ(point->name().GetText(), c.given);
        EXPECT_EQ(engine.FindObjectByName(c.given), point);
    }
    // A point asked under a held name is one point, not two.
    EXPECT_EQ(engine.StableLiveObjects().size(), 6u);
    EXPECT_EQ(b->name().GetText(), L"B");
    EXPECT_EQ(engine.FindObjectByName(L"B"), b);
    EXPECT_EQ(subscripted->name().Kind(), kNameKindSubscript);
    EXPECT_EQ(engine.FindObjectByName(L"P[2]"), subscripted);
    EXPECT_TRUE(engine.IsNameKnown(HBName(L"B")));

    // Renamed, the point gives its read name back.
    EXPECT_TRUE(engine.SetObjectName(b, HBName(L"Q")));
    EXPECT_FALSE(engine.FindObjectByName(L"B"));
    EXPECT_EQ(add(L"B")->name().GetText(), L"B");
}

}  // namespace test_document_operations
}  // namespace qb
