/*
 * Solves each conic construction by reducing it to one of two builders. Foci data end in
 * CentralConicFromFociAndAxis, which places the centre and the ends of the semi-axes. Point data
 * become four side lines, then two line pairs held as six coefficients, and the combination of the
 * pairs is converted to a conic only at the end. The two centre cases add mirrored points and
 * choose a route by whether the given points already mirror each other. No state is kept between
 * calls.
 */
#include "engine/numeric/central_conic_constructions.h"

#include <array>

#include "engine/numeric/conic_coefficients.h"
#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

using Coefficients = std::array<HBReal, 6>;

// The six values stay in the order LinePairCoefficients writes them; FormOf and ConicOf pass them
// on unchanged, so all three must agree on it.
Coefficients PairCoefficients(const s_line& L1, const s_line& L2) {
    Coefficients k;
    LinePairCoefficients(L1, L2, k[0], k[1], k[2], k[3], k[4], k[5]);
    return k;
}

quadratic_form FormOf(const Coefficients& k) {
    return quadratic_form(k[0], k[1], k[2], k[3], k[4], k[5]);
}

s_ellipse ConicOf(const Coefficients& k) { return s_ellipse(k[0], k[1], k[2], k[3], k[4], k[5]); }

// The four sides AB, BC, CD, DA of the quadrilateral, for the pencil through its corners.
struct Sides {
    s_line l1, l2, l3, l4;
};

// Corner order decides the pairing: each corner lies on one line of l1 l3 and one of l2 l4, so
// both products, and any combination of them, vanish at all four.
Sides SidesOf(const s_point& A, const s_point& B, const s_point& C, const s_point& D) {
    const s_line fallback;  // normal (1, 0), constant 0
    return {LineThroughPoints(A, B, fallback), LineThroughPoints(B, C, fallback),
            LineThroughPoints(C, D, fallback), LineThroughPoints(D, A, fallback)};
}

// 2 C - P: the mirror image of P in C.
s_point MirrorIn(const s_point& C, const s_point& P) { return C * HBReal(2.0) - P; }

// The first argument must already be mirrored; passing two raw points would test whether they
// coincide.
bool AreMirrorImages(const s_point& image, const s_point& P) {
    return HBReal::Abs((image - P).MaxNorm()) < HBReal(1e-12);
}

}  // namespace

s_ellipse CentralConicFromFociAndAxis(const s_point& F1, const s_point& F2, HBReal b,
                                      ConicKind kind) {
    const s_point M = Midpoint(F1, F2);
    const s_vector u = (F2 - F1).Unit();
    const s_vector w = u.UnitNormal();
    const HBReal c = Distance(F1, M);
    const HBReal a =
        kind == ConicKind::Ellipse ? HBReal::Sqrt(b * b + c * c) : HBReal::Sqrt(c * c - b * b);
    // The same centre and axis ends fit an ellipse and a hyperbola, so kind has to go with them.
    return s_ellipse(M, M + u * a, M + w * b, kind);
}

s_ellipse CentralConicFromFociAndPoint(const s_point& F1, const s_point& F2, const s_point& P,
                                       ConicKind kind) {
    const HBReal d1 = Distance(F1, P);
    const HBReal d2 = Distance(F2, P);
    const HBReal c = HBReal(0.5) * Distance(F1, F2);
    HBReal b2;
    if (kind == ConicKind::Ellipse) {
        const HBReal a = HBReal(0.5) * (d1 + d2);
        b2 = a * a - c * c;
    } else {
        const HBReal a = HBReal(0.5) * HBReal::Abs(d1 - d2);
        b2 = c * c - a * a;
    }
    // The triangle F1 F2 P makes b^2 >= 0; below 0 is rounding of the distances (P on the
    // focal line, where the conic degenerates into a segment or two rays).
    if (b2.IsFinite() && b2.IsNegative()) b2 = HBReal(0.0);
    // Only b is handed on and a is recomputed from it. Foci (-3, 0), (3, 0) and P = (0, 4) give d1
    // = d2 = 5, a = 5, c = 3, b2 = 16, b = 4, and then a = sqrt(16 + 9) = 5 again.
    return CentralConicFromFociAndAxis(F1, F2, HBReal::Sqrt(b2), kind);
}

