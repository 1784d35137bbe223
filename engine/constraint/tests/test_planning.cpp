// The planner: peeling order, free steps through released pins, unplannable figures,
// implied constraints by hardness, first values that reshape the figure, plans that are
// only asked about, and a property over seeded random figures of points, lines and circles:
// whenever resolving succeeds, every constraint holds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/tests/plain_figure.h"

namespace qb {
namespace test_planning {

using test::ParamVertex;
using test::TestCircle;
using test::TestDistance;
using test::TestIncidence;
using test::TestLine;
using test::TestPoint;
using test::TestTangency;

// Adds one entry to a log it does not own for each transform the engine reports, so an empty log
// means the figure was not reshaped. It keeps a reference: the vector must still exist whenever
// the engine can call the handler.
class LoggingTransformHandler final : public transform_event_handler {
  public:
    explicit LoggingTransformHandler(std::vector<std::wstring>& log) : log_(log) {}
    void Transformed(const transform&) override { log_.push_back(L"Transformed"); }

  private:
    std::vector<std::wstring>& log_;
};

class PlanningFixture : public ::testing::Test {
  protected:
    PlanningFixture() {
        engine_.SetTransformEventHandler(std::make_unique<LoggingTransformHandler>(log_));
    }

    HBGObject Add(gobject* object) {
        HBGObject handle(object);
        engine_.AddObject(object);
        return handle;
    }
    HBGObject Fixed(double x, double y) {
        auto* point = new TestPoint(x, y);
        point->set_pin(gpin::kFixed, true);
        return Add(point);
    }
    static s_point Where(const HBGObject& object) { return object->as_point(); }
    // The plan is walked in the order its steps run, so a test can compare the result with an
    // expected order of computation and not just with a set of objects.
    std::vector<gobject*> PlanOutputs() const {
        std::vector<gobject*> outputs;
        for (construction* step : engine_.CurrentPlan())
            outputs.push_back(step->output_object().get());
        return outputs;
    }

    constraint_engine engine_;
    std::vector<std::wstring> log_;
};

TEST_F(PlanningFixture, TheFirstPointTakenIsComputedLastFromTheOther) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(2, 1));
    HBGObject e = Add(new TestDistance(a.get(), b.get(), 5));
    log_.clear();  // the first value rescaled the figure
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // B (the newer, looked at first) is taken first, so its step runs last, from A,
    // whose free step keeps it where it is.
    EXPECT_EQ(PlanOutputs(), (std::vector<gobject*>{a.get(), b.get()}));
    EXPECT_EQ(engine_.CurrentPlan().count(), 2);
    EXPECT_TRUE(e->holds(HBReal(1e-9)));
    // A's step takes nothing from other objects, so both coordinates stay free. B is computed from
    // A, and the distance takes one of its two: 2 - 1 = 1. Swapping the steps would swap these
    // numbers.
    EXPECT_EQ(a->freedom(), 2);
    EXPECT_EQ(b->freedom(), 1);  // on a circle about A
    EXPECT_FALSE(engine_.GraphChanged());
}

TEST_F(PlanningFixture, AConstraintFreeFigureGetsFreeStepsThroughReleasedPins) {
    std::vector<HBGObject> objects = {Add(new TestPoint(0, 0)), Add(new TestPoint(1, 1)),
                                      Add(new TestLine(0.3, 1)), Add(new TestCircle(2, 2, 1))};
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(engine_.CurrentPlan().count(), 4);
    for (construction* step : engine_.CurrentPlan()) {
        EXPECT_NE(dynamic_cast<null_construction*>(step), nullptr);
    }
    // Points are pinnable; the planner released their pins to take them.
    EXPECT_FALSE(objects[0]->has_pin(gpin::kPinned));
    EXPECT_EQ(Where(objects[1]).x.GetValue(), 1.0);
}

