/*
 * Checks how a plan of construction steps is ordered, prepared and run, and what the run leaves on
 * the objects the steps output. Steps go into a construction_list, either by hand or through
 * PlanGraph. The tests then call prepare_all() and run() as needed and read the results back from
 * object flags, freedoms and logs. A second group calls symbolic steps directly, without a list,
 * and looks at the variables the solver draws from a provider and at the edges passed to it
 * afterwards. The last test plans seeded random graphs and checks general properties of the plans
 * that succeed.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/construct/construction_list.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {
namespace test_construction_list {

using test_doubles::FreeVariableProvider;
using test_doubles::LoggingNotifier;
using test_doubles::PlanGraph;
using test_doubles::TestEdge;
using test_doubles::TestStep;
using test_doubles::TestVertex;

// A free-object step that logs when it is prepared and run.
class LoggedNullStep : public null_construction {
  public:
    LoggedNullStep(gobject* object, std::vector<gobject*>& log)
        : null_construction(object), log_(&log) {}
    void evaluate() override {
        // Logged before the base class does its work, so the log holds the order in which
        // evaluations begin. Nothing is logged during preparation, because only evaluate() is
        // overridden.
        log_->push_back(object());
        null_construction::evaluate();
    }

  private:
    // Not owned: the vector must outlive the step. The test below declares its log before the
    // plan, so the plan is destroyed first.
    std::vector<gobject*>* log_;
};

// Shows the split between the two phases: prepare_all() alone makes free objects defined and
// existing, and run() then visits them without moving them.
TEST(ConstructionList, FreeObjectsRunInReverseOrderOfAddingAndKeepTheirValues) {
    const int32_t kinds[] = {gtype::kPoint, gtype::kLine, gtype::kCircle, gtype::kCentralConic,
                             gtype::kTranslation};
    std::vector<HBGObject> objects;
    std::vector<gobject*> log;
    construction_list plan;
    for (int32_t kind : kinds) {
        auto* v = new TestVertex(kind, 0);
        // x is set to the type code itself, so the check after the run can compare each x with
        // type_code() and needs no table of expected values.
        v->set_position(s_point(HBReal(kind), HBReal(-kind)));
        // The objects start undefined, non-existing and with freedom 0, so the values seen later
        // must come from the plan and not from the vertex defaults.
        v->set_flag(gflag::kDefined, false);
        v->set_flag2(gflag2::kExists, false);
        v->set_freedom(0);
        objects.emplace_back(v);
        plan.add_step(std::make_unique<LoggedNullStep>(v, log));
    }
    // A null step is ignored, so the count stays at the five real steps.
    plan.add_step(nullptr);
    EXPECT_EQ(plan.count(), 5);

    plan.prepare_all();
    for (const HBGObject& o : objects) {
        EXPECT_TRUE(o->has_flag(gflag::kDefined));
        EXPECT_TRUE(o->exists());
    }
    plan.run();
    ASSERT_EQ(log.size(), 5u);
    // The step added last runs first: log[0] is objects[4], the translation, and log[4] is
    // objects[0], the point.
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], objects[4 - i].get());
    for (const HBGObject& o : objects) {
        EXPECT_EQ(o->as_point().x.GetValue(), o->type_code());  // unchanged
    }
    plan.set_all_output_freedoms();
    for (construction* step : plan) EXPECT_EQ(step->output_freedom(), 2);
    for (const HBGObject& o : objects) {
        EXPECT_EQ(o->freedom(), 2);
        // Checks the raw flag word as well as the accessor: with freedom 2, the bits under
        // kNumberMask read 0x0008.
        EXPECT_EQ(o->flag_word() & gflag::kNumberMask, 0x0008);
    }
    EXPECT_FALSE(plan.any_attention());
    EXPECT_FALSE(plan.any_newly_solved());

    // The plan's own cursor walks the same order.
    std::vector<gobject*> order;
    // first() restarts the cursor and next() returns null after the last step, which ends the
    // loop.
    for (construction* step = plan.first(); step; step = plan.next()) {
        order.push_back(step->output_object().get());
    }
    EXPECT_EQ(order.front(), objects.back().get());
}

TEST(ConstructionList, PlannerOnFreeObjectsAddsInSetOrderAndRunsInReverse) {
    gob_list set;
    std::vector<const TestVertex*> ran;
    std::vector<HBGObject> keep;
    for (int i = 0; i < 4; ++i) {
        keep.emplace_back(new TestVertex(gtype::kPoint, gcategory::kPoint));
        // Appended as 0, 1, 2, 3. The planner adds steps in that order, and since the latest step
        // added comes first, the plan reads 3, 2, 1, 0.
        set.append(keep.back().get());
    }
    construction_list plan;
    ASSERT_TRUE(PlanGraph(set, plan));
    std::vector<gobject*> order;
    for (construction* step : plan) order.push_back(step->output_object().get());
    EXPECT_EQ(order,
              (std::vector<gobject*>{keep[3].get(), keep[2].get(), keep[1].get(), keep[0].get()}));
    // Planning itself leaves the freedoms on the objects; neither set_all_output_freedoms() nor
    // run() has been called here.
    for (const HBGObject& o : keep) EXPECT_EQ(o->freedom(), 2);
}

// A fixture with a free point A and a point B placed by a step from A.
class StepStates : public ::testing::Test {
  protected:
    StepStates() {
        a_ = HBGObject(new TestVertex(gtype::kPoint, gcategory::kPoint));
        b_ = HBGObject(new TestVertex(gtype::kPoint, gcategory::kPoint));
        auto step = std::make_unique<TestStep>(static_cast<TestVertex*>(b_.get()),
                                               std::vector<gobject*>{a_.get()}, 0);
        // The raw pointer is taken before the move. Moving the unique_ptr leaves the step at the
        // same address, so step_ stays usable while plan_ holds the step.
        step_ = step.get();
        plan_.add_step(std::move(step));
        static_cast<TestVertex*>(b_.get())->set_run_log(&ran_);
    }

    HBGObject a_, b_;
    TestStep* step_;
    construction_list plan_;
    std::vector<const TestVertex*> ran_;
};

// A step counts as newly solved when it has a solution now and had none before the run. A step
// that has not run yet counts as solved before. As found/had, the three runs give false/true,
// true/false and true/true, so only the second reports a new solution.
TEST_F(StepStates, UndefinedInputSkipsEvaluationThenANewSolutionIsReported) {
    a_->set_flag(gflag::kDefined, false);
    plan_.run();
    EXPECT_TRUE(ran_.empty());  // evaluate was not called
    EXPECT_FALSE(b_->has_flag(gflag::kDefined));
    EXPECT_FALSE(b_->exists());
    EXPECT_FALSE(step_->solution_found());
    EXPECT_TRUE(step_->had_solution());
    EXPECT_FALSE(plan_.any_newly_solved());

    a_->set_flag(gflag::kDefined, true);
    plan_.run();
    // One entry after two runs, because the first run skipped the evaluation.
    EXPECT_EQ(ran_.size(), 1u);
    EXPECT_TRUE(b_->has_flag(gflag::kDefined));
    EXPECT_TRUE(b_->exists());
    EXPECT_TRUE(plan_.any_newly_solved());
    EXPECT_EQ(b_->as_point().x.GetValue(), 1.0);

    plan_.run();  // solved before and now
    EXPECT_FALSE(plan_.any_newly_solved());
}

TEST_F(StepStates, AStepThatKeepsFailingHasBothFlagsFalse) {
    step_->set_failing(true);
    // Two runs are needed. After the first, had_solution() would still report the solved state a
    // step starts with; the second run carries the first failure over into it.
    plan_.run();
    plan_.run();
    EXPECT_FALSE(step_->solution_found());
    EXPECT_FALSE(step_->had_solution());
    EXPECT_FALSE(plan_.any_newly_solved());
    EXPECT_FALSE(b_->has_flag(gflag::kDefined));
}

TEST_F(StepStates, PrepareAllClearsAttentionFirst) {
    // One step with the flag set is enough to make the query on the whole plan true.
    step_->set_attention(true);
    EXPECT_TRUE(plan_.any_attention());
    plan_.prepare_all();
    EXPECT_FALSE(plan_.any_attention());
}

// --- Symbolic free-object steps ---------------------------------------------------------

// A test vertex with an exact value part and optional circle and conic values.
class SymTestVertex : public TestVertex {
  public:
    SymTestVertex(int32_t typeCode, SymGeometricSolver* solver, int32_t valueType)
        : TestVertex(typeCode, 0), part_(solver, valueType) {}
    // Points into the vertex itself, so the result is valid only while the vertex lives. The tests
    // read part_ directly to see what a step wrote through this pointer.
    SymBasicGeomObj* symbolic_part() override { return &part_; }
    s_circle as_circle() const override { return circle_; }
    s_line as_line() const override { return line_; }
    s_vector as_vector() const override { return vector_; }
    // Returns false and leaves out untouched until a test sets hasConic_, so conic_ must be filled
    // in together with that flag.
    bool numeric_conic(s_ellipse& out) const override {
        if (!hasConic_) return false;
        out = conic_;
        return true;
    }
    // Counts the calls and drops the conic, so a test can tell that a value was delivered but not
    // what it was.
    void set_symbolic_conic(const SymEllipse&) override { ++conicsSet_; }

    SymBasicGeomObj part_;
    s_circle circle_;
    s_line line_;
    s_vector vector_;
    s_ellipse conic_;
    bool hasConic_ = false;
    int conicsSet_ = 0;
};

class SymbolicNullSteps : public ::testing::Test {
  protected:
    // solver_ is built from provider_, so provider_ has to stay declared before it; members are
    // initialised in declaration order, whatever this list says.
    SymbolicNullSteps() : solver_(provider_) { provider_.set_notifier(&notifier_); }

    SymTestVertex* Make(int32_t typeCode, int32_t valueType) {
        auto* v = new SymTestVertex(typeCode, &solver_, valueType);
        // The handle in keep_ lets the returned raw pointer be used for the rest of the test.
        // Growth of the vector moves the handles, not the vertices. keep_ is declared last, so its
        // handles are destroyed before the solver that the vertices were given.
        keep_.emplace_back(v);
        return v;
    }

    FreeVariableProvider provider_;
    LoggingNotifier notifier_;
    SymGeometricSolver solver_;
    std::vector<HBGObject> keep_;
};

TEST_F(SymbolicNullSteps, APointGetsFreeCoordinatesAndItsValueBit) {
    SymTestVertex* p = Make(gtype::kPoint, kSymValuePoint);
    p->set_position(s_point(HBReal(2.0), HBReal(3.0)));
    SymNullPointConstruction step(p, &solver_);
    EXPECT_EQ(step.output_freedom(), 2);
    step.evaluate();
    step.after_evaluate();
    EXPECT_TRUE(p->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(p->part_.first().ToText(), L"u[0]");
    EXPECT_EQ(p->part_.second().ToText(), L"v[0]");
    // The new variables carry the current position as their numeric value: v[0] takes y, which is
    // 3.
    EXPECT_EQ(p->part_.second().Value().GetValue(), 3.0);
}

TEST_F(SymbolicNullSteps, ACircleGetsAFreeCentreAndRadiusWithoutTheValueBit) {
    SymTestVertex* c = Make(gtype::kCircle, kSymValueCircle);
    c->set_position(s_point(HBReal(1.0), HBReal(1.0)));
    c->circle_ = s_circle(HBReal(1.0), HBReal(1.0), HBReal(5.0));
    // The flag has to be cleared explicitly for a radius variable to be made. The second circle
    // below leaves it alone and is treated as having a fixed radius.
    c->set_flag2(gflag2::kRadiusFixed, false);
    notifier_.known = {L"u[0]", L"r[0]"};
    SymNullPointConstruction step(c, &solver_);
    step.evaluate();
    EXPECT_FALSE(c->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(c->part_.value_type(), kSymValueCircle);
    EXPECT_EQ(c->part_.third().ToText(), L"r[0]");
    EXPECT_EQ(c->part_.third().Value().GetValue(), 5.0);
    // The centre is registered as a single point, although it consists of two variables, and the
    // radius as one scalar.
    EXPECT_EQ(notifier_.registeredPoints.size(), 1u);
    EXPECT_EQ(notifier_.registeredScalars.size(), 1u);

    // With a fixed radius the value is the centre alone and no radius is made.
    SymTestVertex* fixed = Make(gtype::kCircle, kSymValueCircle);
    SymNullPointConstruction fixedStep(fixed, &solver_);
    fixedStep.evaluate();
    // The step narrows the value type: the part was created as a circle value and ends up as a
    // point value.
    EXPECT_EQ(fixed->part_.value_type(), kSymValuePoint);
    EXPECT_EQ(fixed->part_.first().ToText(), L"u[1]");
    // Numbering continues across steps that share a provider, hence index 1. With v[1] as the last
    // name handed out, no radius variable can have followed the centre.
    EXPECT_EQ(provider_.names().Names().back(), L"v[1]");
}

TEST_F(SymbolicNullSteps, LineConicAndTranslation) {
    SymTestVertex* line = Make(gtype::kLine, kSymValueLine);
    line->line_ = s_line(HBReal(0.0), HBReal(2.0), HBReal(-4.0));
    SymNullLineConstruction lineStep(line, &solver_);
    lineStep.evaluate();
    EXPECT_TRUE(line->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(line->part_.value_type(), kSymValueLine);
    EXPECT_EQ(line->part_.third().ToText(), L"c[0]");
    // The coefficients are normalised: the normal (0, 2) has length 2, so the constant -4 becomes
    // -2.
    EXPECT_NEAR(line->part_.third().Value().GetValue(), -2.0, 1e-12);

    SymTestVertex* conic = Make(gtype::kCentralConic, 0);
    conic->hasConic_ = true;
    conic->conic_ =
        s_ellipse(HBReal(1.0), HBReal(1.0), HBReal(0.0), HBReal(0.0), HBReal(0.0), HBReal(-1.0));
    SymNullConicConstruction conicStep(conic, &solver_);
    conicStep.evaluate();
    // A conic gets the value bit from evaluate(), as the line does and the circle and translation
    // do not. Its result arrives through set_symbolic_conic(), so the call count is checked
    // instead of part_.
    EXPECT_TRUE(conic->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(conic->conicsSet_, 1);

    SymTestVertex* translation = Make(gtype::kTranslation, kSymValueVector);
    translation->vector_ = s_vector(HBReal(3.0), HBReal(4.0));
    SymNullTranslationConstruction translationStep(translation, &solver_);
    translationStep.evaluate();
    EXPECT_FALSE(translation->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_EQ(translation->part_.value_type(), kSymValueVector);
    EXPECT_EQ(translation->part_.second().Value().GetValue(), 4.0);
    for (construction* step : std::vector<construction*>{&lineStep, &conicStep, &translationStep}) {
        EXPECT_EQ(step->output_freedom(), 2);
    }
}

// evaluate_symbolic hands on the solved determining edges whose other end is known.
TEST_F(SymbolicNullSteps, SolvedEdgesGoToTheConstraintCollector) {
    SymTestVertex* p = Make(gtype::kPoint, kSymValuePoint);
    SymTestVertex* known = Make(gtype::kPoint, kSymValuePoint);
    SymTestVertex* unknown = Make(gtype::kPoint, kSymValuePoint);
    known->set_flag(gflag::kSymbolicValueKnown, true);
    // Builds an edge from p to the given end and attaches it, so that the step can find it
    // starting from p.
    auto edgeTo = [&](gobject* other, bool solved) {
        auto* e = new TestEdge(gtype::kDistance, 25, p, other);
        keep_.emplace_back(e);
        e->attach();
        e->set_flag(gflag::kSolvedEdge, solved);
        return e;
    };
    edge* toKnown = edgeTo(known, true);
    edgeTo(unknown, true);  // other end not yet known
    edgeTo(known, false);   // not solved
    // An edge with no second vertex has no unknown end, so it is passed on like one whose other
    // end is known.
    edge* single = edgeTo(nullptr, true);
    edge* removed = edgeTo(known, true);
    // This edge is solved and its other end is known, so only the removed status keeps it out.
    removed->set_status(gstatus::kRemoved);

    SymNullPointConstruction step(p, &solver_);
    step.after_evaluate();
    std::vector<edge*> expected{toKnown, single};
    // Compared as sets, so the order of collection does not matter. A set would hide an edge
    // collected twice, which is why the size is checked separately.
    std::set<edge*> got(provider_.collected().begin(), provider_.collected().end());
    EXPECT_EQ(got, std::set<edge*>(expected.begin(), expected.end()));
    EXPECT_EQ(provider_.collected().size(), 2u);
}

TEST(SymbolicNullStepsWithoutCollector, CollectingThrowsOnlyWhenThereIsSomethingToCollect) {
    test_doubles::RecordingVariableProvider plain;
    SymGeometricSolver solver(plain);
    HBGObject p(new TestVertex(gtype::kPoint, gcategory::kPoint));
    HBGObject q(new TestVertex(gtype::kPoint, gcategory::kPoint));
    SymNullLineConstruction step(p.get(), &solver);
    // With no edge attached there is nothing to hand over, so a provider that cannot collect does
    // no harm. The same step throws below once p has a solved edge to a known q.
    EXPECT_NO_THROW(step.after_evaluate());
    HBGObject e(new TestEdge(gtype::kDistance, 25, p.get(), q.get()));
    static_cast<edge*>(e.get())->attach();
    e->set_flag(gflag::kSolvedEdge, true);
    q->set_flag(gflag::kSymbolicValueKnown, true);
    EXPECT_THROW(step.after_evaluate(), NotImplementedError);
}

// --- Planning property ------------------------------------------------------------------

// Seeded random graphs of points joined by edges of weight 1 or 2 (some on one vertex).
// Whenever planning succeeds, every vertex has exactly one step, every step's inputs are
// constructed before it, and a run defines every object with the freedom its step gives.
TEST(ConstructionList, PlannedConstructionsArePresentAndRun) {
    int successes = 0, failures = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // A fresh generator per seed makes each graph reproducible on its own, so a seed printed
        // in a failure message is enough to rebuild it. Plain remainders are used because the
        // standard fixes the output of mt19937 but not that of its distributions.
        std::mt19937 random(seed);
        const int vertexCount = 2 + static_cast<int>(random() % 7);
        // Between 0 and twice as many edges as vertices: 2 to 8 vertices, so at most 16 edges. The
        // range is meant to give both graphs that can be planned and graphs that cannot.
        const int edgeCount = static_cast<int>(random() % (2 * vertexCount + 1));
        std::vector<HBGObject> keep;
        std::vector<const TestVertex*> ran;
        gob_list set;
        std::vector<gobject*> vertices;
        for (int i = 0; i < vertexCount; ++i) {
            auto* v = new TestVertex(gtype::kPoint, gcategory::kPoint);
            v->set_position(s_point(HBReal(i), HBReal(2 * i)));
            v->set_run_log(&ran);
            keep.emplace_back(v);
            vertices.push_back(v);
            set.prepend(v);
        }
        for (int i = 0; i < edgeCount; ++i) {
            gobject* a = vertices[random() % vertexCount];
            gobject* b = random() % 6 == 0 ? nullptr : vertices[random() % vertexCount];
            // An edge from a vertex to itself becomes a one-ended edge. With two vertices, about 7
            // in 12 edges end up one-ended: 1/6 from the draw above plus half of the other 5/6.
            if (a == b) b = nullptr;
            auto* e = new TestEdge(gtype::kDistance, 25, a, b, 1 + static_cast<int>(random() % 2));
            keep.emplace_back(e);
            e->attach();
            set.prepend(e);
        }

        construction_list plan;
        // Failure is a legitimate outcome for a random graph, but it must leave at least one
        // object in the set unconstructed. The remaining checks apply only to complete plans.
        if (!PlanGraph(set, plan)) {
            ++failures;
            EXPECT_NE(set.first_unconstructed(), nullptr) << "seed " << seed;
            continue;
        }
        ++successes;
        std::map<gobject*, int> position;
        int index = 0;
        for (construction* step : plan) {
            gobject* out = step->output_object().get();
            // Tested before the position is stored, so a second step for the same object is
            // noticed. Together with the size check below, this gives one step per vertex.
            EXPECT_EQ(position.count(out), 0u) << "seed " << seed;
            position[out] = index++;
        }
        ASSERT_EQ(position.size(), vertices.size()) << "seed " << seed;
        for (construction* step : plan) {
            // Steps of other types build free objects and have no inputs to check.
            if (auto* t = dynamic_cast<TestStep*>(step)) {
                for (const HBGObject& input : t->inputs()) {
                    // The comparison is strict, so a step that lists its own output as an input
                    // fails too.
                    EXPECT_LT(position[input.get()], position[step->output_object().get()])
                        << "seed " << seed;
                }
            }
            EXPECT_EQ(step->output_object()->freedom(), step->output_freedom()) << "seed " << seed;
        }
        // Start from undefined objects: only the run may define them, in plan order.
        for (gobject* v : vertices) v->set_flag(gflag::kDefined, false);
        plan.prepare_all();
        plan.run();
        for (gobject* v : vertices) {
            EXPECT_TRUE(v->has_flag(gflag::kDefined)) << "seed " << seed;
        }
        for (construction* step : plan) EXPECT_TRUE(step->solution_found()) << "seed " << seed;
        int dependent = 0;
        for (construction* step : plan) dependent += dynamic_cast<TestStep*>(step) ? 1 : 0;
        // The vertices log only when a TestStep evaluates them, so the total matches when each
        // dependent step has run once and planning has evaluated none.
        EXPECT_EQ(static_cast<int>(ran.size()), dependent) << "seed " << seed;
    }
    // Guards against an empty pass: if nearly all of the 400 graphs fell on one side, the checks
    // for the other side would hardly be exercised.
    EXPECT_GT(successes, 50);
    EXPECT_GT(failures, 10);
}

}  // namespace test_construction_list
}  // namespace qb
