// The constraint managers' trial walks over a list with removed members: who is asked,
// who is told, and the answers of empty lists, a false-true-true list and an all-false
// list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/constraint_manager_trials.h"

namespace qb {
namespace test_constraint_manager_trials {

struct Vertex {};
struct Engine {};

// A manager that records every call it receives ("b" asked, "c" cancelled,
// "a" accepted, "r" reset) and answers begin_trial with a fixed reply.
struct RecordingManager {
    bool reply = false;
    bool markedForRemoval = false;
    std::string calls;
    const Engine* engine = nullptr;

    bool begin_trial(const Vertex&) {
        calls += 'b';
        return reply;
    }
    void cancel_trial() { calls += 'c'; }
    void accept_trial(Engine& e) {
        calls += 'a';
        engine = &e;
    }
    void reset_trial() { calls += 'r'; }
};

// A list with one built-in cursor that passes over members marked for removal.
class ManagerList {
  public:
    explicit ManagerList(std::vector<RecordingManager>& members) : members_(members) {}
    RecordingManager* first_live() {
        cursor_ = 0;
        return Live();
    }
    RecordingManager* next_live() {
        ++cursor_;
        return Live();
    }

  private:
    RecordingManager* Live() {
        while (cursor_ < members_.size() && members_[cursor_].markedForRemoval) ++cursor_;
        return cursor_ < members_.size() ? &members_[cursor_] : nullptr;
    }
    std::vector<RecordingManager>& members_;
    size_t cursor_ = 0;
};

std::vector<std::string> Calls(const std::vector<RecordingManager>& members) {
    std::vector<std::string> calls;
    for (const auto& m : members) calls.push_back(m.calls);
    return calls;
}

TEST(ConstraintManagerTrials, EmptyListTakesNoTrialAndCallsNothing) {
    std::vector<RecordingManager> members;
    ManagerList list(members);
    Engine engine;
    EXPECT_FALSE(BeginManagerTrial(list, Vertex{}));
    CancelManagerTrial(list);
    AcceptManagerTrial(list, engine);
    ResetManagerTrials(list);
}

TEST(ConstraintManagerTrials, TheFirstTrueReplyTakesTheTrialAndAllAreTold) {
    std::vector<RecordingManager> members(3);
    members[1].reply = true;
    members[2].reply = true;
    ManagerList list(members);
    EXPECT_TRUE(BeginManagerTrial(list, Vertex{}));
    EXPECT_EQ(Calls(members), (std::vector<std::string>{"b", "b", ""}));
    CancelManagerTrial(list);
    EXPECT_EQ(Calls(members), (std::vector<std::string>{"bc", "bc", "c"}));
    Engine engine;
    AcceptManagerTrial(list, engine);
    ResetManagerTrials(list);
    EXPECT_EQ(Calls(members), (std::vector<std::string>{"bcar", "bcar", "car"}));
    EXPECT_EQ(members[2].engine, &engine);
}

TEST(ConstraintManagerTrials, MembersMarkedForRemovalAreNeitherAskedNorTold) {
    std::vector<RecordingManager> members(3);
    members[1].markedForRemoval = true;
    members[1].reply = true;
    ManagerList list(members);
    Engine engine;
    EXPECT_FALSE(BeginManagerTrial(list, Vertex{}));  // all live members reply false
    CancelManagerTrial(list);
    AcceptManagerTrial(list, engine);
    ResetManagerTrials(list);
    EXPECT_EQ(Calls(members), (std::vector<std::string>{"bcar", "", "bcar"}));
    // Every member removed: like an empty list.
    for (auto& m : members) m.markedForRemoval = true;
    EXPECT_FALSE(BeginManagerTrial(list, Vertex{}));
    ResetManagerTrials(list);
    EXPECT_EQ(Calls(members), (std::vector<std::string>{"bcar", "", "bcar"}));
}

}  // namespace test_constraint_manager_trials
}  // namespace qb