TEST_F(PlanningFixture, AnUnplannableFigureKeepsThePreviousPlanAndItsValues) {
    const HBGObject a = Fixed(0, 0);
    const HBGObject b = Fixed(4, 0);
    const HBGObject c = Fixed(0, 4);
    const HBGObject p = Add(new TestPoint(1, 1));
    const HBGObject pa = Add(new TestDistance(a.get(), p.get(), 2));
    const HBGObject pb = Add(new TestDistance(b.get(), p.get(), 3));
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const int32_t steps = engine_.CurrentPlan().count();
    const s_point solved = Where(p);
    EXPECT_TRUE(pa->holds(HBReal(1e-9)));

    // A third distance from a third fixed point: P would have to meet three.
    HBGObject pc(new TestDistance(c.get(), p.get(), 1));
    ASSERT_TRUE(engine_.AddObject(pc.get()));
    // The plan would put P at x = (4 + 16 - 9) / 8 = 1.375. Writing 1.5 by hand makes an
    // evaluation visible: had the old plan run after the failed attempt, this value would be gone.
    static_cast<ParamVertex&>(*p).SetParams({1.5, 1.5});
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphIncomplete);
    EXPECT_EQ(engine_.Status(), kGraphIncomplete);
    EXPECT_EQ(engine_.CurrentPlan().count(), steps);
    EXPECT_EQ(Where(p).x.GetValue(), 1.5);  // nothing evaluated

    // Deleting the third distance makes the figure plannable again.
    engine_.MarkForDeletion(pc.get());
    engine_.PurgeMarkedObjects(nullptr);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(pa->holds(HBReal(1e-9)));
    EXPECT_TRUE(pb->holds(HBReal(1e-9)));
    EXPECT_NEAR(Where(p).x.GetValue(), solved.x.GetValue(), 1e-9);
}

TEST_F(PlanningFixture, TheSofterOfTwoMayBeImpliedEdgesIsTriedAloneFirst) {
    // P = (2, 2) is at distance sqrt(8) from A and B and 3 from C: consistent, one too
    // many for a point.
    const HBGObject a = Fixed(0, 0);
    const HBGObject b = Fixed(4, 0);
    const HBGObject c = Fixed(2, 5);
    // The circles about A and B meet at (2, 2) and (2, -2), and only the first is 3 from C. The
    // start lies close to it, so with the distance to C left out of the plan the y check below
    // still expects 2.
    const HBGObject p = Add(new TestPoint(2.1, 1.9));
    const HBGObject pa = Add(new TestDistance(a.get(), p.get(), std::sqrt(8.0)));
    HBGObject pb(new TestDistance(b.get(), p.get(), std::sqrt(8.0)));
    HBGObject pc(new TestDistance(c.get(), p.get(), 3));
    for (const auto& [e, hardness] : {std::pair{pb, 5}, std::pair{pc, 2}}) {
        e->set_flag(gflag::kOptionalEdge, true);
        // The hardness is carried in the edge's aux word and is set before the edge is added. The
        // lower number is the softer edge, so 2 is tried for dropping ahead of 5.
        static_cast<edge&>(*e).set_aux_word(hardness);
        ASSERT_TRUE(engine_.AddObject(e.get()));
    }
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(pc->has_flag(gflag::kSolvedEdge));   // hardness 2: dropped as implied
    EXPECT_FALSE(pb->has_flag(gflag::kSolvedEdge));  // hardness 5: kept
    EXPECT_FALSE(pa->has_flag(gflag::kSolvedEdge));  // not soft
    EXPECT_NEAR(Where(p).x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(Where(p).y.GetValue(), 2.0, 1e-9);
    EXPECT_EQ(test::CountBrokenConstraints(engine_.Objects()), 0);
    // The answer says which argument is harder: 2 for the second (2 against 5), 1 for the first (5
    // against 2), 0 when both are equal.
    EXPECT_EQ(EdgeHardnessComparison(static_cast<edge&>(*pc), static_cast<edge&>(*pb)), 2);
    EXPECT_EQ(EdgeHardnessComparison(static_cast<edge&>(*pb), static_cast<edge&>(*pc)), 1);
    EXPECT_EQ(EdgeHardnessComparison(static_cast<edge&>(*pb), static_cast<edge&>(*pb)), 0);
}

TEST_F(PlanningFixture, TheFirstDistanceValueRescalesAboutTheNewerPoint) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(1, 2));
    const HBGObject c = Add(new TestPoint(3, 2));  // newest: the anchor
    // A and C are sqrt(13) apart and the value asks for twice that, so everything is scaled by 2
    // about C = (3, 2). A goes to x = 3 + 2 * (0 - 3) = -3 and y = 2 + 2 * (0 - 2) = -2. B is not
    // an end of the distance but moves too, to x = 3 + 2 * (1 - 3) = -1.
    Add(new TestDistance(a.get(), c.get(), std::sqrt(13.0) * 2));
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Transformed"}));
    EXPECT_NEAR(Where(c).x.GetValue(), 3, 1e-12);  // the centre stays
    EXPECT_NEAR(Where(a).x.GetValue(), -3, 1e-12);
    EXPECT_NEAR(Where(a).y.GetValue(), -2, 1e-12);
    EXPECT_NEAR(Where(b).x.GetValue(), -1, 1e-12);
    const s_point scaledB = Where(b);
    // A value-carrying distance is in the set now: no later one rescales.
    Add(new TestDistance(a.get(), b.get(), 100));
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(Where(b).x.GetValue(), scaledB.x.GetValue());
}

