#pragma once

// The full substitution and simplification of the engine, as the generated test
// programs apply it to a measured value.

#include "CorvaneEngine.h"
#include "engine/algebra/staged_simplification.h"

class FullSubstituteAndSimplifyMorpher {
  public:
    SymScalar Apply(const SymScalar& value) const { return morpher_.Morph(value); }

  private:
    qb::FullSubstituteAndSimplifyMorpher morpher_;
};
