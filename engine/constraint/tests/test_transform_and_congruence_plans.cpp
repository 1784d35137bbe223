// Transforms and congruences planned and solved by the engine: the defining steps rebuild
// the transforms, and a congruence copies one segment's length onto the other.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/congruence_steps.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_transform_and_congruence_plans {

// These tests build small figures on a constraint engine, add a congruence, a parallel relation or
// a reflection, let the engine resolve, and then read the solved geometry back. The fixture owns
// one engine, so the objects a test adds share its graph, solver and plan; plan lookups and
// measurements make sense only after ResolveConstraints has run. Some checks look for the step
// that produced an object, others only compare coordinates, because a correct number alone does
// not show which step gave it. The parallelogram test builds its own engine for each figure, so
// that one figure's constraints cannot reach the next.
constexpr double kTol = 1e-9;

class Plans : public ::testing::Test {
  protected:
    Plans() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        HBGObject p(new gpoint(s_point(HBReal(x), HBReal(y))));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }

    // Unlike Point, the coordinates go in as symbolic scalars tied to engine_'s own solver, which
    // is what lets a later step derive an exact length from them. The point holds that solver's
    // address, so it belongs with this engine only.
    HBGObject ExactPoint(double x, double y) {
        HBGObject p(new SymGPoint(&engine_.SymbolicSolver(),
                                  SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }

    // True when the current plan has a step of type Step whose output is this very object. Both
    // conditions matter: a step of the same type may build something else, and another kind of
    // step may build this object.
    template <class Step>
    bool Planned(const gobject* output) {
        for (construction* step : engine_.CurrentPlan()) {
            if (dynamic_cast<Step*>(step) && step->output_object().get() == output) return true;
        }
        return false;
    }

    constraint_engine engine_;
};

// Measures from the current numeric coordinates, so a call before and after a solve can differ.
double Length(const gobject& a, const gobject& b) {
    const s_vector d = b.as_point() - a.as_point();
    return std::hypot(d.x.GetValue(), d.y.GetValue());
}

TEST_F(Plans, ACongruenceCopiesTheLengthOfTheOtherSegment) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const HBGObject c = Point(10, 0);
    const HBGObject d = Point(10, 2);
    const HBGObject congruence =
        engine_.AddCongruence(engine_.AddSegment(a, b, false), engine_.AddSegment(c, d, false));
    ASSERT_TRUE(congruence);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(Planned<SymConstructCongruenceEndpoint>(congruence.get()));
    // AB is a 3-4-5 hypotenuse, while CD starts with length 2. Checking both for 5 shows the
    // direction of the copy: CD grew and AB was not shrunk to 2.
    EXPECT_NEAR(Length(*a, *b), 5.0, kTol);
    EXPECT_NEAR(Length(*c, *d), 5.0, kTol);
}

// With exact points the copied length is also exact: the auxiliary distance of the
// constructed endpoint carries it as its exact value.
TEST_F(Plans, AnExactCongruenceGivesTheEndpointTheExactLength) {
    const HBGObject a = ExactPoint(0, 0);
    const HBGObject b = ExactPoint(3, 4);
    const HBGObject c = ExactPoint(10, 0);
    const HBGObject d = ExactPoint(10, 2);
    const HBGObject congruence =
        engine_.AddCongruence(engine_.AddSegment(a, b, false), engine_.AddSegment(c, d, false));
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(Length(*c, *d), 5.0, kTol);
    // The cast is unchecked and relies on the two segments sharing no endpoint, which gives the
    // congruence four endpoints and four auxiliary distances.
    const auto& four = static_cast<const gcongruence4&>(*congruence);
    int exactDistances = 0;
    for (int i = 0; i < 4; ++i) {
        auto* distance = dynamic_cast<SymDistance*>(four.auxiliary(i));
        ASSERT_NE(distance, nullptr);
        const SymScalar* value = distance->value_scalar();
        // An auxiliary distance without an exact value is normal here and is skipped; the count
        // below requires exactly one of the four to carry the 5.
        if (value->IsEmpty()) continue;
        ++exactDistances;
        EXPECT_NEAR(value->Value().GetValue(), 5.0, kTol);
    }
    EXPECT_EQ(exactDistances, 1);
    // The provider keeps the built segment's exact length as a helper distance.
    gdistance probe(c.get(), d.get(), HBReal(0.0));
    // The probe is never added to the graph. It serves as a search key for the pair C, D, and its
    // own 0.0 cannot be mistaken for the 5 expected from the helper.
    auto* helper = dynamic_cast<SymDistance*>(engine_.VariableProvider().FindAuxiliaryEdge(&probe));
    ASSERT_NE(helper, nullptr);
    EXPECT_NEAR(helper->value_scalar()->Value().GetValue(), 5.0, kTol);
}

