#pragma once

// SymGeometricSolver: the routines that compute the symbolic value of one constructed
// object (a point, a line, a circle ...) from the symbolic values of the objects that
// determine it. The engine makes one solver, after its variable provider, and hands a
// pointer to it to every symbolic graph object and construction step.
//
// Conventions shared by every routine:
// - A line is a normal n = (a, b) and a scalar c: the points X with n.X + c = 0. The
//   normal is not normalised; the signed distance of P is (n.P + c) / |n|, positive on
//   the side n points to. The line through P with normal n has c = (-n).P.
// - The routines build expressions only: one SymScalar operation per arithmetic step,
//   in the stated order, with no simplification beyond the operators' shortcuts (an
//   exact 0 or 1 operand). Integer constants are exact integers.
// - Selected sub-expressions (determinants, denominators, discriminants: φ; distances
//   and offsets: d) are named by intermediate variables through the provider, in the
//   order each routine states; an expression exactly 0 or 1 stays unwrapped.
// - Inputs are not tested for degeneracy: parallel lines or a zero normal leave a zero
//   denominator inside the result, whose cached value is then infinite or
//   indeterminate. No routine throws on such input.
//
// The solver has no state of its own; a call changes only the provider's counters.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"

namespace qb {

class SymbolicVariableProvider;

class SymGeometricSolver {
  public:
    // The provider must outlive the solver.
    explicit SymGeometricSolver(SymbolicVariableProvider& variables) noexcept
        : variables_(&variables) {}

    SymbolicVariableProvider& Variables() const noexcept { return *variables_; }

    // --- Line and point primitives ------------------------------------------------------
    // The line through A with normal perp(B - A): from (0,0) to (1,0) it is the x-axis
    // with normal (0, 1).
    SymLine LineThroughPoints(const SymPoint& a, const SymPoint& b) const;
    // The line through (A + B)/2 with normal B - A.
    SymLine PerpendicularBisector(const SymPoint& a, const SymPoint& b) const;
    // The orthogonal projection of P on L:
    //   x = (((b*b)*Px - (a*b)*Py) - a*c) / (n.n),  y = (((a*a)*Py - (a*b)*Px) - b*c) / (n.n).
    SymPoint FootOfPerpendicular(const SymPoint& p, const SymLine& line) const;
    // P - n*(d/|n|): P moved by -d along the unit normal; the foot of P when d is the
    // signed distance of P from L.
    SymPoint OffsetAlongNormal(const SymPoint& p, const SymLine& line, const SymScalar& d) const;
    // The common point over the determinant D = Cross(n1, n2), named φ:
    //   y = (a2*c1 - a1*c2) / D,  x = ((-b2)*c1 + b1*c2) / D.
    SymPoint IntersectLines(const SymLine& line1, const SymLine& line2) const;
    // The line through P whose normal is L's turned counter-clockwise by t (radians):
    // t = 0 gives the parallel through P.
    SymLine LineAtAngle(const SymLine& line, const SymScalar& t, const SymPoint& p) const;
    // The line with L's normal and scalar c - s*|n|: at signed distance s from L.
    SymLine ParallelAtDistance(const SymLine& line, const SymScalar& s) const;
    // IntersectLines of the parallels at s1 from L1 and at s2 from L2.
    SymPoint PointAtDistancesFromLines(const SymLine& line1, const SymScalar& s1,
                                       const SymLine& line2, const SymScalar& s2) const;

  private:
    SymbolicVariableProvider* variables_;  // not owned
};

}  // namespace qb
