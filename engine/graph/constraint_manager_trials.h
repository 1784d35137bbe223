#pragma once

// The four walks of the engine's list of constraint managers, which the planner uses
// when it tries edge replacement for a vertex that is not constructed yet: the managers
// are offered the vertex first (begin), then told how the attempt ended (cancel or
// accept), and all are reset when the planner resets for a new run.
//
// The walks are written over any list that visits its live members (those not marked
// for removal) through first_live() and next_live() (null at the end), with the one
// built-in cursor the object lists have: so no manager may start a walk of the same
// list from inside one. A manager offers
//   bool begin_trial(const Vertex&)   true when it takes part in this trial
//   void cancel_trial()
//   void accept_trial(Engine&)
//   void reset_trial()
// None of the walks reports a failure.

namespace qb {

// The first live member that replies true takes the trial; the members after it are
// not asked. False for an empty list.
template <class List, class Vertex>
bool BeginManagerTrial(List& list, const Vertex& vertex) {
    bool taken = false;
    for (auto* manager = list.first_live(); manager != nullptr; manager = list.next_live()) {
        if (!taken && manager->begin_trial(vertex)) taken = true;
    }
    return taken;
}

// Every live member, whether or not it took part.
template <class List>
void CancelManagerTrial(List& list) {
    for (auto* manager = list.first_live(); manager != nullptr; manager = list.next_live()) {
        manager->cancel_trial();
    }
}

template <class List, class Engine>
void AcceptManagerTrial(List& list, Engine& engine) {
    for (auto* manager = list.first_live(); manager != nullptr; manager = list.next_live()) {
        manager->accept_trial(engine);
    }
}

template <class List>
void ResetManagerTrials(List& list) {
    for (auto* manager = list.first_live(); manager != nullptr; manager = list.next_live()) {
        manager->reset_trial();
    }
}

}  // namespace qb
