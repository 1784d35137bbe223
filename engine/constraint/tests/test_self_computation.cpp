// The engine's self-computation as an end-to-end test of the engine: the area under
// x sin x from 0 to 2 comes out as sin 2 - 2 cos 2, and a run leaves nothing behind in
// another engine. The figure is also walked step by step: every step the engine can take
// is checked, up to the first one whose graph objects the engine does not have yet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/self_computation.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/sym_gfunction.h"

namespace qb {
namespace {

// The steps of a derivation that wait for graph objects not built yet, and the engine
// operation that throws for each. A step not listed here must not throw.
struct Pending {
    void (SelfComputationFigure::*step)();
    const char* operation;
};
const Pending kPending[] = {
    {&SelfComputationFigure::AddApproximation, "constraint_engine::AddCurveApproximation"},
    {&SelfComputationFigure::AddRegion, "constraint_engine::AddCurvilinearPolygon"},
    // The step that builds a function graph from its equation.
    {&SelfComputationFigure::Solve, "SymConstructFunctionEquation"},
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

TEST(SelfComputation, TheFirstRunGivesTheAreaUnderXSinX) {
    SymScalar area(nullptr);
    try {
        area = EngineSelfComputationArea(SelfComputationRun::kXSinX);
    } catch (const NotImplementedError& e) {
        // Waits for the step that builds the graph from its equation.
        GTEST_SKIP() << "waits for " << e.what();
    }
    area.Reevaluate();
    const std::wstring text = area.ToText(15);
    // The simplifier keeps the integral of x sin x as it is, so its value comes from the
    // numeric quadrature.
    EXPECT_NEAR(area.Value().GetValue(), std::sin(2.0) - 2 * std::cos(2.0), 1e-6) << Narrow(text);
    // The region's own figure: J on the graph at x = z, P1 at (z, 0).
    EXPECT_NE(text.find(L"z"), std::wstring::npos) << Narrow(text);
}

// Runs the step; a step listed as pending may throw NotImplementedError naming its
// operation, and then the walk stops (the answer is false).
bool TakeStep(SelfComputationFigure& figure, void (SelfComputationFigure::*step)()) {
    const char* pending = nullptr;
    for (const Pending& p : kPending) {
        if (p.step == step) pending = p.operation;
    }
    try {
        (figure.*step)();
        return true;
    } catch (const NotImplementedError& e) {
        EXPECT_NE(pending, nullptr) << "an unexpected step is not built: " << e.what();
        if (pending) {
            EXPECT_NE(std::string(e.what()).find(pending), std::string::npos) << e.what();
        }
        return false;
    }
}

TEST(SelfComputation, EveryStepUpToTheFirstUnbuiltOneGivesItsObjects) {
    SelfComputationFigure figure(SelfComputationRun::kXSinX);
    constraint_engine& engine = figure.engine();

    ASSERT_TRUE(TakeStep(figure, &SelfComputationFigure::AddPoints));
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

    ASSERT_TRUE(TakeStep(figure, &SelfComputationFigure::AddGraph));
    ASSERT_TRUE(figure.graph());
    EXPECT_EQ(figure.graph()->type_code(), gtype::kFunction);
    const auto& graph = dynamic_cast<const SymGFunction&>(*figure.graph());
    EXPECT_EQ(graph.expression().ToText(), L"(sin((b*x))*a*x)");
    EXPECT_EQ(graph.variable().ToText(), L"x");

    // The steps in the run's order; the walk stops at the first one not built.
    const std::pair<const char*, void (SelfComputationFigure::*)()> rest[] = {
        {"function equation", &SelfComputationFigure::AddFunctionEquation},
        {"points on the graph", &SelfComputationFigure::PlacePointsOnGraph},
        {"baseline", &SelfComputationFigure::FixBaseline},
        {"approximation", &SelfComputationFigure::AddApproximation},
        {"sides", &SelfComputationFigure::AddSides},
        {"region", &SelfComputationFigure::AddRegion},
        {"solve", &SelfComputationFigure::Solve},
    };
    // TakeStep checks that the step where the walk stops is one listed as waiting.
    for (const auto& [name, step] : rest) {
        if (!TakeStep(figure, step)) {
            std::printf("the walk stops at the %s\n", name);
            break;
        }
    }
}

// The steps that wait for no missing edge or curve, taken on their own: the graph takes its
// equation (without it no step constructs the graph, and nothing on it can be placed), K
// and J go onto the graph at the parameters 0 and z, P0 and P1 are fixed on the x axis,
// the sides join the four points, and the figure solves (K at (0, 0), J at (2, 2 sin 2)).
TEST(SelfComputation, TheStepsThatWaitForNoMissingObjectSolveTheirPart) {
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
    if (!TakeStep(figure, &SelfComputationFigure::Solve)) {
        GTEST_SKIP() << "the solve waits for SymConstructFunctionEquation (a function graph "
                        "built from its equation)";
    }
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
        try {
            EngineSelfComputation();
        } catch (const NotImplementedError&) {
            // The run stops where the engine lacks a step; it must still clean up.
        }
    }
    EXPECT_EQ(document.Objects().count(), objects);
    EXPECT_EQ(a->name().GetText(), L"A");
    const HBGObject b =
        document.AddPointAt(SymPoint(SymScalar(HBReal(2.0)), SymScalar(HBReal(2.0))), true);
    EXPECT_EQ(b->name().GetText(), L"B");
    EXPECT_FALSE(document.FindObjectByName(L"K"));
}

}  // namespace
}  // namespace qb
