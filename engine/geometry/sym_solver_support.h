#pragma once

// Small helpers shared by the solver routines' source files.

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector.h"

namespace qb::solver_support {

// Whether the cached values are finite: a result built over a negative radicand or a
// zero denominator is not, and must not be reported as solved.
inline bool HasFiniteValue(const SymVector& v) {
    return v.X().Value().IsFinite() && v.Y().Value().IsFinite();
}
inline bool HasFiniteValue(const SymVector3D& v) {
    return v.X().Value().IsFinite() && v.Y().Value().IsFinite() && v.Z().Value().IsFinite();
}
inline bool HasFiniteValue(const SymLine& line) {
    return HasFiniteValue(line.Normal()) && line.Constant().Value().IsFinite();
}

}  // namespace qb::solver_support