// Records how many objects the set holds whenever the figure is transformed.
class SetSizeAtTransform final : public transform_event_handler {
  public:
    SetSizeAtTransform(const constraint_engine& engine, std::vector<int32_t>& sizes)
        : engine_(engine), sizes_(sizes) {}
    void Transformed(const transform&) override { sizes_.push_back(engine_.Objects().count()); }

  private:
    const constraint_engine& engine_;
    std::vector<int32_t>& sizes_;
};

TEST_F(PlanningFixture, TheFigureIsReshapedBeforeTheNewValueEntersTheSet) {
    std::vector<int32_t> sizes;
    engine_.SetTransformEventHandler(std::make_unique<SetSizeAtTransform>(engine_, sizes));
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(1, 0));
    HBGObject radius(new TestDistance(a.get(), b.get(), 3));
    // The points are 1 apart and 3 is asked for, so A goes to 1 + 3 * (0 - 1) = -2. The handler
    // reads the set in the middle of this call, which is how the order of the two steps is seen
    // from outside.
    engine_.AddObject(radius.get());
    EXPECT_EQ(sizes, (std::vector<int32_t>{2}));
    EXPECT_EQ(engine_.Objects().count(), 3);
    EXPECT_NEAR(Where(a).x.GetValue(), -2, 1e-12);  // about B, the newer point
}

TEST_F(PlanningFixture, TheFirstRadiusValueRescalesAboutTheOriginWithoutPoints) {
    const HBGObject circle = Add(new TestCircle(1, 2, 0.5));
    // No point can serve as centre, so the origin does. The factor is 2 / 0.5 = 4, which takes the
    // circle's centre from (1, 2) to (4, 8) along with the radius.
    HBGObject radius(new test::TestRadius(circle.get(), 2));
    ASSERT_TRUE(engine_.AddObject(radius.get()));
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Transformed"}));
    const s_circle scaled = circle->as_circle();
    EXPECT_NEAR(scaled.radius.GetValue(), 2, 1e-12);
    EXPECT_NEAR(scaled.center.x.GetValue(), 4, 1e-12);
    EXPECT_NEAR(scaled.center.y.GetValue(), 8, 1e-12);
    EXPECT_TRUE(radius->holds(HBReal(1e-12)));
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

TEST_F(PlanningFixture, AFirstValueThatAlreadyHoldsOrAFixedPairChangesNothing) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(3, 4));
    // The points are 5 apart and the value differs from that by one part in 10^10, which counts as
    // already holding, so no transform follows.
    Add(new TestDistance(a.get(), b.get(), 5 * (1 + 1e-10)));
    EXPECT_TRUE(log_.empty());
    constraint_engine fixedFigure;
    HBGObject f(new TestPoint(0, 0));
    HBGObject g(new TestPoint(1, 0));
    f->set_pin(gpin::kFixed, true);
    g->set_pin(gpin::kFixed, true);
    fixedFigure.AddObject(f.get());
    fixedFigure.AddObject(g.get());
    EXPECT_EQ(fixedFigure.CountAnchors().count, 2);
    HBGObject d(new TestDistance(f.get(), g.get(), 3));
    fixedFigure.AddObject(d.get());
    EXPECT_EQ(g->as_point().x.GetValue(), 1.0);
    EXPECT_EQ(
        transform::ApplyToPoint(fixedFigure.FigureTransform(), s_point(HBReal(2.0), HBReal(3.0)))
            .x.GetValue(),
        2.0);
}

