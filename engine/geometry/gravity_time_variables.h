#pragma once

// GravityTimeVariables: the symbols of motion that the constraint engine's
// self-computation keeps with it: the gravity vector (g, 0) on a variable "g" valued
// 9.8, the time variable "t" and its companion "DUMMY_t", both valued 0, and a flag.
// The record is made and destroyed with the self-computation component; nothing reads
// its fields yet.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

class GravityTimeVariables {
  public:
    // Each call makes three new variable nodes.
    GravityTimeVariables();
    GravityTimeVariables(const GravityTimeVariables&) = delete;
    GravityTimeVariables& operator=(const GravityTimeVariables&) = delete;

    // Cartesian (g, 0): the variable stands in the x component.
    SymVector gravity;
    SymScalar time;
    SymScalar dummy_time;
    bool flag = false;
};

}  // namespace qb
