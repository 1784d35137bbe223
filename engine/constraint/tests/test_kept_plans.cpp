// The moves of a drag take the plans of the move before when nothing they were made from has
// changed. Two engines with the same figure are dragged alike, one planning every move
// afresh: after every move both must give the same answer, the same plan and the same
// numeric and exact values, also when a move takes the figure where a step has no solution
// (the planner then builds another plan) and back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/change_counter.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_kept_plans {

// A figure built into an engine; the objects in the order made, for comparing two builds.
struct KeptPlanFigure {
    constraint_engine engine;
    std::vector<HBGObject> objects;
    HBGObject dragged;

    HBGObject Keep(const HBGObject& object) {
        objects.push_back(object);
        return object;
    }
    HBGObject Point(double x, double y) {
        return Keep(engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false));
    }
};

// A and B free, C at distance 2 from each: C is built from A and B while they are at most 4
// apart; pulled further, C has no such place and the planner builds B from C instead.
void TwoCircleFigure(KeptPlanFigure& f) {
    f.engine.SetupNamespaces();
    bool accepted = false;
    const HBGObject a = f.Point(0.0, 0.0);
    const HBGObject b = f.Point(3.0, 0.0);
    const HBGObject c = f.Point(1.5, 1.2);
    f.Keep(f.engine.AddDistance(a, c, SymScalar(2), accepted));
    f.Keep(f.engine.AddDistance(b, c, SymScalar(2), accepted));
    f.Keep(f.engine.AddSegment(a, b, false));
    f.Keep(f.engine.AddCircle(c, a, false));
    f.dragged = a;
}

// The drag benchmark's chained units (A, B at distance 1, segment AB, circle about A through
// B, C on the circle and on a line tangent to it; every A at distance 3 from the previous),
// the first A dragged.
void ChainedUnits(KeptPlanFigure& f) {
    f.engine.SetupNamespaces();
    bool accepted = false;
    HBGObject previous;
    for (int k = 0; k < 6; ++k) {
        const double x = 3.0 * k;
        const HBGObject a = f.Point(x, 0.1 * k);
        const HBGObject b = f.Point(x + 0.8, 0.6);
        f.Keep(f.engine.AddDistance(a, b, SymScalar(1), accepted));
        f.Keep(f.engine.AddSegment(a, b, false));
        const HBGObject circle = f.Keep(f.engine.AddCircle(a, b, false));
        const HBGObject c = f.Point(x - 0.6, 0.8);
        f.Keep(f.engine.AddIncidence(c, circle, accepted));
        HBGObject line(new gline(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0))));
        f.engine.AddObject(line.get());
        f.Keep(line);
        f.Keep(f.engine.AddTangency(line, circle, accepted));
        f.Keep(f.engine.AddIncidence(c, line, accepted));
        if (previous) f.Keep(f.engine.AddDistance(previous, a, SymScalar(3), accepted));
        if (k == 0) f.dragged = a;
        previous = a;
    }
}

struct KeptPlanCase {
    std::string name;
    std::function<void(KeptPlanFigure&)> build;
    // The moves of the dragged object.
    std::vector<s_vector> moves;
    // Whether a move after the first must find a step of the kept plans without the
    // solution it had (Must), must not (Never), or may: a line touching a circle meets it
    // or not by the last bit of the numbers, and the planner asks.
    enum class Decline { Never, Must, May } decline;
};

std::vector<s_vector> Repeated(const s_vector& move, int times) { return std::vector<s_vector>(times, move); }

