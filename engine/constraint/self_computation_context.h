#pragma once

// SelfComputationContext: what the engine's self-computation keeps around a constraint
// engine: the engine it works for, a record of the motion symbols (gravity and time),
// made with the context, and two object lists. The context owns the record and the
// lists; the engine is only referred to.

#include <memory>

#include "engine/geometry/gravity_time_variables.h"
#include "engine/graph/gob_list.h"

namespace qb {

class constraint_engine;

class SelfComputationContext {
  public:
    // Makes a fresh record of the motion symbols; both lists start empty.
    explicit SelfComputationContext(constraint_engine* engine);
    SelfComputationContext(const SelfComputationContext&) = delete;
    SelfComputationContext& operator=(const SelfComputationContext&) = delete;
    // Deletes the record, then releases both lists.
    ~SelfComputationContext();

    constraint_engine* engine() const noexcept { return engine_; }
    const GravityTimeVariables& motion_symbols() const noexcept { return *motionSymbols_; }
    gob_list& first_list() noexcept { return firstList_; }
    gob_list& second_list() noexcept { return secondList_; }

  private:
    constraint_engine* engine_;
    // Declared before the record, so that they are destroyed after it.
    gob_list firstList_;
    gob_list secondList_;
    std::unique_ptr<GravityTimeVariables> motionSymbols_;
};

}  // namespace qb
