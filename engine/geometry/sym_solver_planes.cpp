// Linear solvers in centre-radius space: the common point of three planes and the
// common line of two. A plane is a pair (N, d): the points X with N.X = d.

#include <array>
#include <utility>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector3d_arithmetic.h"

namespace qb {

namespace {

using Matrix3 = std::array<std::array<SymScalar, 3>, 3>;

// Expansion along the first row.
SymScalar Determinant3(const Matrix3& m) {
    const SymScalar minor0 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const SymScalar minor1 = m[1][0] * m[2][2] - m[1][2] * m[2][0];
    const SymScalar minor2 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    return (m[0][0] * minor0 - m[0][1] * minor1) + m[0][2] * minor2;
}

}  // namespace

SymVector3D SymGeometricSolver::SolveLinear3(const SymVector3D& n1, const SymScalar& d1,
                                             const SymVector3D& n2, const SymScalar& d2,
                                             const SymVector3D& n3, const SymScalar& d3,
                                             int& status) const {
    const std::array<const SymVector3D*, 3> rows{&n1, &n2, &n3};
    const std::array<SymScalar, 3> rhs{d1, d2, d3};
    Matrix3 a;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) a[row][column] = rows[row]->Component(column);
    const SymScalar det = variables_->MakeIntermediatePhi(Determinant3(a), 0);
    std::array<SymScalar, 3> x;
    for (int column = 0; column < 3; ++column) {
        Matrix3 replaced = a;
        for (int row = 0; row < 3; ++row) replaced[row][column] = rhs[row];
        x[column] = Determinant3(replaced) / det;
    }
    SymVector3D result(x[0], x[1], x[2]);
    // Planes without a single common point: a zero determinant under every quotient.
    if (!solver_support::HasFiniteValue(result)) status = 1;
    return result;
}

void SymGeometricSolver::IntersectPlanes(const SymVector3D& n1, const SymScalar& d1,
                                         const SymVector3D& n2, const SymScalar& d2, SymVector3D& p,
                                         SymVector3D& u, int& status) const {
    SymbolicVariableProvider& provider = *variables_;
    const auto phi = [&provider](const SymScalar& e) { return provider.MakeIntermediatePhi(e, 0); };
    // Named component by component, x first (argument evaluation order is unspecified).
    const auto phiEach = [&phi](const SymVector3D& v) {
        SymScalar x = phi(v.X());
        SymScalar y = phi(v.Y());
        SymScalar z = phi(v.Z());
        return SymVector3D(std::move(x), std::move(y), std::move(z));
    };
    u = phiEach(Cross3D(n1, n2));
    const SymScalar a11 = phi(Dot3D(n1, n1));
    const SymScalar a22 = phi(Dot3D(n2, n2));
    const SymScalar a12 = phi(Dot3D(n1, n2));
    const SymScalar gram = phi(a11 * a22 - Pow(a12, SymScalar(2)));
    const SymScalar c1 = phi((a22 * d1 - a12 * d2) / gram);
    const SymScalar c2 = phi((a11 * d2 - a12 * d1) / gram);
    p = phiEach(c1 * n1 + c2 * n2);
    // Parallel planes: the Gram determinant is 0 under both coefficients.
    if (!solver_support::HasFiniteValue(p)) status = 1;
}

}  // namespace qb