TEST_F(PlanningFixture, AnEquationPositionTranslatesAFigureWithoutAnchors) {
    const HBGObject a = Add(new TestPoint(1, 1));
    // The first argument is where the position should be, the second where it is now, so the
    // figure is shifted by (4 - 1, 5 - 1) = (3, 4). When the two agree there is nothing to shift
    // and no transform is reported.
    engine_.RepositionForEquation(s_vector(HBReal(4.0), HBReal(5.0)), a->as_point());
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Transformed"}));
    EXPECT_NEAR(Where(a).x.GetValue(), 4, 1e-12);
    EXPECT_NEAR(Where(a).y.GetValue(), 5, 1e-12);
    engine_.RepositionForEquation(a->as_point(), a->as_point());  // already there
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(PlanningFixture, AskingWhetherThePlanIsIncompleteRecordsNothing) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(1, 0));
    Add(new TestDistance(a.get(), b.get(), 1));
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // Kept as an address: finding the same step at the front later shows that the question did not
    // replace the recorded plan.
    const construction* firstStep = *engine_.CurrentPlan().begin();
    EXPECT_FALSE(engine_.IsPlanIncomplete());
    EXPECT_EQ(*engine_.CurrentPlan().begin(), firstStep);
    EXPECT_EQ(engine_.CurrentPlan().count(), 2);
    const HBGObject c = Fixed(5, 5);
    const HBGObject d = Fixed(6, 5);
    const HBGObject e = Fixed(7, 5);
    // Counted together, A and B have four coordinates for four distances, but three of those tie A
    // to fixed points and A has only two coordinates. No order of steps gets round that, so a new
    // plan would fail while the recorded status stays solved.
    for (const HBGObject* end : {&c, &d, &e}) Add(new TestDistance(end->get(), a.get(), 8));
    EXPECT_TRUE(engine_.IsPlanIncomplete());
    EXPECT_EQ(engine_.Status(), kGraphSolved);
    EXPECT_EQ(*engine_.CurrentPlan().begin(), firstStep);
}

TEST_F(PlanningFixture, PinsFollowTheEngineSettingAndTheDrag) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject line = Add(new TestLine(0, 1));
    const HBGObject fixed = Fixed(2, 2);
    engine_.SetPins(true);
    EXPECT_TRUE(a->has_pin(gpin::kPinned));
    EXPECT_FALSE(fixed->has_pin(gpin::kPinned));  // fixed objects keep their own state
    EXPECT_FALSE(line->has_pin(gpin::kPinned));   // not pinnable
    line->set_pin(gpin::kPinned, true);
    EXPECT_TRUE(engine_.PinForDrag(a));
    EXPECT_FALSE(line->has_pin(gpin::kPinned));
    EXPECT_TRUE(a->has_pin(gpin::kPinned));
    EXPECT_EQ(engine_.IndexOfObject(a), engine_.Objects().count() - 1);  // looked at last
    EXPECT_TRUE(engine_.GraphChanged());
}

// Rewrites the figure once: the edge it is given stops counting for its ends, as if a
// rule had replaced it by constraints the planner can use.
class OneShotReplacer final : public EdgeReplacer {
  public:
    OneShotReplacer(edge* replaced, int& calls) : replaced_(replaced), calls_(calls) {}
    // True tells the caller that the figure was changed and planning can go on, false that there
    // is nothing to offer. The planned flag guards against a second rewrite: an edge already out
    // of the planner's way is refused. Calls are counted before that check, so refused ones count
    // too.
    bool Replace(constraint_engine& engine) override {
        ++calls_;
        if (replaced_->has_flag(gflag::kPlanned)) return false;
        engine.MarkConstructed(replaced_, false);
        return true;
    }

