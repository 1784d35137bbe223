// The engine's self-computation as an end-to-end test of the engine: the area under
// x sin x from 0 to 2 comes out as sin 2 - 2 cos 2, and a run leaves nothing behind in
// another engine. The figure is also walked step by step, each step's objects checked.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/self_computation.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/symbolic/sym_gfunction.h"

namespace qb {
namespace test_self_computation {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

TEST(SelfComputation, TheFirstRunGivesTheAreaUnderXSinX) {
    SymScalar area = EngineSelfComputationArea(SelfComputationRun::kXSinX);
    area.Reevaluate();
    const std::wstring text = area.ToText(15);
    // The simplifier keeps the integral of x sin x as it is, so its value comes from the
    // numeric quadrature.
    EXPECT_NEAR(area.Value().GetValue(), std::sin(2.0) - 2 * std::cos(2.0), 1e-6) << Narrow(text);
    // The region's own figure: J on the graph at x = z, P1 at (z, 0).
    EXPECT_NE(text.find(L"z"), std::wstring::npos) << Narrow(text);
}

TEST(SelfComputation, EveryStepGivesItsObjects) {
    SelfComputationFigure figure(SelfComputationRun::kXSinX);
    constraint_engine& engine = figure.engine();

    figure.AddPoints();
    ASSERT_EQ(figure.points().size(), 4u);
    const double at[4][2] = {{0, 1}, {0, 0}, {2, 0}, {2, 4}};
    for (size_t i = 0; i < 4; ++i) {
        const HBGObject& p = figure.points()[i];
        ASSERT_TRUE(p);
        EXPECT_EQ(p->type_code(), gtype::kPoint);
        EXPECT_EQ(X(p), at[i][0]) << i;
        EXPECT_EQ(Y(p), at[i][1]) << i;
        EXPECT_TRUE(p->name().GetText().empty()) << i;
        EXPECT_GE(engine.IndexOfObject(p), 0);
    }

    figure.AddGraph();
    ASSERT_TRUE(figure.graph());
    EXPECT_EQ(figure.graph()->type_code(), gtype::kFunction);
    const auto& graph = dynamic_cast<const SymGFunction&>(*figure.graph());
    EXPECT_EQ(graph.expression().ToText(), L"(sin((b*x))*a*x)");
    EXPECT_EQ(graph.variable().ToText(), L"x");

    // The rest of the run, in its order: the approximation and the region it bounds.
    figure.AddFunctionEquation();
    figure.PlacePointsOnGraph();
    figure.FixBaseline();
    figure.AddApproximation();
    figure.AddSides();
    figure.AddRegion();
    figure.Solve();
    ASSERT_TRUE(figure.approximation());
    EXPECT_EQ(figure.approximation()->type_code(), gtype::kCurveApproximation);
    ASSERT_TRUE(figure.region());
    EXPECT_EQ(figure.region()->type_code(), gtype::kCurvilinearPolygon);
}

// The figure without its approximation and region: the graph takes its equation (without
// it no step constructs the graph, and nothing on it can be placed), K and J go onto the
// graph at the parameters 0 and z, P0 and P1 are fixed on the x axis, the sides join the
// four points, and the figure solves (K at (0, 0), J at (2, 2 sin 2)).
TEST(SelfComputation, TheFigureWithoutItsRegionPlacesItsPoints) {
    SelfComputationFigure figure(SelfComputationRun::kXSinX);
    figure.AddPoints();
    figure.AddGraph();
    figure.AddFunctionEquation();
    figure.PlacePointsOnGraph();
    figure.FixBaseline();
    figure.AddSides();
    int animations = 0;
    for (gobject* object : figure.engine().Objects().live()) {
        if (object->type_code() == gtype::kAnimation) {
            EXPECT_EQ(static_cast<edge*>(object)->other_end(figure.graph().get()) ==
                              figure.points()[0].get() ||
                          static_cast<edge*>(object)->other_end(figure.graph().get()) ==
                              figure.points()[3].get(),
                      true);
            ++animations;
        }
    }
    EXPECT_EQ(animations, 2);
    ASSERT_EQ(figure.sides().size(), 3u);
    const size_t ends[3][2] = {{0, 1}, {1, 2}, {2, 3}};
    for (size_t i = 0; i < 3; ++i) {
        const auto* side = dynamic_cast<const gsegment*>(figure.sides()[i].get());
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->first_endpoint(), figure.points()[ends[i][0]].get()) << i;
        EXPECT_EQ(side->second_endpoint(), figure.points()[ends[i][1]].get()) << i;
    }
    figure.Solve();
    const HBGObject& k = figure.points()[0];
    const HBGObject& j = figure.points()[3];
    EXPECT_NEAR(X(k), 0.0, 1e-9);
    EXPECT_NEAR(Y(k), 0.0, 1e-9);
    EXPECT_NEAR(X(j), 2.0, 1e-9);
    EXPECT_NEAR(Y(j), 2 * std::sin(2.0), 1e-9);
    EXPECT_NEAR(X(figure.points()[1]), 0.0, 1e-9);
    EXPECT_NEAR(Y(figure.points()[1]), 0.0, 1e-9);
    EXPECT_NEAR(X(figure.points()[2]), 2.0, 1e-9);
    EXPECT_NEAR(Y(figure.points()[2]), 0.0, 1e-9);
}

TEST(SelfComputation, ARunLeavesAnotherEngineAsItWas) {
    constraint_engine document;
    document.SetupNamespaces();
    const HBGObject a =
        document.AddPointAt(SymPoint(SymScalar(HBReal(1.0)), SymScalar(HBReal(1.0))), true);
    const int32_t objects = document.Objects().count();
    // Twice, as two About dialogs would.
    for (int run = 0; run < 2; ++run) {
        EngineSelfComputation();
    }
    EXPECT_EQ(document.Objects().count(), objects);
    EXPECT_EQ(a->name().GetText(), L"A");
    const HBGObject b =
        document.AddPointAt(SymPoint(SymScalar(HBReal(2.0)), SymScalar(HBReal(2.0))), true);
    EXPECT_EQ(b->name().GetText(), L"B");
    EXPECT_FALSE(document.FindObjectByName(L"K"));
}

}  // namespace test_self_computation
}  // namespace qb
