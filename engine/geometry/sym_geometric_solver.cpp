/*
 * Builds lines and points from other lines and points by closed formulas that divide by the
 * normal's length or its square where scale matters, so normals may have any length. Parallels and
 * intersections are the shared steps: a point at given distances from two lines is the crossing of
 * two shifted lines. Only the intersection uses the variable provider, to name its determinant.
 */
#include "engine/geometry/sym_geometric_solver.h"

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

SymLine SymGeometricSolver::LineThroughPoints(const SymPoint& a, const SymPoint& b) const {
    const SymVector direction = b - a;
    return SymLine(direction.Perpendicular(), a);
}

// From (0,0) to (4,0) the normal is (4,0) and the constant -8, which is the line x = 2.
SymLine SymGeometricSolver::PerpendicularBisector(const SymPoint& a, const SymPoint& b) const {
    const SymVector middle = (a + b) / SymScalar(2);
    return SymLine(b - a, middle);
}

SymPoint SymGeometricSolver::FootOfPerpendicular(const SymPoint& p, const SymLine& line) const {
    const SymScalar a = line.NormalX();
    const SymScalar b = line.NormalY();
    const SymScalar c = line.Constant();
    const SymScalar px = p.X();
    const SymScalar py = p.Y();
    const SymScalar q = line.Normal().LengthSquared();
    // For 2y - 4 = 0 and P = (3, 5), q is 4, x = 12/4 = 3 and y = 8/4 = 2.
    SymScalar x = (((b * b) * px - (a * b) * py) - a * c) / q;
    SymScalar y = (((a * a) * py - (a * b) * px) - b * c) / q;
    return SymPoint(std::move(x), std::move(y));
}

SymPoint SymGeometricSolver::OffsetAlongNormal(const SymPoint& p, const SymLine& line,
                                               const SymScalar& d) const {
    const SymVector normal = line.Normal();
    const SymScalar k = d / normal.Length();
    return SymPoint(p - normal * k);
}

SymPoint SymGeometricSolver::IntersectLines(const SymLine& line1, const SymLine& line2) const {
    // Both coordinates divide by this one named determinant, which is zero for parallel lines.
    const SymScalar determinant =
        variables_->MakeIntermediatePhi(Cross(line1.Normal(), line2.Normal()), 0);
    const SymScalar a1 = line1.NormalX(), b1 = line1.NormalY(), c1 = line1.Constant();
    const SymScalar a2 = line2.NormalX(), b2 = line2.NormalY(), c2 = line2.Constant();
    SymScalar y = (a2 * c1 - a1 * c2) / determinant;
    SymScalar x = ((-b2) * c1 + b1 * c2) / determinant;
    return SymPoint(std::move(x), std::move(y));
}

SymLine SymGeometricSolver::LineAtAngle(const SymLine& line, const SymScalar& t,
                                        const SymPoint& p) const {
    SymVector normal = line.Normal();
    normal.Rotate(t);
    return SymLine(normal, p);
}

SymLine SymGeometricSolver::ParallelAtDistance(const SymLine& line, const SymScalar& s) const {
    const SymVector normal = line.Normal();
    // For 3x + 4y + 5 = 0 and s = 2 the constant becomes 5 - 2*5 = -5, so the origin's signed
    // distance drops from 1 to -1.
    return SymLine(normal, line.Constant() - s * normal.Length());
}

SymPoint SymGeometricSolver::PointAtDistancesFromLines(const SymLine& line1, const SymScalar& s1,
                                                       const SymLine& line2,
                                                       const SymScalar& s2) const {
    // Shifting keeps both normals, so the determinant is that of the original lines whatever s1
    // and s2 are.
    const SymLine parallel1 = ParallelAtDistance(line1, s1);
    const SymLine parallel2 = ParallelAtDistance(line2, s2);
    return IntersectLines(parallel1, parallel2);
}

}  // namespace qb
