#pragma once

// The roots of quadratic equations with expression coefficients and the points where
// a line meets a conic, for the symbolic geometric solvers. Choices that depend on
// the figure (which coordinate is eliminated, whether a coefficient counts as zero)
// are taken on the numeric values the expressions cache, while the results stay
// symbolic; long sub-expressions are named by intermediate variables of the variable
// provider so that results stay small and shared.
//
// The arrays of IntersectLinearWithQuadric are 1-based with the strides the callers
// fill: the linear system A (entry (r, c) at 5r + c) with right-hand side b (entry
// r at r), the symmetric quadric Q over the coordinates and the homogeneous one
// (entry (i, j) at 6i + j), and the solutions U and V (entry k at k).

#include <cstdint>
#include <span>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymbolicVariableProvider;

class IntersectionSolver {
  public:
    // Below this magnitude the cached value of a leading coefficient counts as zero.
    static constexpr double kSmallLeading = 1e-8;
    // Below this magnitude the pivot of the linear equation makes it singular.
    static constexpr double kSingularPivot = 1e-12;

    explicit IntersectionSolver(SymbolicVariableProvider& variableProvider) noexcept
        : variableProvider_(variableProvider) {}

    // The roots of a t^2 + b t + c = 0 into t1 and t2; returns how many were written
    // (1 or 2). An exactly zero a gives the linear root (0 when b is exactly zero too);
    // a numerically small a gives the linear root alone with exactRootsOnly, otherwise
    // two if-zero roots that follow the figure; with exactRootsOnly a numerically zero
    // discriminant gives the double root alone. A negative discriminant is not tested.
    int32_t SolveQuadratic(SymScalar a, SymScalar b, SymScalar c, SymScalar& t1, SymScalar& t2,
                           bool exactRootsOnly);

    // The points of the line A11 x + A12 y = b1 on the conic Q over (x, y, 1): returns
    // the number of solutions (0, 1 or 2), x and y of each in entries 1 and 2 of U and
    // V. status is 1 (and the result 0) when the line is singular, else 0. Swaps
    // columns 1 and 2 of A, the scratch entries and the coordinates of Q when x is the
    // free coordinate. Only n = 2 coordinates without extra free ones are supported;
    // arrays too short for the strides throw std::invalid_argument.
    int32_t IntersectLinearWithQuadric(int32_t n, std::span<SymScalar> a,
                                       std::span<const SymScalar> b, std::span<SymScalar> u,
                                       std::span<SymScalar> v, int32_t& status,
                                       std::span<SymScalar> q, int32_t extraFree,
                                       std::span<SymScalar> scratch);

  private:
    SymbolicVariableProvider& variableProvider_;
};

}  // namespace qb