std::vector<s_vector> Concatenated(std::vector<s_vector> a, const std::vector<s_vector>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<KeptPlanCase> KeptPlanCases() {
    const s_vector left(HBReal(-0.35), HBReal(0.0));
    const s_vector right(HBReal(0.35), HBReal(0.0));
    std::vector<s_vector> circling;
    for (int k = 0; k < 8; ++k) {
        circling.emplace_back(HBReal(0.05 * std::cos(0.8 * k)), HBReal(0.05 * std::sin(0.8 * k)));
    }
    return {
        {"A pulled out of C's reach and back", TwoCircleFigure, Concatenated(Repeated(left, 6), Repeated(right, 6)),
         KeptPlanCase::Decline::Must},
        {"small moves inside C's reach", TwoCircleFigure, circling, KeptPlanCase::Decline::Never},
        {"chained units circled", ChainedUnits, circling, KeptPlanCase::Decline::May},
    };
}

// Every object's numeric value and the value of its exact parts, computed afresh.
std::vector<double> FigureValues(const KeptPlanFigure& f) {
    std::vector<double> values;
    for (const HBGObject& object : f.objects) {
        switch (object->value_kind()) {
            case gtype::kPoint:
                values.push_back(object->as_point().x.GetValue());
                values.push_back(object->as_point().y.GetValue());
                break;
            case gtype::kLine:
            case gtype::kSegment:
                values.push_back(object->as_line().n.x.GetValue());
                values.push_back(object->as_line().n.y.GetValue());
                values.push_back(object->as_line().c.GetValue());
                break;
            case gtype::kCircle:
                values.push_back(object->as_circle().center.x.GetValue());
                values.push_back(object->as_circle().center.y.GetValue());
                values.push_back(object->as_circle().radius.GetValue());
                break;
            default:
                break;
        }
        const SymBasicGeomObj* exact = SymBasicGeomObjOf(object.get());
        if (exact == nullptr) continue;
        for (const SymScalar* part : {&exact->first(), &exact->second(), &exact->third(), &exact->fourth()}) {
            if (part->IsEmpty()) continue;
            AdvanceChangeCounter();
            const HBReal value = (*part)->RefreshedValue();
            values.push_back(value.IsFinite() ? value.GetValue() : 1e300);
        }
    }
    return values;
}

// The plan as the kinds of its steps and the positions of their outputs among the objects.
std::vector<std::string> PlanShape(const KeptPlanFigure& f) {
    std::vector<std::string> shape;
    for (construction* step : f.engine.CurrentPlan()) {
        const HBGObject output = step->output_object();
        size_t position = f.objects.size();
        for (size_t k = 0; k < f.objects.size(); ++k) {
            if (f.objects[k] == output) position = k;
        }
        shape.push_back(std::string(typeid(*step).name()) + "@" + std::to_string(position));
    }
    return shape;
}

TEST(KeptPlans, EveryMoveGivesWhatAFreshPlanGives) {
    for (const KeptPlanCase& c : KeptPlanCases()) {
        SCOPED_TRACE(c.name);
        KeptPlanFigure kept;
        KeptPlanFigure fresh;
        c.build(kept);
        c.build(fresh);
        fresh.engine.SetPlanReuse(false);
        ASSERT_EQ(kept.engine.ResolveConstraints(false), kGraphSolved);
        ASSERT_EQ(fresh.engine.ResolveConstraints(false), kGraphSolved);
        for (KeptPlanFigure* f : {&kept, &fresh}) {
            f->engine.ClearRemovalMarks();
            f->engine.MarkForRemoval(f->dragged);
        }
        // Moves after the first (which plans the trial and the figure with what moved)
        // that did not take both kept plans.
        int declined = 0;
        for (size_t move = 0; move < c.moves.size(); ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            const int64_t reusedBefore = kept.engine.ReusedPlans();
            const bool movedKept = kept.engine.DragSelection(c.moves[move]);
            ASSERT_EQ(movedKept, fresh.engine.DragSelection(c.moves[move]));
            if (!movedKept) continue;
            const graph_result keptResult = kept.engine.ResolveConstraints(false);
            ASSERT_EQ(keptResult, fresh.engine.ResolveConstraints(false));
            ASSERT_EQ(PlanShape(kept), PlanShape(fresh));
            ASSERT_EQ(FigureValues(kept), FigureValues(fresh));
            if (move > 0 && kept.engine.ReusedPlans() - reusedBefore < 2) ++declined;
        }
        if (c.decline != KeptPlanCase::Decline::May) {
            EXPECT_EQ(declined > 0, c.decline == KeptPlanCase::Decline::Must);
        }
        // The kept plans did serve (two a move: the trial's and the figure's own), and
        // the fresh engine never takes one.
        EXPECT_GE(kept.engine.ReusedPlans(), static_cast<int64_t>(c.moves.size()));
        EXPECT_EQ(fresh.engine.ReusedPlans(), 0);
        for (KeptPlanFigure* f : {&kept, &fresh}) {
            f->engine.EndTrial();
            f->engine.ClearRemovalMarks();
        }
    }
}

// The move that leaves C no place is the move that must not take the kept plan: the
// fresh planning builds B from C, and the move back builds C from A and B again.
TEST(KeptPlans, AMoveThatLeavesAStepWithoutSolutionPlansAfresh) {
    KeptPlanFigure f;
    TwoCircleFigure(f);
    ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
    f.engine.ClearRemovalMarks();
    f.engine.MarkForRemoval(f.dragged);
    const HBGObject b = f.objects[1];
    const HBGObject c = f.objects[2];
    const auto distance = [](const HBGObject& p, const HBGObject& q) {
        return (p->as_point() - q->as_point()).Length().GetValue();
    };
    std::vector<int64_t> reusedByMove;
    std::vector<double> bMovedBy;
    for (const s_vector& move : Concatenated(Repeated(s_vector(HBReal(-0.35), HBReal(0.0)), 6),
                                             Repeated(s_vector(HBReal(0.35), HBReal(0.0)), 6))) {
        const int64_t before = f.engine.ReusedPlans();
        const s_point bBefore = b->as_point();
        ASSERT_TRUE(f.engine.DragSelection(move));
        ASSERT_EQ(f.engine.ResolveConstraints(false), kGraphSolved);
        reusedByMove.push_back(f.engine.ReusedPlans() - before);
        bMovedBy.push_back((b->as_point() - bBefore).Length().GetValue());
        // C keeps both its distances whatever plan placed it.
        EXPECT_NEAR(distance(f.objects[0], c), 2.0, 1e-9);
        EXPECT_NEAR(distance(b, c), 2.0, 1e-9);
    }
    // B stays where it is while C can be built from A and B, and follows once A is more
    // than 4 away; the first move that takes A out of reach plans its trial afresh.
    size_t firstFollow = bMovedBy.size();
    for (size_t k = 0; k < bMovedBy.size(); ++k) {
        if (bMovedBy[k] > 1e-9) {
            firstFollow = k;
            break;
        }
    }
    ASSERT_LT(firstFollow, bMovedBy.size());
    ASSERT_GT(firstFollow, 0u);
    EXPECT_LT(reusedByMove[firstFollow], 2);
    // A move inside the reach before it took both kept plans.
    if (firstFollow > 1) {
        EXPECT_EQ(reusedByMove[firstFollow - 1], 2);
    }
    // On the way back C is built from A and B again (B stays), and once that plan is made
    // the moves take it again.
    bool keptOnTheWayBack = false;
    for (size_t k = 7; k < bMovedBy.size(); ++k) {
        if (bMovedBy[k] < 1e-12 && reusedByMove[k] == 2) keptOnTheWayBack = true;
    }
    EXPECT_TRUE(keptOnTheWayBack);
    f.engine.EndTrial();
}

}  // namespace test_kept_plans
}  // namespace qb
