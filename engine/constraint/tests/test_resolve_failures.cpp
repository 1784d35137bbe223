// How ResolveConstraints answers when planning or solving throws: a step that cannot be
// built gives status 1 with the previous plan kept; a step whose evaluation meets an
// algebra failure is a failed step (its object and those built on it undefined); any other
// error gives status 1 with an open trial closed; cancellation and memory exhaustion reach
// the caller. After each the engine is not left solving and resolves again normally.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "engine/constraint/constraint_engine.h"
#include "engine/construct/construction.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/gsegment.h"

namespace qb {
namespace test_resolve_failures {

enum class ResolveFailureKind {
    kNone,
    kStepNotBuilt,        // choose_construction throws NotImplementedError while planning
    kAlgebraInStep,       // the step's evaluation throws AlgebraException
    kLogicErrorInStep,    // the step's evaluation throws std::logic_error
    kCancelInStep,        // the step's evaluation is cancelled
    kOutOfMemoryInStep,   // the step's evaluation runs out of memory
};

// The free step of a point whose evaluation throws what the point is told to.
class ResolveFailureStep final : public null_construction {
  public:
    ResolveFailureStep(gobject* point, ResolveFailureKind kind)
        : null_construction(point), kind_(kind) {}
    void evaluate() override {
        switch (kind_) {
            case ResolveFailureKind::kAlgebraInStep:
                throw AlgebraException("expansion too large");
            case ResolveFailureKind::kLogicErrorInStep:
                throw std::logic_error("inconsistent graph");
            case ResolveFailureKind::kCancelInStep:
                throw AlgebraCancel::Exception{};
            case ResolveFailureKind::kOutOfMemoryInStep:
                throw std::bad_alloc();
            default:
                null_construction::evaluate();
        }
    }
    void mark_undefined() override {
        null_construction::mark_undefined();
        clear_output();
    }

  private:
    ResolveFailureKind kind_;
};

class ResolveFailurePoint final : public gpoint {
  public:
    ResolveFailurePoint(double x, double y) : gpoint(s_point(HBReal(x), HBReal(y))) {}
    ResolveFailureKind kind = ResolveFailureKind::kNone;

    bool choose_construction(std::unique_ptr<construction>& out, bool create) override {
        if (kind == ResolveFailureKind::kNone) return gpoint::choose_construction(out, create);
        if (kind == ResolveFailureKind::kStepNotBuilt) {
            if (create) throw NotImplementedError("test point step");
            return true;
        }
        // Free whenever asked: the planner takes it at any open weight.
        if (create) out = std::make_unique<ResolveFailureStep>(this, kind);
        return true;
    }
};

// P (the point that fails when told), Q and the segment PQ, solved once.
class ResolveFailures : public ::testing::Test {
  protected:
    ResolveFailures() {
        p_ = new ResolveFailurePoint(0, 0);
        p = HBGObject(p_);
        q = HBGObject(new gpoint(s_point(HBReal(3.0), HBReal(4.0))));
        pq = HBGObject(new gsegment(p.get(), q.get()));
        for (const HBGObject* object : {&p, &q, &pq}) EXPECT_TRUE(engine.AddObject(object->get()));
        EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
        planSteps = engine.CurrentPlan().count();
    }

    void ExpectResolvesAgain() {
        EXPECT_FALSE(engine.IsSolving());
        EXPECT_FALSE(engine.IsTrialOpen());
        p_->kind = ResolveFailureKind::kNone;
        EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
        EXPECT_FALSE(engine.PlanHasFailedStep());
        EXPECT_TRUE(pq->has_flag(gflag::kDefined));
        EXPECT_EQ(engine.CurrentPlan().count(), planSteps);
    }

