// Conics from foci and from points. Conics given by foci are built from their centre,
// the vertex on the side of the second focus and the signed square of the second
// semi-axis, and the conic derives everything else. Conics given by points are members
// of the pencil spanned by the two line pairs of a quadrilateral's opposite sides: a
// fifth point fixes the member, or, with four points only, a new free variable valued
// at the member closest to the figure's numeric conic.

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/conic_coefficients.h"

namespace qb {

namespace {

// The solver the conics keep. The solver has no state of its own (a call changes only
// the provider's counters), so a const routine may hand itself on.
SymGeometricSolver* Keeper(const SymGeometricSolver& solver) {
    return const_cast<SymGeometricSolver*>(&solver);
}

// The six coefficients of a conic in the order A, B, H, G, F, C.
struct Coefficients {
    SymScalar k[6];

    quadratic_form Numeric() const {
        return quadratic_form(k[0].Value(), k[1].Value(), k[2].Value(), k[3].Value(), k[4].Value(),
                              k[5].Value());
    }
};

Coefficients PairOf(const SymGeometricSolver& solver, const SymLine& l1, const SymLine& l2) {
    Coefficients c;
    solver.LinePairCoefficients(l1, l2, c.k[0], c.k[1], c.k[2], c.k[3], c.k[4], c.k[5]);
    return c;
}

SymEllipse FromCoefficients(const SymGeometricSolver& solver, const Coefficients& c) {
    return SymEllipse(Keeper(solver), c.k[0], c.k[1], c.k[2], c.k[3], c.k[4], c.k[5]);
}

// The sides P1P2, P2P3, P3P4, P4P1 of the quadrilateral: opposite sides form the line
// pairs whose pencil holds every conic through the four corners.
struct Sides {
    SymLine l1, l2, l3, l4;
};
Sides QuadrilateralSides(const SymGeometricSolver& solver, const SymPoint& p1, const SymPoint& p2,
                         const SymPoint& p3, const SymPoint& p4) {
    return {solver.LineThroughPoints(p1, p2), solver.LineThroughPoints(p2, p3),
            solver.LineThroughPoints(p3, p4), solver.LineThroughPoints(p4, p1)};
}

// The mirror image 2M - P of P in the centre M.
SymPoint Reflected(const SymPoint& m, const SymPoint& p) { return SymPoint(m * SymScalar(2) - p); }

}  // namespace

SymEllipse SymGeometricSolver::ConicFromFoci(const SymPoint& f1, const SymPoint& f2,
                                             const SymScalar& f, const SymScalar& a,
                                             int kind) const {
    const SymPoint centre((f1 + f2) / SymScalar(2));
    const SymVector e = f2 - f1;
    const SymScalar q = a * a - (f / SymScalar(2)) * (f / SymScalar(2));
    const SymScalar named = variables_->MakeIntermediateD(a, 0);
    const SymScalar square = variables_->MakeIntermediateD(q, 0);
    const SymPoint vertex(centre + (named / f) * e);
    return SymEllipse(Keeper(*this), centre, vertex, square, kind);
}

SymEllipse SymGeometricSolver::ConicFromFociAndDistances(const SymPoint& f1, const SymPoint& f2,
                                                         const SymScalar& f, const SymScalar& d1,
                                                         const SymScalar& d2, int kind) const {
    const SymScalar a =
        kind == kSymConicEllipse ? (d1 + d2) / SymScalar(2) : Abs(d1 - d2) / SymScalar(2);
    return ConicFromFoci(f1, f2, f, a, kind);
}

SymEllipse SymGeometricSolver::ParabolaFromPoints(const SymPoint& focus,
                                                  const SymPoint& vertex) const {
    return SymEllipse(Keeper(*this), focus, vertex);
}

void SymGeometricSolver::LinePairCoefficients(const SymLine& l1, const SymLine& l2, SymScalar& A,
                                              SymScalar& B, SymScalar& H, SymScalar& G,
                                              SymScalar& F, SymScalar& C) const {
    const SymScalar a1 = l1.NormalX(), b1 = l1.NormalY(), c1 = l1.Constant();
    const SymScalar a2 = l2.NormalX(), b2 = l2.NormalY(), c2 = l2.Constant();
    A = a1 * a2;
    B = b1 * b2;
    H = (a1 * b2 + b1 * a2) / SymScalar(2);
    G = (a1 * c2 + c1 * a2) / SymScalar(2);
    F = (b1 * c2 + c1 * b2) / SymScalar(2);
    C = c1 * c2;
}

SymEllipse SymGeometricSolver::ConicFromFourLinesAndPoint(const SymLine& l1, const SymLine& l2,
                                                          const SymLine& l3, const SymLine& l4,
                                                          const SymPoint& p) const {
    const auto valueAt = [&](const SymLine& line) {
        return variables_->MakeIntermediatePhi(Dot(line.Normal(), p) + line.Constant(), 0);
    };
    const SymScalar e1 = valueAt(l1), e2 = valueAt(l2), e3 = valueAt(l3), e4 = valueAt(l4);
    const SymScalar lambda = variables_->MakeIntermediatePhi((e1 * e3) / (e2 * e4), 0);
    Coefficients c = PairOf(*this, l1, l3);
    const Coefficients partner = PairOf(*this, l2, l4);
    for (int i = 0; i < 6; ++i) c.k[i] = c.k[i] - lambda * partner.k[i];
    for (SymScalar& k : c.k) k = variables_->MakeIntermediatePhi(k, 0);
    return FromCoefficients(*this, c);
}

SymEllipse SymGeometricSolver::ConicThroughFivePoints(const SymPoint& p1, const SymPoint& p2,
                                                      const SymPoint& p3, const SymPoint& p4,
                                                      const SymPoint& p5) const {
    const Sides s = QuadrilateralSides(*this, p1, p2, p3, p4);
    return ConicFromFourLinesAndPoint(s.l1, s.l2, s.l3, s.l4, p5);
}

SymEllipse SymGeometricSolver::ConicFromFourLinesFitted(const SymLine& l1, const SymLine& l2,
                                                        const SymLine& l3, const SymLine& l4,
                                                        const s_ellipse& target) const {
    Coefficients c = PairOf(*this, l1, l3);
    const Coefficients partner = PairOf(*this, l2, l4);
    const HBReal lambda =
        ConicPencilCoefficient(c.Numeric(), partner.Numeric(), target.QuadraticForm());
    const SymScalar phi = variables_->NewPhiVariable(lambda);
    for (int i = 0; i < 6; ++i) c.k[i] = c.k[i] + phi * partner.k[i];
    return FromCoefficients(*this, c);
}

SymEllipse SymGeometricSolver::ConicThroughFourPoints(const SymPoint& p1, const SymPoint& p2,
                                                      const SymPoint& p3, const SymPoint& p4,
                                                      const s_ellipse& target) const {
    const Sides s = QuadrilateralSides(*this, p1, p2, p3, p4);
    return ConicFromFourLinesFitted(s.l1, s.l2, s.l3, s.l4, target);
}

SymEllipse SymGeometricSolver::CentralConicThroughThreePoints(const SymPoint& m, const SymPoint& p2,
                                                              const SymPoint& p3,
                                                              const SymPoint& p4) const {
    const SymPoint r2 = Reflected(m, p2);
    const SymPoint r3 = Reflected(m, p3);
    return ConicThroughFivePoints(p2, p3, p4, r2, r3);
}

SymEllipse SymGeometricSolver::CentralConicThroughTwoPoints(const SymPoint& m, const SymPoint& p2,
                                                            const SymPoint& p3,
                                                            const s_ellipse& target) const {
    const SymPoint r2 = Reflected(m, p2);
    const SymPoint r3 = Reflected(m, p3);
    return ConicThroughFourPoints(p2, p3, r2, r3, target);
}

}  // namespace qb