  private:
    edge* replaced_;
    int& calls_;
};

TEST_F(PlanningFixture, TheFallbackHookTakesWhatTheEdgeReplacerFrees) {
    // Unpinned, so that what the replacer frees can be queued.
    engine_.SetPinFreeObjects(false);
    const HBGObject a = Fixed(0, 0);
    const HBGObject b = Fixed(4, 0);
    const HBGObject c = Fixed(2, 5);
    const HBGObject p = Add(new TestPoint(2.1, 1.9));
    Add(new TestDistance(a.get(), p.get(), std::sqrt(8.0)));
    Add(new TestDistance(b.get(), p.get(), std::sqrt(8.0)));
    const HBGObject pc = Add(new TestDistance(c.get(), p.get(), 3));
    // The same consistent figure as in the hardness test, but here no distance is marked
    // kOptionalEdge, so none may be dropped as implied and P has one too many.
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphIncomplete);  // no replacer
    int calls = 0;
    engine_.SetEdgeReplacer(std::make_unique<OneShotReplacer>(&static_cast<edge&>(*pc), calls));
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_GE(calls, 1);
    EXPECT_NEAR(Where(p).y.GetValue(), 2.0, 1e-9);
}

// An engine whose own fallback takes the first unclosed point it finds as free.
class EngineWithOwnFallback final : public constraint_engine {
  public:
    int calls = 0;
    // The object returned is taken as free, and null means there is none to offer. Edges are in
    // the set too, hence the type check, and a point with kPlanned is passed over because the
    // planner has already dealt with it.
    gobject* FallbackHook() override {
        ++calls;
        for (gobject* object : Objects().live()) {
            if (!object->has_flag(gflag::kPlanned) && object->type_code() == gtype::kPoint) {
                return object;
            }
        }
        return nullptr;
    }
};

TEST(PlanningHooks, ADerivedEngineOverridesTheFallback) {
    EngineWithOwnFallback engine;
    HBGObject a(new TestPoint(0, 0));
    HBGObject b(new TestPoint(1, 0));
    HBGObject c(new TestPoint(0, 1));
    for (const HBGObject* fixed : {&b, &c}) (*fixed)->set_pin(gpin::kFixed, true);
    for (const HBGObject* object : {&a, &b, &c}) engine.AddObject(object->get());
    HBGObject ab(new TestDistance(a.get(), b.get(), 1));
    HBGObject ac(new TestDistance(a.get(), c.get(), 1));
    HBGObject bc(new TestDistance(b.get(), c.get(), 1));
    for (const HBGObject* e : {&ab, &ac, &bc}) engine.AddObject(e->get());
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_GE(engine.calls, 1);
}

TEST_F(PlanningFixture, TemporaryObjectsLeaveAtTheNextPlanningReset) {
    const HBGObject a = Add(new TestPoint(0, 0));
    const HBGObject b = Add(new TestPoint(1, 0));
    HBGObject helper(new TestDistance(a.get(), b.get(), 1));
    helper->set_temporary(true);
    // The edge is entered at its ends straight away, so the reset has more to undo than the set:
    // A's edge list and constraint count must both drop back, or the planner would count a
    // constraint that is gone.
    engine_.InsertObject(helper.get());
    EXPECT_EQ(a->incident_edges()->count(), 1);
    engine_.ResetForPlanning(true);
    EXPECT_FALSE(engine_.Objects().contains(helper.get()));
    EXPECT_EQ(a->incident_edges()->count(), 0);
    EXPECT_EQ(a->constraint_count(), 0);
}

