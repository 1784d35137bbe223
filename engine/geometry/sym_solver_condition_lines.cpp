// Lines fixed by one condition (with a new free variable for the freedom it leaves) or
// by two, and the line at given distances from two points.

#include <memory>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

SymLine SymGeometricSolver::LineAtAngleFree(const SymLine& line, const SymScalar& t,
                                            const HBReal& h) const {
    SymVector normal = line.Normal();
    normal.Rotate(t);
    // h is the constant of the numeric line with a unit normal along the new one; scaled
    // by the symbolic normal's length the two lines coincide.
    const HBReal value = h * normal.ToNumeric().Length();
    return SymLine(normal, variables_->NewDVariable(value));
}

SymLine SymGeometricSolver::LineAtAngleAndDistanceFromPoint(const SymLine& line, const SymScalar& t,
                                                            const SymPoint& p,
                                                            const SymScalar& s) const {
    return ParallelAtDistance(LineAtAngle(line, t, p), -s);
}

SymLine SymGeometricSolver::LineWithDirectionFree(const SymVector& v, const HBReal& h) const {
    const SymVector normal = v.Perpendicular();
    const HBReal value = h * normal.ToNumeric().Length();
    return SymLine(normal, variables_->NewDVariable(value));
}

SymLine SymGeometricSolver::LineWithDirectionAndDistance(const SymVector& v, const SymPoint& p,
                                                         const SymScalar& s) const {
    const SymLine through(v.UnitNormal(), p);
    return ParallelAtDistance(through, -s);
}

SymLine SymGeometricSolver::LineThroughPointFree(const SymPoint& p, const SymScalar& /*s*/,
                                                 const s_line& line) const {
    const SymScalar theta = variables_->NewThetaVariable(line.n.Angle());
    const SymVector normal(std::make_unique<SymPolarVector>(SymScalar(1), theta));
    return SymLine(normal, p);
}

SymLine SymGeometricSolver::LineAtDistanceFromPointFree(const SymPoint& p, const SymScalar& s,
                                                        const s_line& line) const {
    return ParallelAtDistance(LineThroughPointFree(p, s, line), -s);
}

SymLine SymGeometricSolver::LineAtDistancesFromTwoPoints(const SymPoint& p1, const SymScalar& d1,
                                                         const SymPoint& p2, const SymScalar& d2,
                                                         int k, int& status,
                                                         const SymScalar* knownDistance) const {
    const SymVector v = k == 1 ? p2 - p1 : p1 - p2;
    const SymScalar delta = k == 1 ? d1 - d2 : d2 - d1;
    const bool useKnown = knownDistance && !knownDistance->IsEmpty();
    const SymScalar lambda = variables_->MakeIntermediateD(
        useKnown ? (*knownDistance) * (*knownDistance) : Dot(v, v), 0);
    // The unit normal n = p v + q perp(v) rotated into place: n.v = -delta, |n| = 1.
    const SymScalar p = delta / lambda;
    const SymScalar q = Sqrt(lambda - delta * delta) / lambda;
    const SymScalar nx = variables_->MakeIntermediatePhi((-v.Y()) * q - v.X() * p, 0);
    const SymScalar ny = variables_->MakeIntermediatePhi((-v.Y()) * p + v.X() * q, 0);
    SymScalar constant =
        d2.IsZero() ? -(nx * p2.X() + ny * p2.Y()) : -(nx * p1.X() + ny * p1.Y()) + d1;
    constant = variables_->MakeIntermediatePhi(constant, 0);
    SymLine result(SymVector(std::make_unique<SymUnitVector>(nx, ny)), constant);
    // One circle inside the other (a negative radicand) or equal points (lambda = 0).
    status = solver_support::HasFiniteValue(result) ? 0 : 1;
    return result;
}

}  // namespace qb