    constraint_engine engine;
    ResolveFailurePoint* p_ = nullptr;
    HBGObject p, q, pq;
    int32_t planSteps = 0;
};

TEST_F(ResolveFailures, AStepThatCannotBeBuiltLeavesThePreviousPlanAndAnswersIncomplete) {
    p_->kind = ResolveFailureKind::kStepNotBuilt;
    EXPECT_TRUE(engine.IsPlanIncomplete());
    graph_result status = kGraphSolved;
    EXPECT_NO_THROW(status = engine.ResolveConstraints(false));
    EXPECT_EQ(status, kGraphIncomplete);
    EXPECT_EQ(engine.Status(), kGraphIncomplete);
    EXPECT_EQ(engine.CurrentPlan().count(), planSteps);
    EXPECT_TRUE(engine.GraphChanged());
    ExpectResolvesAgain();
}

TEST_F(ResolveFailures, AnAlgebraFailureInAStepIsAFailedStepAndTheRestIsEvaluated) {
    p_->kind = ResolveFailureKind::kAlgebraInStep;
    q->move_by(s_vector(HBReal(1.0), HBReal(0.0)));
    EXPECT_NO_THROW(engine.ResolveConstraints(false));
    EXPECT_TRUE(engine.PlanHasFailedStep());
    EXPECT_FALSE(p->has_flag(gflag::kDefined));
    // The segment rests on P: its inputs are unknown in turn.
    EXPECT_FALSE(pq->has_flag(gflag::kDefined));
    // Q's own step ran.
    EXPECT_TRUE(q->has_flag(gflag::kDefined));
    EXPECT_EQ(q->as_point().x.GetValue(), 4.0);
    ExpectResolvesAgain();
}

TEST_F(ResolveFailures, AnyOtherErrorAnswersIncompleteAndClosesTheTrial) {
    p_->kind = ResolveFailureKind::kLogicErrorInStep;
    ASSERT_TRUE(engine.BeginTrial());
    graph_result status = kGraphSolved;
    EXPECT_NO_THROW(status = engine.ResolveConstraints(true));
    EXPECT_EQ(status, kGraphIncomplete);
    EXPECT_EQ(engine.Status(), kGraphIncomplete);
    EXPECT_TRUE(engine.TrialFailed());
    ExpectResolvesAgain();
}

TEST_F(ResolveFailures, CancellationAndMemoryExhaustionReachTheCallerAndLeaveTheEngineUsable) {
    for (const ResolveFailureKind kind :
         {ResolveFailureKind::kCancelInStep, ResolveFailureKind::kOutOfMemoryInStep}) {
        for (const bool inTrial : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " trial "
                                            << inTrial);
            p_->kind = kind;
            if (inTrial) {
                ASSERT_TRUE(engine.BeginTrial());
            }
            if (kind == ResolveFailureKind::kCancelInStep) {
                EXPECT_THROW(engine.ResolveConstraints(false), AlgebraCancel::Exception);
            } else {
                EXPECT_THROW(engine.ResolveConstraints(false), std::bad_alloc);
            }
            EXPECT_EQ(engine.Status(), kGraphIncomplete);
            ExpectResolvesAgain();
        }
    }
}

TEST_F(ResolveFailures, AReenteredResolveAnswersZeroAndSaysItIsSolving) {
    // A step that resolves again from inside the evaluation, as a handler might.
    class ReenteringStep final : public null_construction {
      public:
        ReenteringStep(gobject* point, constraint_engine& engine, graph_result& inner,
                       bool& solving)
            : null_construction(point), engine_(engine), inner_(inner), solving_(solving) {}
        void evaluate() override {
            solving_ = engine_.IsSolving();
            inner_ = engine_.ResolveConstraints(false);
        }

      private:
        constraint_engine& engine_;
        graph_result& inner_;
        bool& solving_;
    };
    class ReenteringPoint final : public gpoint {
      public:
        ReenteringPoint(constraint_engine& engine, graph_result& inner, bool& solving)
            : engine_(engine), inner_(inner), solving_(solving) {}
        bool choose_construction(std::unique_ptr<construction>& out, bool create) override {
            if (create) out = std::make_unique<ReenteringStep>(this, engine_, inner_, solving_);
            return true;
        }

      private:
        constraint_engine& engine_;
        graph_result& inner_;
        bool& solving_;
    };
    graph_result inner = kGraphIncomplete;
    bool solving = false;
    const HBGObject r(new ReenteringPoint(engine, inner, solving));
    ASSERT_TRUE(engine.AddObject(r.get()));
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(solving);
    EXPECT_EQ(inner, kGraphSolved);
    EXPECT_FALSE(engine.IsSolving());
}

}  // namespace test_resolve_failures
}  // namespace qb
