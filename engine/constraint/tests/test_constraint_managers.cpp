// Constraint managers: the four walks of the manager list (first taker only, removed
// members passed over, empty lists) and the planner's hooks: every planning reset resets
// the managers; a stuck building plan offers its unconstructed vertices to them and tells
// them whether the attempt was kept; asking whether a plan exists offers nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/constraint_manager.h"
#include "engine/constraint/tests/plain_figure.h"

namespace qb {
namespace test_constraint_managers {

using test::TestDistance;
using test::TestPoint;

// Logs every call as "<name> <operation>". It takes the trial of its vertex (any vertex
// when none is given) when told to; taking it, it may free one edge of the graph as a
// replacement rule would, so that the vertex gets a step.
class RecordingManager final : public constraint_manager {
  public:
    RecordingManager(std::string name, std::vector<std::string>& log, bool takes)
        : name_(std::move(name)), log_(log), takes_(takes) {}

    void take_only(const gobject* vertex) { only_ = vertex; }
    void free_on_take(constraint_engine* engine, edge* e) {
        engine_ = engine;
        freed_ = e;
    }

    bool begin_trial(const gobject& vertex) override {
        log_.push_back(name_ + " begin");
        if (!takes_ || (only_ != nullptr && &vertex != only_)) return false;
        if (freed_ != nullptr && !freed_->has_flag(gflag::kPlanned)) {
            engine_->MarkConstructed(freed_, false);
        }
        return true;
    }
    void cancel_trial() override { log_.push_back(name_ + " cancel"); }
    void accept_trial(constraint_engine&) override { log_.push_back(name_ + " accept"); }
    void reset_trial() override { log_.push_back(name_ + " reset"); }

  private:
    std::string name_;
    std::vector<std::string>& log_;
    bool takes_;
    const gobject* only_ = nullptr;
    constraint_engine* engine_ = nullptr;
    edge* freed_ = nullptr;
};

class ManagerLists : public ::testing::Test {
  protected:
    RecordingManager* Add(const char* name, bool takes) {
        auto* manager = new RecordingManager(name, log, takes);
        list.append(manager);
        return manager;
    }

    std::vector<std::string> log;
    ConstraintManagerList list;
    TestPoint vertex{0, 0};
};

TEST_F(ManagerLists, TheFirstTakerEndsTheQuestionsButEveryoneIsTold) {
    Add("A", false);
    Add("B", true);
    Add("C", true);
    EXPECT_TRUE(list.begin_trial(vertex));
    list.cancel_trial();
    EXPECT_EQ(log,
              (std::vector<std::string>{"A begin", "B begin", "A cancel", "B cancel", "C cancel"}));
}

TEST_F(ManagerLists, MembersMarkedForRemovalAreNeitherAskedNorTold) {
    Add("A", false);
    Add("gone", true)->set_status(gstatus::kRemoved);
    Add("C", false);
    EXPECT_FALSE(list.begin_trial(vertex));
    constraint_engine engine;
    list.accept_trial(engine);
    list.reset_trials();
    EXPECT_EQ(log, (std::vector<std::string>{"A begin", "C begin", "A accept", "C accept",
                                             "A reset", "C reset"}));
}

TEST_F(ManagerLists, AnEmptyListTakesNothingAndCallsNothing) {
    EXPECT_FALSE(list.begin_trial(vertex));
    list.cancel_trial();
    list.reset_trials();
    EXPECT_TRUE(log.empty());
    const HBGObject stranger(new TestPoint(1, 1));  // refused: the caller keeps it
    EXPECT_THROW(list.append(stranger.get()), std::invalid_argument);
    EXPECT_TRUE(list.empty());
}

// P on distances from three fixed points: over-determined until a manager frees the
// third distance when P is offered to it.
class ManagedPlanning : public ::testing::Test {
  protected:
    ManagedPlanning() { engine.SetPinFreeObjects(false); }

    HBGObject Add(gobject* object) {
        HBGObject handle(object);
        engine.AddObject(object);
        return handle;
    }
    HBGObject Fixed(double x, double y) {
        auto* point = new TestPoint(x, y);
        point->set_pin(gpin::kFixed, true);
        return Add(point);
    }
    RecordingManager* Manager(const char* name, bool takes) {
        auto* manager = new RecordingManager(name, log, takes);
        engine.ConstraintManagers().append(manager);
        return manager;
    }
    size_t Count(const std::string& entry) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
    }

    constraint_engine engine;
    std::vector<std::string> log;
    HBGObject a = Fixed(0, 0);
    HBGObject b = Fixed(4, 0);
    HBGObject c = Fixed(2, 5);
    HBGObject p = Add(new TestPoint(2.1, 1.9));
    HBGObject pa = Add(new TestDistance(a.get(), p.get(), std::sqrt(8.0)));
    HBGObject pb = Add(new TestDistance(b.get(), p.get(), std::sqrt(8.0)));
    HBGObject pc = Add(new TestDistance(c.get(), p.get(), 3));
};

TEST_F(ManagedPlanning, AManagerThatFreesAnEdgeLetsTheVertexBePlanned) {
    RecordingManager* freeing = Manager("M", true);
    freeing->take_only(p.get());
    freeing->free_on_take(&engine, &static_cast<edge&>(*pc));
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(p->as_point().y.GetValue(), 2.0, 1e-9);
    EXPECT_TRUE(pa->holds(HBReal(1e-9)));
    EXPECT_TRUE(pb->holds(HBReal(1e-9)));
    // Each reset comes before the trials of its run; the one kept trial is accepted.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "M reset");
    EXPECT_EQ(Count("M accept"), 1u);
    EXPECT_EQ(Count("M cancel"), 0u);
    const auto accept = std::find(log.begin(), log.end(), "M accept");
    EXPECT_EQ(*(accept - 1), "M begin");
}

TEST_F(ManagedPlanning, AVertexWithoutAStepIsCancelledAndThePlanStaysIncomplete) {
    Manager("M", true);  // takes every vertex, frees nothing
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphIncomplete);
    EXPECT_GE(Count("M begin"), 1u);
    EXPECT_EQ(Count("M begin"), Count("M cancel"));
    EXPECT_EQ(Count("M accept"), 0u);
}

TEST_F(ManagedPlanning, ManagersThatDeclineAreToldNothingElse) {
    Manager("M", false);
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphIncomplete);
    EXPECT_GE(Count("M begin"), 1u);
    EXPECT_EQ(Count("M cancel") + Count("M accept"), 0u);
}

TEST_F(ManagedPlanning, AskingWhetherAPlanExistsOnlyResetsTheManagers) {
    RecordingManager* freeing = Manager("M", true);
    freeing->free_on_take(&engine, &static_cast<edge&>(*pc));
    EXPECT_TRUE(engine.IsPlanIncomplete());
    EXPECT_EQ(log, (std::vector<std::string>{"M reset"}));
    EXPECT_FALSE(pc->has_flag(gflag::kPlanned));
}

}  // namespace test_constraint_managers
}  // namespace qb