TEST_F(Plans, AnIsoscelesPairPutsTheCommonEndpointOnTheBisector) {
    const HBGObject p = Point(1, 5);
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(4, 0);
    const HBGObject congruence =
        engine_.AddCongruence(engine_.AddSegment(p, a, false), engine_.AddSegment(p, b, false));
    ASSERT_TRUE(congruence);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // P starts at distances sqrt(26) from A and sqrt(34) from B. Only equality is required, so the
    // test accepts whichever common length the solver settles on.
    EXPECT_NEAR(Length(*p, *a), Length(*p, *b), kTol);
}

// Two disjoint sides held both parallel and congruent (opposite sides of a parallelogram)
// leave one side free and the other free only to slide: the figure solves, holds both
// relations, and keeps holding them while an end of either side is dragged.
TEST_F(Plans, SidesHeldParallelAndCongruentSolveAndFollowADrag) {
    struct Figure {
        const char* what;
        double low[4];
        double high[4];
    };
    const Figure figures[] = {
        {"already a parallelogram", {7.0, -1.2, 8.6, -1.2}, {7.4, 1.0, 9.0, 1.0}},
        {"neither parallel nor equal", {0.0, 0.0, 3.0, 1.0}, {1.0, 4.0, 2.0, 7.0}},
        {"opposite directions", {0.0, 0.0, 4.0, 0.0}, {5.0, 3.0, 1.0, 2.0}},
    };
    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.what);
        constraint_engine engine;
        engine.SetupNamespaces();
        const auto point = [&](double x, double y) {
            return engine.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
        };
        const HBGObject a = point(figure.low[0], figure.low[1]);
        const HBGObject b = point(figure.low[2], figure.low[3]);
        const HBGObject c = point(figure.high[0], figure.high[1]);
        const HBGObject d = point(figure.high[2], figure.high[3]);
        const HBGObject low = engine.AddSegment(a, b, true);
        const HBGObject high = engine.AddSegment(c, d, true);
        bool accepted = false;
        engine.AddParallelConstraint(low, high, accepted);
        ASSERT_TRUE(accepted);
        ASSERT_TRUE(engine.AddCongruence(low, high));
        // Reads the points afresh at each call, so it can be reused after every solve. The cross
        // product vanishes for opposite directions as well as equal ones, which the third figure
        // needs. The minimum length rules out two sides collapsed to points, which would pass the
        // other two checks trivially.
        const auto holds = [&] {
            const s_vector u = b->as_point() - a->as_point();
            const s_vector v = d->as_point() - c->as_point();
            EXPECT_NEAR(Length(*a, *b), Length(*c, *d), kTol);
            EXPECT_NEAR((u.x * v.y - u.y * v.x).GetValue(), 0.0, kTol);
            EXPECT_GT(Length(*a, *b), 0.1);
        };
        ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
        EXPECT_FALSE(engine.PlanHasFailedStep());
        holds();

        // The drags accumulate: C is moved in the figure already changed by dragging B, not in the
        // initial one.
        for (const HBGObject& dragged : {b, c}) {
            engine.MarkForRemoval(dragged);
            engine.DragSelection(s_vector(HBReal(0.3), HBReal(0.7)));
            EXPECT_EQ(engine.ResolveConstraints(true), kGraphSolved);
            // Clearing the marks leaves C as the only marked point in the second pass. The solve
            // above uses EXPECT rather than ASSERT, so this line is reached even when it fails.
            engine.ClearRemovalMarks();
            holds();
        }
    }
}

TEST_F(Plans, AReflectionFollowsItsMirror) {
    // The coefficients 1, 0, -2 describe the line x = 2.
    HBGObject mirror(new SymGLine(&engine_.SymbolicSolver(),
                                  SymLine(SymScalar(1), SymScalar(0), SymScalar(-2), false)));
    ASSERT_TRUE(engine_.AddObject(mirror.get()));
    const HBGObject reflection = engine_.AddReflection(mirror);
    ASSERT_TRUE(reflection);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(Planned<SymConstructReflectionL>(reflection.get()));
    const auto& map = static_cast<const greflection&>(*reflection).current_transform();
    // Mirroring (5, 1) in x = 2 gives x = 2 * 2 - 5 = -1 and leaves y at 1.
    const s_point image = transform::ApplyToPoint(map, s_point(HBReal(5.0), HBReal(1.0)));
    EXPECT_NEAR(image.x.GetValue(), -1.0, kTol);
    EXPECT_NEAR(image.y.GetValue(), 1.0, kTol);
}

}  // namespace test_transform_and_congruence_plans
}  // namespace qb
