#pragma once

// The choice between the two candidate circles (x, y, ρ) of the three-condition circle
// solvers, shared by the routines that meet a line of centre-radius space with a cone
// or a cylinder.

#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/numeric/hbreal.h"

namespace qb::solver_support {

// count candidates in q1, q2. One candidate is taken unless its radius is negative; of
// two, those with a positive radius qualify, and when both do, sideOfFirst(q1) times
// the branch chooses: negative takes q2, anything else q1. A candidate whose value is
// not finite (a negative discriminant, parallel planes) is no circle. Without a circle
// the result is the unit circle and status 1; otherwise status 0.
template <typename SideTest>
SymCircle ChooseCandidate(int count, const SymVector3D& q1, const SymVector3D& q2,
                          SideTest sideOfFirst, int branch, int& status) {
    status = 0;
    const HBReal zero(0);
    const SymVector3D* chosen = nullptr;
    if (count == 1) {
        if (!(q1.Z().Value() < zero)) chosen = &q1;
    } else if (count >= 2) {
        const bool firstPositive = q1.Z().Value() > zero;
        const bool secondPositive = q2.Z().Value() > zero;
        if (firstPositive && secondPositive)
            chosen = sideOfFirst(q1) * branch < 0 ? &q2 : &q1;
        else if (firstPositive)
            chosen = &q1;
        else if (secondPositive)
            chosen = &q2;
    }
    if (chosen == nullptr || !HasFiniteValue(*chosen)) {
        status = 1;
        return SymCircle();
    }
    return SymCircle(*chosen);
}

}  // namespace qb::solver_support
