// Symbolic line steps that ask the engine's variable provider about the figure: a line
// through two points already joined by another line takes that line's exact value, and a
// line through a segment's end point at an angle to it keeps the exact distance of the
// segment's other end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_line_step_relations {

// The tests play the planner's part: they set the flags of the inputs by hand, link them with
// edges and run a single step, then read the exact value it left in the output or the relation it
// left with the provider.
class LineStepRelations : public ::testing::Test {
  protected:
    LineStepRelations() {
        engine.SetupNamespaces();
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    template <class T>
    T* Known(T* object) {
        // The handle goes into the fixture's list, so the raw pointer returned stays good until
        // the test ends.
        kept.emplace_back(object);
        object->set_flag(gflag::kDefined, true);
        object->set_flag2(gflag2::kExists, true);
        object->set_flag(gflag::kSymbolicValueKnown, true);
        return object;
    }
    // A point whose exact coordinates are the variables x<i>, y<i>.
    SymGPoint* Point(double x, double y) {
        // The index counts every object kept so far, edges and lines too, and the list never
        // shrinks, so names do not repeat within a test. The first two points made are x0, y0 and
        // x1, y1.
        const int i = static_cast<int>(kept.size());
        const SymVector at(SymScalar(L"x" + std::to_wstring(i), HBReal(x)),
                           SymScalar(L"y" + std::to_wstring(i), HBReal(y)), false);
        return Known(new SymGPoint(Solver(), at));
    }
    SymGLine* Line(double a, double b, const SymScalar& c) {
        return Known(
            new SymGLine(Solver(), SymLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)), c, false)));
    }
    SymGLine* OutputLine(double a, double b, double c) {
        SymGLine* l = Line(a, b, SymScalar(HBReal(c)));
        // Line() has marked the exact value as known; clearing the flag lets a test see that the
        // step set it.
        l->set_flag(gflag::kSymbolicValueKnown, false);
        return l;
    }
    template <class E>
    E* Link(E* e) {
        kept.emplace_back(e);
        e->attach();
        e->set_flag(gflag::kDefined, true);
        return e;
    }

    // The exact line is the drawn one: unit normals and constants agree.
    static void ExpectTheDrawnLine(const gobject& out, const SymLine& exact) {
        // No common sign is allowed for: the same line with its normal reversed fails, so this
        // also checks which way the exact normal points.
        s_line drawn = out.as_line();
        drawn.Normalize();
        const s_line value = exact.ToNormalizedNumeric();
        EXPECT_NEAR(value.n.x.GetValue(), drawn.n.x.GetValue(), 1e-12);
        EXPECT_NEAR(value.n.y.GetValue(), drawn.n.y.GetValue(), 1e-12);
        EXPECT_NEAR(value.c.GetValue(), drawn.c.GetValue(), 1e-12);
    }

    // A failed assertion here leaves only this helper, not the test. The output's exact value then
    // stays marked unknown, which the callers' checks of that flag report.
    static void Run(construction& step) {
        step.prepare();
        ASSERT_TRUE(step.inputs_known());
        step.evaluate();
        step.after_evaluate();
    }

    constraint_engine engine;
    SymbolicVariableProviderImpl* provider = nullptr;
    // Declared last and so destroyed first, while the engine whose solver the objects were given
    // still exists.
    std::vector<HBGObject> kept;
};

TEST_F(LineStepRelations, ALineThroughTwoJoinedPointsTakesTheJoiningLine) {
    // With k = 0 the line from the joining line and one worked out from the points have equal
    // numbers; only the variable k in the constant tells them apart.
    const SymScalar k(L"k", HBReal(0));
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        SymGPoint* a = Point(0, 0);
        SymGPoint* b = Point(4, 3);
        // 3x - 4y + k = 0 through both points, joined to them by incidences.
        SymGLine* joining = Line(3, -4, k);
        Link(new SymIncidence(a, joining));
        Link(new SymIncidence(b, joining));
        // The second round reverses the drawn normal to (-0.6, 0.8). An exact normal left at (3,
        // -4) would give a dot product of -5 there, so it has to be turned.
        SymGLine* out = OutputLine(sign * 0.6, sign * -0.8, 0);
        SymConstructLDD step(Solver(), out, Link(new SymIncidence(a, out)),
                             Link(new SymIncidence(b, out)));
        Run(step);
        ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        const SymLine exact = out->to_line();
        EXPECT_TRUE(exact.Constant().Contains(k, true)) << exact.Constant().ToText();
        // The normal turned the way the drawn line's points.
        const s_line drawn = out->as_line();
        EXPECT_GT(Dot(exact.Normal().ToNumeric(), drawn.n).GetValue(), 0.0);
    }
}

TEST_F(LineStepRelations, AJoiningLineNotYetEvaluatedIsNotTaken) {
    const SymScalar k(L"k", HBReal(0));
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(4, 3);
    SymGLine* joining = Line(3, -4, k);
    // The only difference from the figure of the test before: the line still joins both points,
    // but has no exact value to take.
    joining->set_flag(gflag::kSymbolicValueKnown, false);
    Link(new SymIncidence(a, joining));
    Link(new SymIncidence(b, joining));
    SymGLine* out = OutputLine(0.6, -0.8, 0);
    SymConstructLDD step(Solver(), out, Link(new SymIncidence(a, out)),
                         Link(new SymIncidence(b, out)));
    Run(step);
    const SymLine exact = out->to_line();
    EXPECT_FALSE(exact.Constant().Contains(k, true));
    // The names rest on a and b being the first two objects kept; anything kept before them would
    // shift the numbers.
    EXPECT_TRUE(exact.Constant().Contains(SymScalar(L"x0", HBReal(0)), true) ||
                exact.Normal().X().Contains(SymScalar(L"y1", HBReal(0)), true));
}

