// Planning of the engine's own objects: a fixed point is planned like any held object,
// alone or with constraints; a drag's moves (each a trial planned with the drag's pins,
// closed, and planned again) leave a figure that a fresh planning reproduces.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_planning_speed {

class EnginePlanning : public ::testing::Test {
  protected:
    EnginePlanning() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine_.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
    }
    static double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
    static double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

    constraint_engine engine_;
};

TEST_F(EnginePlanning, AFixedPointMadePinnedIsPlannedAloneAndStays) {
    // Points are made pinned; fixing one later must not keep it out of the plan.
    const HBGObject p = Point(1, 2);
    p->set_pin(gpin::kFixed, true);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(engine_.CurrentPlan().count(), 1);
    EXPECT_FALSE(engine_.PlanHasFailedStep());
    EXPECT_DOUBLE_EQ(X(p), 1.0);
    EXPECT_DOUBLE_EQ(Y(p), 2.0);
    EXPECT_FALSE(p->has_pin(gpin::kPinned));
    EXPECT_TRUE(p->has_pin(gpin::kFixed));
}

TEST_F(EnginePlanning, AFixedPointStaysWhileTheDistanceMovesTheOther) {
    const HBGObject fixed = Point(0, 0);
    fixed->set_pin(gpin::kFixed, true);
    const HBGObject free = Point(3, 4);
    bool accepted = false;
    engine_.AddDistance(fixed, free, SymScalar(10), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(engine_.PlanHasFailedStep());
    EXPECT_DOUBLE_EQ(X(fixed), 0.0);
    EXPECT_DOUBLE_EQ(Y(fixed), 0.0);
    EXPECT_NEAR(std::hypot(X(free), Y(free)), 10.0, 1e-9);
}

// Units of the drag benchmark's figure: A, B at distance 1, segment AB, the circle about A
// through B, C on it, the tangent at C; the A points chained by distance 3.
struct ChainFigure {
    std::vector<HBGObject> objects;
    HBGObject dragged;
};

ChainFigure BuildChain(constraint_engine& engine, int units) {
    ChainFigure figure;
    bool accepted = false;
    auto point = [&](double x, double y) {
        return engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
    };
    HBGObject previous;
    for (int k = 0; k < units; ++k) {
        const double x = 3.0 * k;
        const HBGObject a = point(x, 0.1 * k);
        const HBGObject b = point(x + 0.8, 0.6);
        engine.AddDistance(a, b, SymScalar(1), accepted);
        const HBGObject segment = engine.AddSegment(a, b, false);
        const HBGObject circle = engine.AddCircle(a, b, false);
        const HBGObject c = point(x - 0.6, 0.8);
        engine.AddIncidence(c, circle, accepted);
        HBGObject line(new gline(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0))));
        engine.AddObject(line.get());
        engine.AddTangency(line, circle, accepted);
        engine.AddIncidence(c, line, accepted);
        if (previous) engine.AddDistance(previous, a, SymScalar(3), accepted);
        if (k == 0) figure.dragged = a;
        figure.objects.insert(figure.objects.end(), {a, b, segment, circle, c, line});
        previous = a;
    }
    return figure;
}

// Every number that places the figure's objects.
std::vector<double> Placement(const ChainFigure& figure) {
    std::vector<double> values;
    for (const HBGObject& object : figure.objects) {
        const s_point p = object->as_point();
        const s_line l = object->as_line();
        const s_circle c = object->as_circle();
        for (const HBReal v : {p.x, p.y, l.n.x, l.n.y, l.c, c.center.x, c.center.y, c.radius}) {
            values.push_back(v.GetValue());
        }
    }
    return values;
}

TEST_F(EnginePlanning, ADraggedFigureIsTheOneAFreshPlanningGives) {
    const ChainFigure figure = BuildChain(engine_, 4);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const s_point start = figure.dragged->as_point();
    engine_.MarkForRemoval(figure.dragged);
    for (int move = 1; move <= 5; ++move) {
        const double t = 0.4 * move;
        ASSERT_TRUE(engine_.DragSelection(
            s_vector(HBReal(0.02 * std::cos(t)), HBReal(0.02 * std::sin(t)))));
        ASSERT_EQ(engine_.ResolveConstraints(true), kGraphSolved) << "move " << move;
        EXPECT_FALSE(engine_.TrialFailed()) << "move " << move;
    }
    engine_.ClearRemovalMarks();
    EXPECT_GT((figure.dragged->as_point() - start).Length().GetValue(), 0.01);
    const int32_t steps = engine_.CurrentPlan().count();
    const std::vector<double> dragged = Placement(figure);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(engine_.CurrentPlan().count(), steps);
    const std::vector<double> fresh = Placement(figure);
    ASSERT_EQ(dragged.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_NEAR(dragged[i], fresh[i], 1e-9) << i;
}

// Every exact value of the figure's objects: whether it is known, then the text and the
// number of each of its scalars.
struct ExactValues {
    std::vector<std::wstring> texts;
    std::vector<double> numbers;
};

ExactValues Exact(const ChainFigure& figure) {
    ExactValues exact;
    for (const HBGObject& object : figure.objects) {
        exact.texts.push_back(object->has_flag(gflag::kSymbolicValueKnown) ? L"known" : L"unknown");
        const auto* value = dynamic_cast<const SymBasicGeomObj*>(object.get());
        if (value == nullptr) continue;
        const SymLine line = value->to_line();
        for (const SymScalar& s : {value->to_point().X(), value->to_point().Y(), line.NormalX(),
                                   line.NormalY(), line.Constant(), value->radius()}) {
            exact.texts.push_back(s.IsEmpty() ? L"(none)" : s.ToText());
            if (!s.IsEmpty()) exact.numbers.push_back(s.Value().GetValue());
        }
    }
    return exact;
}

TEST_F(EnginePlanning, ADraggedFigureHasTheExactValuesAFreshSolveGives) {
    // A drag's trial run places the objects only; the run after the trial closes must
    // build every exact value again, as a fresh solve of the figure does.
    const ChainFigure figure = BuildChain(engine_, 3);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    engine_.MarkForRemoval(figure.dragged);
    for (int move = 1; move <= 4; ++move) {
        const double t = 0.7 * move;
        ASSERT_TRUE(engine_.DragSelection(
            s_vector(HBReal(0.03 * std::cos(t)), HBReal(0.03 * std::sin(t)))));
        ASSERT_EQ(engine_.ResolveConstraints(true), kGraphSolved) << "move " << move;
    }
    const ExactValues dragged = Exact(figure);
    engine_.ClearRemovalMarks();
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const ExactValues fresh = Exact(figure);
    ASSERT_EQ(dragged.texts.size(), fresh.texts.size());
    for (size_t i = 0; i < fresh.texts.size(); ++i)
        EXPECT_EQ(dragged.texts[i], fresh.texts[i]) << i;
    ASSERT_EQ(dragged.numbers.size(), fresh.numbers.size());
    for (size_t i = 0; i < fresh.numbers.size(); ++i) {
        EXPECT_NEAR(dragged.numbers[i], fresh.numbers[i], 1e-9) << i;
    }
    // B (at distance 1 from A) and the circle about A through B carry exact values.
    EXPECT_TRUE(figure.objects[1]->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_TRUE(figure.objects[3]->has_flag(gflag::kSymbolicValueKnown));
}

}  // namespace test_planning_speed
}  // namespace qb
