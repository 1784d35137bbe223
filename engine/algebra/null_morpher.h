#pragma once

// The morpher that changes nothing: its Morph hands back the expression it is given (a
// handle sharing the node). Functionals that take a morpher for their simplification
// step use it to substitute without simplifying.

#include "engine/algebra/morpher.h"

namespace qb {

class NullMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override { return in; }
};

}  // namespace qb