TEST_F(LineStepRelations, ALineAtAnAngleThroughASegmentsEndKeepsTheOtherEndsDistance) {
    for (double angle : {0.7, -1.1}) {
        SCOPED_TRACE(angle);
        provider->Reset();
        SymGPoint* p = Point(1, 1);
        SymGPoint* q = Point(4, 5);
        auto* segment = Known(new SymGSegment(Solver(), p, q));
        // The exact length of the segment is stated: l = 5.
        const SymScalar l(L"l", HBReal(5));
        provider->AddAuxiliaryDistance(p, q, l);
        // The starting line passes through p (1 + 1 - 2 = 0) but is not at the angle: q is about
        // 4.95 from it, while the angle 0.7 asks for 5 sin 0.7, about 3.22. The step has to turn
        // it.
        SymGLine* out = OutputLine(1, 1, -2);
        auto* turn = Link(new SymAngle(segment, out, SymAngleValue(SymScalar(HBReal(angle)), 0)));
        SymConstructLAD step(Solver(), out, turn, Link(new SymIncidence(p, out)));
        Run(step);
        ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        // This local hides the fixture's list of the same name for the rest of the round.
        SymScalar kept(0);
        ASSERT_TRUE(provider->GetDistance(q, out, kept));
        EXPECT_TRUE(kept.Contains(l, true)) << kept.ToText();
        kept.Reevaluate();
        // The kept distance carries a sign, which must match the side of the drawn line q lies on;
        // the next check takes the size alone.
        EXPECT_NEAR(kept.Value().GetValue(),
                    SignedDistance(q->as_point(), out->as_line()).GetValue(), 1e-9);
        EXPECT_NEAR(std::fabs(kept.Value().GetValue()), 5 * std::fabs(std::sin(angle)), 1e-9);
    }
}

TEST_F(LineStepRelations, WithoutAKnownLengthNothingIsKept) {
    SymGPoint* p = Point(1, 1);
    SymGPoint* q = Point(4, 5);
    auto* segment = Known(new SymGSegment(Solver(), p, q));
    SymGLine* out = OutputLine(1, 1, -2);
    auto* turn = Link(new SymAngle(segment, out, SymAngleValue(SymScalar(HBReal(0.7)), 0)));
    SymConstructLAD step(Solver(), out, turn, Link(new SymIncidence(p, out)));
    Run(step);
    ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
    // The exact line is still found, but no relation is stored. The fixture is built anew for each
    // test, so nothing from another test can be in the provider.
    EXPECT_TRUE(provider->AuxiliaryEdges().empty());
}

TEST_F(LineStepRelations, ATangentAtACirclePointTakesTheKnownDirectionOfTheRadius) {
    // The direction from the centre to the point, about 4.07 once brought above zero. Seen from
    // the point it is half a turn less, about 0.93, so both angles lie in [0, 2 pi).
    const double along = std::atan2(-1.6, -1.2) + 2 * M_PI;
    for (bool fromCentre : {true, false}) {
        SCOPED_TRACE(fromCentre);
        provider->Reset();
        SymGPoint* centre = Point(0, 0);
        SymGPoint* through = Point(2, 0);
        SymGPoint* on = Point(-1.2, -1.6);
        auto* circle = Known(new SymGCircle(Solver(), centre, through));
        Link(new SymIncidence(on, circle));
        const SymScalar theta(L"\u03b8", HBReal(fromCentre ? along : along - M_PI));
        if (fromCentre) {
            provider->AddAuxiliaryAngle(centre, on, theta);
        } else {
            provider->AddAuxiliaryAngle(on, centre, theta);
        }
        // The drawn line starts 0.1 off the point (-0.72 - 1.28 + 2.1); the tangent there has
        // constant 2. Its normal (0.6, 0.8) points to the centre, against the direction theta
        // gives in the first round and along it in the second.
        SymGLine* out = OutputLine(0.6, 0.8, 2.1);
        SymConstructLDD step(Solver(), out, Link(new SymIncidence(on, out)),
                             Link(new SymTangency(circle, out)));
        Run(step);
        ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        const SymLine exact = out->to_line();
        EXPECT_TRUE(exact.Normal().X().Contains(theta, true));
        ExpectTheDrawnLine(*out, exact);
    }
}

// A line at given distances from two points the figure already spaces exactly: the line is
// written with that distance, and is still the drawn line.
TEST_F(LineStepRelations, ALineAtDistancesFromTwoSpacedPointsUsesTheirDistance) {
    const SymScalar l(L"l", HBReal(5));
    for (bool spaced : {true, false}) {
        SCOPED_TRACE(spaced);
        provider->Reset();
        SymGPoint* a = Point(0, 0);
        SymGPoint* b = Point(4, 3);
        if (spaced) provider->AddAuxiliaryDistance(a, b, l);
        // Both points lie at signed distance 1 from this line (for b, -2.4 + 2.4 + 1), so it runs
        // parallel to ab and already meets both distances.
        SymGLine* out = OutputLine(-0.6, 0.8, 1);
        SymConstructLDD step(Solver(), out, Link(new SymDistance(a, out, SymScalar(1), false)),
                             Link(new SymDistance(b, out, SymScalar(1), false)));
        Run(step);
        ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        const SymLine exact = out->to_line();
        // Checked both ways: l must appear when the distance was stated and must be absent when it
        // was not.
        EXPECT_EQ(exact.Normal().X().Contains(l, true), spaced) << exact.Normal().X().ToText();
        ExpectTheDrawnLine(*out, exact);
    }
}

}  // namespace test_line_step_relations
}  // namespace qb
