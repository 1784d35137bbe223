// Linear solvers in centre-radius space: the common point of three planes and the
// common line of two. A plane is a pair (N, d): the points X with N.X = d.

#include <array>
#include <cstdint>
#include <utility>

#include "engine/algebra/sym_matrix.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector3d_arithmetic.h"

namespace qb {

SymVector3D SymGeometricSolver::SolveLinear3(const SymVector3D& n1, const SymScalar& d1,
                                             const SymVector3D& n2, const SymScalar& d2,
                                             const SymVector3D& n3, const SymScalar& d3,
                                             int& status) const {
    // Cramer's rule: row k of A holds the k-th normal, b the right-hand sides.
    const std::array<const SymVector3D*, 3> normals{&n1, &n2, &n3};
    const std::array<const SymScalar*, 3> rhs{&d1, &d2, &d3};
    DenseMatrix a(3, 3);
    DenseMatrix b(3, 1);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            a.Cell(row, column) = normals[row]->Component(column);
        }
        b.Cell(row, 0) = *rhs[row];
    }
    const SymScalar det = variables_->MakeIntermediatePhi(a.Determinant(), 0);
    std::array<SymScalar, 3> x;
    for (int32_t column = 0; column < 3; ++column) {
        x[column] = ColumnReplacedMatrix(a, column, b, 0).Determinant() / det;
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
