#include "engine/constraint/self_computation_context.h"

namespace qb {

SelfComputationContext::SelfComputationContext(constraint_engine* engine)
    : engine_(engine), motionSymbols_(std::make_unique<GravityTimeVariables>()) {}

SelfComputationContext::~SelfComputationContext() {
    // The record goes first; the lists then release their handles as members.
    motionSymbols_.reset();
}

}  // namespace qb
