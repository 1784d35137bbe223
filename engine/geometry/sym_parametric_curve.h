#pragma once

// SymParametricCurve: a plane curve given by two coordinate expressions in a
// parameter, (x(t), y(t)). The implicitization of the symbolic geometry and the
// parametric-curve objects of the figure create it; the auxiliary variables its
// operations need come from its own name generator ("___0", "___1", ...), which
// registers them in no name space.

#include "engine/constraint/names/name_generator.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"

namespace qb {

class SymParametricCurve final : public SymGeometry {
  public:
    SymParametricCurve(const SymScalar& x, const SymScalar& y, const SymScalar& parameter)
        : x_(x), y_(y), parameter_(parameter) {}

    const SymScalar& X() const { return x_; }
    const SymScalar& Y() const { return y_; }
    const SymScalar& Parameter() const { return parameter_; }
    // The generator of auxiliary variable names.
    SimpleNameGenerator& AuxiliaryNames() { return auxiliaryNames_; }

  private:
    SymScalar x_;
    SymScalar y_;
    SymScalar parameter_;
    SimpleNameGenerator auxiliaryNames_{L"___", nullptr};
};

}  // namespace qb
