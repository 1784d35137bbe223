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

    // x for 0, y for 1, z for 2, a new integer 0 for any other index.
    SymScalar Component(int index) const {
        switch (index) {
            case 0: return x_;
            case 1: return y_;
            case 2: return z_;
            default: return SymScalar(0);
        }
    }

    // Replaces z (sharing the node).
    void SetZ(const SymScalar& z) { z_ = z; }

private:
    SymScalar x_;
    SymScalar y_;
    SymScalar z_;
};

}  // namespace qb