TEST_F(PlanningFixture, APointOnTwoTouchingCirclesIsATangencyPoint) {
    const HBGObject c1 = Add(new TestCircle(0, 0, 1));
    const HBGObject c2 = Add(new TestCircle(3, 0, 2));
    const HBGObject p = Add(new TestPoint(1, 0));
    const HBGObject q = Add(new TestPoint(1, 1));
    Add(new TestIncidence(p.get(), c1.get()));
    Add(new TestIncidence(p.get(), c2.get()));
    Add(new TestIncidence(q.get(), c1.get()));
    // The circles already touch at P, since 1 + 2 = 3 is the distance between their centres, yet
    // the answer is no: it rests on a tangency edge between the two curves, not on the
    // coordinates.
    EXPECT_FALSE(engine_.IsTangencyPoint(p.get()));
    Add(new TestTangency(c1.get(), c2.get()));
    EXPECT_TRUE(engine_.IsTangencyPoint(p.get()));
    EXPECT_FALSE(engine_.IsTangencyPoint(q.get()));  // one curve only
    EXPECT_FALSE(engine_.IsTangencyPoint(c1.get()));
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(test::CountBrokenConstraints(engine_.Objects()), 0);
}

TEST_F(PlanningFixture, AThroughPointWithoutValueIsPutOnItsCircle) {
    // P cannot be on the circle of radius 2 about the origin and 100 away from Q = the
    // origin: its step fails and leaves it without a value; the circle keeps its own. The
    // plan is kept, but a figure with a failed step is not answered as solved.
    const HBGObject q = Fixed(0, 0);
    auto* circleObject = new TestCircle(0, 0, 2);
    circleObject->set_pin(gpin::kFixed, true);
    const HBGObject circle = Add(circleObject);
    const HBGObject p = Add(new TestPoint(3, 4));
    circleObject->SetThroughPoint(p.get());
    Add(new TestIncidence(p.get(), circle.get()));
    // P is 5 from Q and 100 is asked for, a factor of 20. The radius becomes 2 * 20 = 40, and the
    // circle's centre stays because it coincides with Q.
    Add(new TestDistance(q.get(), p.get(), 100));
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphIncomplete);
    // Status speaks of the plan, which was found; the answer of ResolveConstraints also takes in
    // whether its steps succeeded.
    EXPECT_EQ(engine_.Status(), kGraphSolved);
    EXPECT_TRUE(engine_.PlanHasFailedStep());
    EXPECT_TRUE(circle->has_flag(gflag::kDefined));
    EXPECT_FALSE(p->has_flag(gflag::kDefined));
    // (The first distance value scaled the figure about Q, the circle with it.)
    const double r = circle->as_circle().radius.GetValue();
    EXPECT_NEAR(r, 40, 1e-9);
    // The point is put on the circle in the direction it had from the centre: (3, 4) / 5 = (0.6,
    // 0.8), which with radius 40 gives (24, 32).
    EXPECT_NEAR(Where(p).x.GetValue(), 0.6 * r, 1e-9);
    EXPECT_NEAR(Where(p).y.GetValue(), 0.8 * r, 1e-9);
}

// --- Random figures --------------------------------------------------------------------------

// A figure whose constraints all hold at a target configuration; the engine starts from
// a disturbed copy of it.
struct RandomFigure {
    std::vector<HBGObject> points;
    std::vector<HBGObject> lines;
    std::vector<HBGObject> circles;
    std::vector<HBGObject> constraints;
};

// The cast is unchecked, so the object must be one of the test's own vertices. Their parameters
// are x and y for a point, the angle of the normal and an offset for a line, and centre x, y and
// radius for a circle.
ParamVertex& Params(const HBGObject& object) { return static_cast<ParamVertex&>(*object); }

// Signed distance from the line cos(t) x + sin(t) y + d = 0; the sign tells the side. With t = 0
// and d = -2, which is the line x = 2, the point (5, 1) gives 5 - 2 = 3.
double LineOffsetOf(const HBGObject& line, const HBGObject& point) {
    const std::vector<double>& l = Params(line).Params();
    const std::vector<double>& p = Params(point).Params();
    return std::cos(l[0]) * p[0] + std::sin(l[0]) * p[1] + l[1];
}

