#pragma once

// A symbolic three-dimensional vector: three scalar expressions. The geometric
// solvers use it for planes and for circles taken as points (x, y, r) of space.
// Copies share the components' expression nodes.

#include <utility>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymVector3D {
public:
    // The vector (0, 0, 0).
    SymVector3D() = default;
    SymVector3D(SymScalar x, SymScalar y, SymScalar z)
        : x_(std::move(x)), y_(std::move(y)), z_(std::move(z)) {}

    const SymScalar& X() const { return x_; }
    const SymScalar& Y() const { return y_; }
    const SymScalar& Z() const { return z_; }

    // Replaces z (sharing the node).
    void SetZ(const SymScalar& z) { z_ = z; }

private:
    SymScalar x_;
    SymScalar y_;
    SymScalar z_;
};

}  // namespace qb
