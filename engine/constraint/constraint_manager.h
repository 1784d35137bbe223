#pragma once

// Constraint managers: graph objects that take part in the planner's edge replacement.
// When planning is stuck, the planner offers each unconstructed vertex to the managers
// (begin_trial); the first that takes it may rewrite the graph so that the vertex gets a
// step, and all managers are then told whether the attempt was kept (accept_trial) or
// dropped (cancel_trial). Every planning reset resets them (reset_trial).
//
// The engine keeps its managers in one ConstraintManagerList, beside the object set.
// Its four walks pass over members marked for removal and use the list's one built-in
// cursor, so no manager may start a walk of the same list from inside one.

#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"

namespace qb {

class constraint_engine;

// Neither a vertex nor an edge: the planner never plans it.
class constraint_manager : public gobject {
  public:
    // True when this manager takes part in the trial of the vertex.
    virtual bool begin_trial(const gobject& vertex) = 0;
    // The attempt of the current trial was dropped (told to every live manager).
    virtual void cancel_trial() = 0;
    // The attempt of the current trial was kept (told to every live manager).
    virtual void accept_trial(constraint_engine& engine) = 0;
    // A new planning run starts.
    virtual void reset_trial() = 0;
};

class ConstraintManagerList : public gob_list {
  public:
    // Only constraint managers join (std::invalid_argument otherwise); null is ignored.
    void append(gobject* object) override;
    void prepend(gobject* object) override;

    // The first live manager that replies true takes the trial; those after it are not
    // asked. False for a list without live members.
    bool begin_trial(const gobject& vertex);
    void cancel_trial();
    void accept_trial(constraint_engine& engine);
    void reset_trials();
};

}  // namespace qb
