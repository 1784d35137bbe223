/*
 * Checks what joins the manager list and runs its trial operations over the live members. Both
 * append and prepend test the object's type first, and the walk's unchecked downcasts rest on
 * that. Each trial operation wraps the list in a short-lived adapter and hands it to a shared
 * function template, which does the walking.
 */
#include "engine/constraint/constraint_manager.h"

#include <stdexcept>

#include "engine/graph/constraint_manager_trials.h"

namespace qb {

namespace {

// The list's live members as managers, for the shared walks (append lets nothing else
// in).
class ManagerWalk {
  public:
    explicit ManagerWalk(ConstraintManagerList& list) : list_(list) {}
    constraint_manager* first_live() {
        // A null from the list stays null through the cast, so the end of the walk is still
        // visible.
        return static_cast<constraint_manager*>(list_.first_live());
    }
    constraint_manager* next_live() { return static_cast<constraint_manager*>(list_.next_live()); }

  private:
    ConstraintManagerList& list_;
};

void RequireManager(const gobject* object) {
    // Null has to be let through explicitly, since dynamic_cast returns null for it too and it
    // would look like a foreign type.
    if (object != nullptr && dynamic_cast<const constraint_manager*>(object) == nullptr) {
        throw std::invalid_argument("only constraint managers join the manager list");
    }
}

}  // namespace

void ConstraintManagerList::append(gobject* object) {
    // The check runs before the base call, so a refused object leaves the list as it was.
    RequireManager(object);
    gob_list::append(object);
}

void ConstraintManagerList::prepend(gobject* object) {
    RequireManager(object);
    gob_list::prepend(object);
}

bool ConstraintManagerList::begin_trial(const gobject& vertex) {
    ManagerWalk walk(*this);
    return BeginManagerTrial(walk, vertex);
}

void ConstraintManagerList::cancel_trial() {
    ManagerWalk walk(*this);
    CancelManagerTrial(walk);
}

void ConstraintManagerList::accept_trial(constraint_engine& engine) {
    ManagerWalk walk(*this);
    AcceptManagerTrial(walk, engine);
}

void ConstraintManagerList::reset_trials() {
    ManagerWalk walk(*this);
    ResetManagerTrials(walk);
}

}  // namespace qb
