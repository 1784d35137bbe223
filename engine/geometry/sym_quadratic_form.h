#pragma once

// SymQuadraticForm: a conic A x^2 + 2H xy + B y^2 + 2G x + 2F y + C = 0 written as the
// symmetric 3 x 3 matrix M of expressions with (x, y, 1) M (x, y, 1)^T = 0. The form in
// which symbolic conics are moved by symbolic transforms.
//
// The six coefficients are ordered A, B, H, G, F, C throughout the symbolic conic code:
// A = m11, B = m22, H = m12 = m21, G = m13 = m31, F = m23 = m32, C = m33.

#include <array>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"

namespace qb {

class SymTransform;
class SymVector;

class SymQuadraticForm : public SymGeometry {
  public:
    using Matrix = std::array<std::array<SymScalar, 3>, 3>;

    // The unit circle x^2 + y^2 - 1 = 0 (integer coefficients).
    explicit SymQuadraticForm(SymGeometricSolver* solver);
    SymQuadraticForm(SymGeometricSolver* solver, SymScalar A, SymScalar B, SymScalar H, SymScalar G,
                     SymScalar F, SymScalar C);
    // Copies and assignments keep the solver (which is only handed on, never owned).
    SymQuadraticForm(const SymQuadraticForm& other);
    SymQuadraticForm& operator=(const SymQuadraticForm& other);
    ~SymQuadraticForm() override = default;

    // Each off-diagonal pair becomes two handles to the same node.
    void SetCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G, SymScalar F,
                         SymScalar C);

    SymScalar CoefficientA() const { return m_[0][0]; }
    SymScalar CoefficientH() const { return m_[0][1]; }
    SymScalar CoefficientG() const { return m_[0][2]; }
    SymScalar CoefficientB() const { return m_[1][1]; }
    SymScalar CoefficientF() const { return m_[1][2]; }
    SymScalar CoefficientC() const { return m_[2][2]; }
    // 0-based entry.
    const SymScalar& Entry(int row, int col) const { return m_[row][col]; }

    // m := N^T m N with N the transform's inverse matrix: the form of the image of the
    // conic. Both triangles are computed (equal in value, distinct nodes afterwards); no
    // simplification beyond the operators' shortcuts.
    void Transform(const SymTransform& t);

    // The points where the line a x + b y + c = 0 meets this conic, found by the solver's
    // algebra component (SymGeometricSolver::IntersectConicLineAlgebraic): that routine's
    // count, with the points in first (count 1 or 2) and second (count 2) and its status.
    // The form is not changed. A form without a solver finds nothing: status 1, count 0.
    // (sym_solver_line_conic.cpp)
    int SolveWithLine(SymScalar a, SymScalar b, SymScalar c, SymVector* first, SymVector* second,
                      int* status) const;

  private:
    Matrix m_;
};

}  // namespace qb
