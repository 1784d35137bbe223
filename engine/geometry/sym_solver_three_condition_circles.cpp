// The three-condition circles that need no choice between candidates: the circumcircle,
// the circle at given distances from three lines, and the circle touching a line at a
// point and passing through a second point.

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

SymCircle SymGeometricSolver::CircleThroughThreePoints(const SymPoint& p1, const SymPoint& p2,
                                                       const SymPoint& p3) const {
    const SymLine bisector13 = PerpendicularBisector(p1, p3);
    const SymLine bisector23 = PerpendicularBisector(p2, p3);
    const SymPoint centre = IntersectLines(bisector13, bisector23);
    const SymScalar area = TwiceTriangleArea(p1, p2, p3);
    const SymScalar denominator = variables_->MakeIntermediatePhi(area * SymScalar(2), 0);
    const SymScalar e12 = Distance(p1, p2);
    const SymScalar e23 = Distance(p2, p3);
    const SymScalar e13 = Distance(p1, p3);
    // abc / (4 * area), the area being half of T.
    return SymCircle(centre.X(), centre.Y(), ((e12 * e23) * e13) / denominator);
}

SymCircle SymGeometricSolver::CircleAtDistancesFromThreeLines(
    const SymLine& l1, const SymScalar& d1, int s1, int k1, const SymLine& l2, const SymScalar& d2,
    int s2, int k2, const SymLine& l3, const SymScalar& d3, int s3, int k3, int& status) const {
    SymVector3D n1, n2, n3;
    SymScalar e1, e2, e3;
    LineTangencyPlane(l1, d1, s1 != 0, k1, n1, e1);
    LineTangencyPlane(l2, d2, s2 != 0, k2, n2, e2);
    LineTangencyPlane(l3, d3, s3 != 0, k3, n3, e3);
    int solveStatus = 0;
    const SymVector3D x = SolveLinear3(n1, e1, n2, e2, n3, e3, solveStatus);
    // Dependent planes have no single solution, and a negative radius asks for sides on
    // which no circle exists: neither is a circle, and the step must not store one.
    if (solveStatus != 0 || x.Z().Value() < HBReal(0)) {
        status = 1;
        return SymCircle();
    }
    return SymCircle(x);
}

SymCircle SymGeometricSolver::CircleTangentAtPointThroughPoint(const SymPoint& p1,
                                                               const SymPoint& p2,
                                                               const SymLine& line,
                                                               int& status) const {
    status = 0;
    const SymLine bisector = PerpendicularBisector(p1, p2);
    const SymLine perpendicular(line.Normal().Perpendicular(), p1);
    const SymPoint centre = IntersectLines(bisector, perpendicular);
    const SymScalar radius = variables_->MakeIntermediateD(Distance(p1, centre), 1);
    return SymCircle(centre.X(), centre.Y(), radius);
}

}  // namespace qb