RandomFigure MakeFigure(std::mt19937& random, constraint_engine& engine) {
    std::uniform_real_distribution<double> coordinate(-5, 5);
    std::uniform_real_distribution<double> unit(0, 1);
    // The list must not be empty, as the index is taken modulo its size. There are at least three
    // points; lines and circles are checked before the call.
    auto pick = [&](const std::vector<HBGObject>& from) { return from[random() % from.size()]; };
    RandomFigure figure;
    const int pointCount = 3 + static_cast<int>(random() % 4);
    for (int i = 0; i < pointCount; ++i) {
        figure.points.emplace_back(new TestPoint(coordinate(random), coordinate(random)));
    }
    for (int i = static_cast<int>(random() % 3); i > 0; --i) {
        figure.lines.emplace_back(new TestLine(unit(random) * 6.28, coordinate(random) / 2));
    }
    for (int i = static_cast<int>(random() % 3); i > 0; --i) {
        figure.circles.emplace_back(
            new TestCircle(coordinate(random), coordinate(random), 0.5 + 2 * unit(random)));
    }
    // Tangencies first (they set radii), then incidences (they move points), then
    // distances (measured where everything is): every constraint holds at the target.
    std::vector<std::pair<HBGObject, HBGObject>> tangencies;
    // Each tangency fixes a radius, so a circle takes part in at most one: changing the radius of
    // a circle that another already touches would break that earlier tangency.
    std::vector<bool> circleTouched(figure.circles.size(), false);
    for (size_t i = 0; i < figure.circles.size(); ++i) {
        if (unit(random) < 0.5 || circleTouched[i]) continue;
        std::vector<double> c = Params(figure.circles[i]).Params();
        if (!figure.lines.empty() && unit(random) < 0.5) {
            const HBGObject line = pick(figure.lines);
            const std::vector<double>& l = Params(line).Params();
            c[2] = std::fabs(std::cos(l[0]) * c[0] + std::sin(l[0]) * c[1] + l[1]);
            if (c[2] < 0.2) continue;
            Params(figure.circles[i]).SetParams(c);
            tangencies.emplace_back(line, figure.circles[i]);
        } else {
            const size_t j = random() % figure.circles.size();
            if (j == i || circleTouched[j]) continue;
            const std::vector<double>& other = Params(figure.circles[j]).Params();
            // The radius that makes the circles touch from outside: centres 3 apart and another
            // radius of 2 leave 1. The gap is negative when this centre lies inside the other
            // circle; such a pair is skipped together with radii below 0.2.
            const double gap = std::hypot(c[0] - other[0], c[1] - other[1]) - other[2];
            if (gap < 0.2) continue;
            c[2] = gap;
            Params(figure.circles[i]).SetParams(c);
            tangencies.emplace_back(figure.circles[i], figure.circles[j]);
            circleTouched[j] = true;
        }
        circleTouched[i] = true;
    }
    std::vector<std::pair<HBGObject, HBGObject>> incidences;
    for (const HBGObject& point : figure.points) {
        if (unit(random) < 0.5) continue;
        std::vector<double> p = Params(point).Params();
        if (!figure.lines.empty() && (figure.circles.empty() || unit(random) < 0.5)) {
            const HBGObject line = pick(figure.lines);
            const std::vector<double>& l = Params(line).Params();
            const double offset = LineOffsetOf(line, point);
            // Steps back along the unit normal by the signed distance, which lands on the foot of
            // the perpendicular: (5, 1), at offset 3 from the line x = 2, goes to (2, 1). A point
            // gets at most one incidence, since a second move could undo the first.
            p = {p[0] - offset * std::cos(l[0]), p[1] - offset * std::sin(l[0])};
            Params(point).SetParams(p);
            incidences.emplace_back(point, line);
        } else if (!figure.circles.empty()) {
            const HBGObject circle = pick(figure.circles);
            const std::vector<double>& c = Params(circle).Params();
            const double angle = unit(random) * 6.28;
            Params(point).SetParams({c[0] + c[2] * std::cos(angle), c[1] + c[2] * std::sin(angle)});
            incidences.emplace_back(point, circle);
        }
    }
    std::vector<std::pair<HBGObject, HBGObject>> distances;
    // Makes between 0 and 2 * pointCount - 1 tries. A pair may come up twice, which adds a
    // distance that agrees with the first but is one more than needed.
    for (int i = static_cast<int>(random() % (2 * pointCount)); i > 0; --i) {
        const HBGObject a = pick(figure.points);
        const HBGObject b = (!figure.lines.empty() && unit(random) < 0.2) ? pick(figure.lines)
                                                                          : pick(figure.points);
        if (a == b) continue;
        distances.emplace_back(a, b);
    }

    // Disturb the target, then build the figure in the engine.
    std::normal_distribution<double> noise(0, 0.05);
    auto targetDistance = [](const HBGObject& a, const HBGObject& b) {
        if (b->type_code() == gtype::kLine) return std::fabs(LineOffsetOf(b, a));
        const std::vector<double>& p = Params(a).Params();
        const std::vector<double>& q = Params(b).Params();
        return std::hypot(p[0] - q[0], p[1] - q[1]);
    };
    std::vector<double> distanceValues;
    // Measured after the last move and before the noise. Taken from the disturbed figure, the
    // values would no longer agree with the tangencies and incidences.
    for (const auto& [a, b] : distances) distanceValues.push_back(targetDistance(a, b));
    for (auto* group : {&figure.points, &figure.lines, &figure.circles}) {
        for (const HBGObject& object : *group) {
            std::vector<double> params = Params(object).Params();
            // The noise goes on angles and radii as well as coordinates. The smallest radius the
            // target can have is 0.2, four standard deviations above zero.
            for (double& v : params) v += noise(random);
            Params(object).SetParams(params);
            engine.AddObject(object.get());
        }
    }
    auto addConstraint = [&](gobject* e) {
        figure.constraints.emplace_back(e);
        engine.AddObject(e);
    };
    for (const auto& [a, b] : tangencies) addConstraint(new TestTangency(a.get(), b.get()));
    for (const auto& [p, on] : incidences) addConstraint(new TestIncidence(p.get(), on.get()));
    for (size_t i = 0; i < distances.size(); ++i) {
        addConstraint(new TestDistance(distances[i].first.get(), distances[i].second.get(),
                                       distanceValues[i]));
    }
    return figure;
}

