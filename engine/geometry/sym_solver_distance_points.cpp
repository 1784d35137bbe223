// Points fixed by distances: an intersection of two circles, and points with one free
// variable (a direction about a point, a position along a line).

#include <memory>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_solver_support.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

namespace {

// Below this, numeric centres coincide and numeric distances are equal.
constexpr double kCoincidence = 1e-8;

SymScalar Squared(const SymScalar& x) { return Pow(x, SymScalar(2)); }

// A coordinate that is a sum of more terms than this is named before another point is
// placed from it.
constexpr size_t kLongestUnnamedCoordinate = 4;

bool IsLongSum(const SymScalar& x) {
    const NaryRValue* sum = x.IsTag(NodeTag::Sum) ? AsNary(x.Node()) : nullptr;
    return sum != nullptr && sum->Operands().size() > kLongestUnnamedCoordinate;
}

// Where the numeric step draws the point of two circles that touch as far as their numbers
// tell (it takes a half chord whose square lies within its tolerance of 0 for a contact, and
// the foot of the common chord for the point), the exact point is that foot too. The exact
// chord is the root of differences that are nothing but rounding noise there (a figure read
// back: its numbers are the saved ones rounded to ten decimals, and a point made to coincide
// with a point of a circle lies on it only to that rounding); the root of a negative value
// would leave the figure unsolved where its numbers placed the point.
bool DrawnAtTheFoot(const SymScalar& chordRoot, const SymVector& foot, const s_vector& drawn) {
    return !chordRoot.Value().IsFinite() && (drawn - foot.ToNumeric()).MaxNorm() < HBReal(kCoincidence);
}

}  // namespace

SymPoint SymGeometricSolver::PointAtDistancesFromTwoPoints(
    const SymPoint& p1, const SymScalar& rho1, const SymPoint& p2, const SymScalar& rho2,
    const SymScalar& distance, int sign, int& status, const s_vector& q) {
    status = 0;
    const HBReal tolerance(kCoincidence);
    if (HBReal::Abs(distance.Value()) < tolerance &&
        HBReal::Abs(rho1.Value() - rho2.Value()) < tolerance) {
        // The two circles coincide: any point of them will do, so the direction is free.
        SymScalar scratch;
        return PointAtDistanceFreeDirection(p1, rho1, s_point(q), scratch);
    }
    const SymVector w = p2 - p1;
    SymPoint result(SymScalar(0), SymScalar(0));
    if (AreCanonicallyEqual(*rho1.NodePtr(), *rho2.NodePtr())) {
        // Equal distances: the point lies on the perpendicular bisector.
        const SymScalar half(RValueFactory::MakeRational(1, 2), HBReal(0.5));
        const SymVector middle = half * (p1 + p2);
        SymScalar h;
        // Squaring a root inside the radicand is cleaner than a product of two roots.
        if (distance.IsEvenRoot() || rho1.IsEvenRoot()) {
            h = Sqrt(SymScalar(4) * Squared(rho1) - Squared(distance));
        } else {
            h = Sqrt(SymScalar(2) * rho1 + distance) * Sqrt(SymScalar(2) * rho1 - distance);
        }
        if (DrawnAtTheFoot(h, middle, q)) {
            result = SymPoint(middle);
        } else {
            h = variables_->MakeIntermediateD(h, 0);
            h = h / (SymScalar(2) * distance);
            if (sign < 0) h = -h;
            result = SymPoint(middle + h * w.Perpendicular());
        }
    } else {
        const SymScalar d2 = Squared(distance);
        const SymScalar alpha =
            variables_->MakeIntermediateD((d2 + Squared(rho1)) - Squared(rho2), 0) /
            (d2 * SymScalar(2));
        const SymScalar s1 = Sqrt((rho1 + rho2) - distance);
        const SymScalar s2 = Sqrt((distance - rho1) + rho2);
        const SymScalar s3 = Sqrt((distance + rho1) - rho2);
        const SymScalar s4 = Sqrt((distance + rho1) + rho2);
        const SymScalar chordRoot = ((s4 * s3) * s2) * s1;
        const SymVector foot = p1 + alpha * w;
        if (DrawnAtTheFoot(chordRoot, foot, q)) {
            result = SymPoint(foot);
        } else {
            SymScalar beta = variables_->MakeIntermediateD(chordRoot, 0) / (d2 * SymScalar(2));
            if (sign < 0) beta = -beta;
            result = SymPoint(foot + beta * w.Perpendicular());
        }
    }
    // Circles that do not meet leave roots of negative values in the point. Circles
    // about one centre with different radii do not meet either, but exact zeros in w can
    // cancel the zero denominators and leave P1 itself, a finite point on neither circle.
    const bool concentric = HBReal::Abs(distance.Value()) < tolerance;
    if (concentric || !solver_support::HasFiniteValue(result)) status = 1;
    return result;
}

SymPoint SymGeometricSolver::PointAtDistanceFreeDirection(const SymPoint& p, const SymScalar& rho,
                                                          const s_point& q,
                                                          SymScalar& theta) const {
    const s_vector towards = s_vector(q) - p.ToNumeric();
    theta = variables_->NewThetaVariable(towards.Angle());
    const SymVector offset(std::make_unique<SymPolarVector>(rho, theta));
    SymPoint point(p + offset);
    // Each point of a chain, placed at a distance from the previous one, would otherwise
    // copy every term of the previous coordinates: a chain of n points would hold n^2
    // nodes, and every move would rebuild them. Coordinates grown long are named
    // (intermediate variables), so the next points refer to them and each link costs the
    // same whatever its place in the chain.
    if (IsLongSum(point.X()) || IsLongSum(point.Y())) variables_->MakeIntermediateUV(point, 0);
    return point;
}

SymPoint SymGeometricSolver::PointOnLineFree(const SymLine& line, const s_point& q) {
    if (variables_->AnchorSet()) return variables_->PlacePointOnLine(line, q, *this);
    const SymVector normal = line.Normal();
    const SymScalar nx = normal.X(), ny = normal.Y(), c = line.Constant();
    // The coordinate of Q along (ny, -nx): the point is then the foot of Q.
    const HBReal value = ny.Value() * q.x - nx.Value() * q.y;
    const SymScalar d = variables_->NewDVariable(value);
    const SymScalar lengthSquared = Pow(normal.Length(), SymScalar(2));
    SymScalar x = ((-nx) * c + ny * d) / lengthSquared;
    SymScalar y = ((-nx) * d - ny * c) / lengthSquared;
    return SymPoint(std::move(x), std::move(y));
}

SymPoint SymGeometricSolver::PointOnParallelFree(const SymLine& line, const SymScalar& s,
                                                 const s_point& q) {
    return PointOnLineFree(ParallelAtDistance(line, s), q);
}

}  // namespace qb