s_ellipse ConicThroughLinePairsAndPoint(const s_line& l1, const s_line& l2, const s_line& l3,
                                        const s_line& l4, const s_point& P) {
    const HBReal w1 = SignedDistance(P, l1);
    const HBReal w2 = SignedDistance(P, l2);
    const HBReal w3 = SignedDistance(P, l3);
    const HBReal w4 = SignedDistance(P, l4);
    const HBReal tiny(1e-12);
    const HBReal q = w2 * w4;
    const HBReal p = w1 * w3;
    Coefficients A = PairCoefficients(l1, l3);
    const Coefficients B = PairCoefficients(l2, l4);
    if (HBReal::Abs(q) < tiny) {
        // P lies on l2 or l4. Unless it also lies on l1 or l3 (then every member passes through
        // it), l1 l3 does not: the only member through P is l2 l4.
        return ConicOf(HBReal::Abs(p) < tiny ? A : B);
    }
    // The early return keeps q away from 0 here. With w1 = 2, w3 = 3, w2 = 1, w4 = 4, k = 6 / 4 =
    // 1.5 and the member's value at P is 6 - 1.5 * 4 = 0.
    const HBReal k = p * HBReal::Reciprocal(q);
    for (int i = 0; i < 6; ++i) A[i] -= k * B[i];
    return ConicOf(A);
}

s_ellipse ConicThroughFivePoints(const s_point& A, const s_point& B, const s_point& C,
                                 const s_point& D, const s_point& P) {
    const Sides s = SidesOf(A, B, C, D);
    return ConicThroughLinePairsAndPoint(s.l1, s.l2, s.l3, s.l4, P);
}

s_ellipse ConicOfPencilNearReference(const s_line& l1, const s_line& l2, const s_line& l3,
                                     const s_line& l4, const quadratic_form& R) {
    Coefficients A = PairCoefficients(l1, l3);
    const Coefficients B = PairCoefficients(l2, l4);
    // t must be computed before the loop, which overwrites A in place.
    const HBReal t = ConicPencilCoefficient(FormOf(A), FormOf(B), R);
    for (int i = 0; i < 6; ++i) A[i] += t * B[i];
    return ConicOf(A);
}

s_ellipse ConicThroughFourPointsNearReference(const s_point& A, const s_point& B, const s_point& C,
                                              const s_point& D, const quadratic_form& R) {
    const Sides s = SidesOf(A, B, C, D);
    return ConicOfPencilNearReference(s.l1, s.l2, s.l3, s.l4, R);
}

s_ellipse CentralConicThroughPointsCase(const s_point& C, const s_point& P1, const s_point& P2,
                                        const s_point& P3, const s_ellipse& reference) {
    const s_point Q1 = MirrorIn(C, P1);
    const s_point Q2 = MirrorIn(C, P2);
    const s_point Q3 = MirrorIn(C, P3);
    const s_point* extra = nullptr;
    // One direction is enough: if Q1 is P2, then Q2 is P1. Q1 and Q2 would then add no new point,
    // so the third point's mirror image becomes the fourth corner.
    if (AreMirrorImages(Q1, P2)) {
        extra = &Q3;
    } else if (AreMirrorImages(Q1, P3)) {
        extra = &Q2;
    } else if (AreMirrorImages(Q2, P3)) {
        extra = &Q1;
    }
    if (extra != nullptr)
        return ConicThroughFourPointsNearReference(P1, P2, P3, *extra, reference.QuadraticForm());
    // The centre needs no separate condition: P1, Q1 and P2, Q2 are two mirrored pairs about C,
    // which centres a non-degenerate conic through them at C. P3 then selects the member.
    return ConicThroughFivePoints(P1, P2, P3, Q1, Q2);
}

s_ellipse CentralConicThroughTwoPointsCase(const s_point& C, const s_point& P1, const s_point& P2,
                                           const s_ellipse& reference) {
    const s_point Q1 = MirrorIn(C, P1);
    const s_point Q2 = MirrorIn(C, P2);
    if (AreMirrorImages(Q1, P2)) {
        s_vector F1;
        s_vector F2;
        reference.Foci(F1, F2);
        // The focal distance and axis direction come from the reference; only the semi-axes adapt
        // to P1. Reference centre (1, 1) with F1 = (4, 1) gives e = (3, 0), so C = (0, 0) gets
        // foci (3, 0) and (-3, 0). P2 is met by symmetry.
        const s_vector e = F1 - reference.Center();
        return CentralConicFromFociAndPoint(C + e, C - e, P1, reference.kind);
    }
    // In this order the corners run round a parallelogram centred at C, so l1 l3 and l2 l4 are
    // pairs of parallel opposite sides.
    return ConicThroughFourPointsNearReference(P1, P2, Q1, Q2, reference.QuadraticForm());
}

// The caller owns storage; its former conic is replaced, and the returned reference is storage
// itself, valid only as long as it lives.
s_ellipse& s_ellipse::Construct(s_ellipse& storage, const s_point& F, const s_point& V) {
    storage = s_ellipse(F, V);
    return storage;
}

}  // namespace qb