TEST(PlanningProperty, WheneverResolvingSucceedsEveryConstraintHolds) {
    int succeeded = 0;
    int incomplete = 0;
    constexpr int kFigures = 300;
    for (int seed = 0; seed < kFigures; ++seed) {
        // The seed makes a failure repeatable by its number. The standard fixes what mt19937
        // yields but not how the distributions use it, so another standard library may draw other
        // figures from the same seeds.
        std::mt19937 random(static_cast<uint32_t>(seed));
        constraint_engine engine;
        engine.SetupNamespaces();
        const RandomFigure figure = MakeFigure(random, engine);
        const graph_result status = engine.ResolveConstraints(false);
        if (status == kGraphIncomplete) {
            ++incomplete;
            continue;
        }
        // Figures that leave here are in neither total, so the two counts need not add up to 300.
        if (engine.PlanHasFailedStep()) continue;
        ++succeeded;
        // Every object has its step, and every constraint the engine holds is met.
        EXPECT_EQ(engine.CurrentPlan().count(),
                  static_cast<int32_t>(figure.points.size() + figure.lines.size() +
                                       figure.circles.size()))
            << "seed " << seed;
        for (gobject* object : engine.Objects().live()) {
            // Determining objects are the constraints: they must hold, while the rest must have a
            // value. The cast to TestEdge relies on MakeFigure adding no other kind of constraint,
            // and it is evaluated just when the check fails.
            if (object->is_determining()) {
                EXPECT_TRUE(object->holds(HBReal(test::kHoldTolerance)))
                    << "seed " << seed << " edge type " << object->type_code() << " residual "
                    << static_cast<test::TestEdge*>(object)->Residual();
            } else {
                EXPECT_TRUE(object->has_flag(gflag::kDefined)) << "seed " << seed;
            }
        }
    }
    // The property must not hold vacuously, and the planner must find plans: these
    // figures are consistent by construction (288 of the 300 resolve; a planner that
    // forgets to lower the far end's count when it closes an edge manages 223).
    EXPECT_GE(succeeded, kFigures * 9 / 10) << "incomplete " << incomplete;
    RecordProperty("succeeded", succeeded);
    RecordProperty("incomplete", incomplete);
}

}  // namespace test_planning
}  // namespace qb
