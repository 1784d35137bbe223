// The points form of a symbolic conic derived from its six coefficients: the kind, and
// for an ellipse or hyperbola its centre, the end of its first semi-axis and the signed
// square of its second, for a parabola its vertex and focus. Every result is an
// expression in the coefficients; the cached values only choose between branches.
// Intermediate results are wrapped (MakeIntermediate) to keep the figure's formulas
// short.

#include <algorithm>
#include <utility>

#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

bool SymEllipse::SetFromCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G,
                                     SymScalar F, SymScalar C) {
    // The test is relative to the size of the quadratic part: an equation multiplied by
    // a small factor is the same conic, and must not turn into a parabola.
    const SymScalar d = A * B - H * H;
    const HBReal m =
        std::max({HBReal::Abs(A.Value()), HBReal::Abs(B.Value()), HBReal::Abs(H.Value())});
    if (HBReal::Abs(d.Value()) <= HBReal(1e-6) * m * m) {
        kind_ = kSymConicParabola;
        if (SetParabolaFromCoefficients(std::move(A), std::move(B), std::move(H), std::move(G),
                                        std::move(F), std::move(C)))
            return true;
        // No parabola fits these coefficients: the points would be left over from an
        // earlier shape, so the conic is kept by its coefficients only.
        kind_ = kSymConicGeneral;
        return false;
    }
    kind_ = d.Value() < HBReal(0) ? kSymConicHyperbola : kSymConicEllipse;
    return SetCentralFromCoefficients(kind_, std::move(A), std::move(B), std::move(H), std::move(G),
                                      std::move(F), std::move(C));
}

bool SymEllipse::SetCentralFromCoefficients(int32_t kind, SymScalar A, SymScalar B, SymScalar H,
                                            SymScalar G, SymScalar F, SymScalar C) {
    if (kind == kSymConicParabola)
        return SetParabolaFromCoefficients(std::move(A), std::move(B), std::move(H), std::move(G),
                                           std::move(F), std::move(C));
    const SymScalar D = MakeIntermediate(A * B - H * H);
    const SymScalar cx = MakeIntermediate((H * F - B * G) / D);
    const SymScalar cy = MakeIntermediate((H * G - A * F) / D);
    basePoint_ = SymPoint(cx, cy);
    const SymScalar R =
        MakeIntermediate(Sqrt(((A * A + B * B) + (SymScalar(4) * H) * H) - (SymScalar(2) * A) * B));

    // The axis is the eigenvector of the larger eigenvalue l1.
    SymVector axis(SymScalar(1), SymScalar(0), false);
    SymScalar l1 = A, l2 = B;
    // The axis (t, 1) has t = ((A - B) + R) / (2H). With A < B that numerator cancels
    // and reaches 0 / 0 when H is zero in value but not in form (a conic moved by a
    // translation); the equal t = 2H / ((B - A) + R) has neither fault. When H is zero
    // in value beside A and B, or the divisor is one the extended reals count as zero
    // (below 1e-12), the axis is (1, 0), as for an exact zero.
    if (!H.IsZero()) {
        const HBReal magnitudeAB = HBReal::Abs(A.Value()) + HBReal::Abs(B.Value());
        const bool bLarger = A.Value() < B.Value();
        const bool hNegligible = HBReal::Abs(H.Value()) <= HBReal(1e-12) * magnitudeAB;
        const SymScalar numerator = bLarger ? H * SymScalar(2) : (A - B) + R;
        const SymScalar denominator = bLarger ? (B - A) + R : H * SymScalar(2);
        if (!hNegligible && !(HBReal::Abs(denominator.Value()) < HBReal(1e-12))) {
            const SymScalar t = MakeIntermediate(numerator / denominator);
            axis = SymVector(t, SymScalar(1), false);
            axis.MutableRepresentation().Normalize();
            l1 = ((A + B) + R) / SymScalar(2);
            l2 = ((A + B) - R) / SymScalar(2);
        }
    }
    const SymScalar Cc = MakeIntermediate(C + (G * cx + F * cy));
    SymScalar s1 = (-Cc) / l1;
    SymScalar s2 = (-Cc) / l2;

    // The first axis becomes the real axis of a hyperbola and the major axis of an
    // ellipse.
    const HBReal e(1e-12);
    if (s1.Value() < -e) {
        s1 = -s1;
        if (s2.Value() < -e) {
            s2 = -s2;
        } else {
            SymScalar old1 = std::move(s1);
            s1 = std::move(s2);
            s2 = -old1;
            axis = axis.Perpendicular();
        }
    } else if (s2.Value() > s1.Value()) {
        std::swap(s1, s2);
        axis = axis.Perpendicular();
    }
    const SymScalar a = Sqrt(s1);
    axisPoint_ = SymPoint(flipped_ ? basePoint_ - a * axis : basePoint_ + a * axis);
    secondAxisSquare_ = s2;
    if (kind == kSymConicHyperbola && secondAxisSquare_.Value() > HBReal(0))
        secondAxisSquare_ = -secondAxisSquare_;
    return true;
}

bool SymEllipse::SetParabolaFromCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G,
                                             SymScalar F, SymScalar C) {
    if (A.Value() < HBReal(0)) {
        A = -A, B = -B, H = -H, G = -G, F = -F, C = -C;
    }
    if (B.Value() < HBReal(0)) return false;
    // (d x + e y)^2 = A x^2 + 2H xy + B y^2.
    const SymScalar d = Sqrt(A);
    SymScalar e = Sqrt(B);
    if (H.Value() < HBReal(0)) e = -e;
    const SymScalar S = A + B;
    const SymScalar t0 = MakeIntermediate((d * G + e * F) / S);
    const SymLine axis(d, e, t0, false);
    const SymScalar P = ((B * G - H * F) * SymScalar(2)) / S;
    const SymScalar Q = ((A * F - H * G) * SymScalar(2)) / S;
    const SymLine vertexTangent(P, Q, C - Pow(t0, SymScalar(2)), false);
    basePoint_ = IntersectAxisLines(axis, vertexTangent);
    const SymScalar k = MakeIntermediate(((F * d - G * e) * SymScalar(2)) / Pow(S, SymScalar(2)));
    axisPoint_ = SymPoint(basePoint_ - SymVector(-e, d, false) * (k / SymScalar(4)));
    return true;
}

SymPoint SymEllipse::IntersectAxisLines(const SymLine& axis, const SymLine& tangent) const {
    if (Solver() != nullptr) return Solver()->IntersectLines(axis, tangent);
    // Without a solver nothing is named: the same intersection, written out.
    const SymScalar determinant = Cross(axis.Normal(), tangent.Normal());
    const SymScalar a1 = axis.NormalX(), b1 = axis.NormalY(), c1 = axis.Constant();
    const SymScalar a2 = tangent.NormalX(), b2 = tangent.NormalY(), c2 = tangent.Constant();
    SymScalar y = (a2 * c1 - a1 * c2) / determinant;
    SymScalar x = ((-b2) * c1 + b1 * c2) / determinant;
    return SymPoint(std::move(x), std::move(y));
}

bool SymEllipse::ApplyKind(int32_t kind) {
    return SetCentralFromCoefficients(kind, a_, b_, h_, g_, f_, c_);
}

void SymEllipse::RefreshFromCoefficients() { SetFromCoefficients(a_, b_, h_, g_, f_, c_); }

void SymEllipse::Reevaluate() {
    HBRealReevaluateFunctional reevaluate;
    for (SymScalar* s : {&a_, &b_, &h_, &g_, &f_, &c_}) reevaluate.Apply(*s);
    if (!definedByPoints_) RefreshFromCoefficients();
}

void SymEllipse::Flip() {
    if (definedByPoints_) return;
    flipped_ = !flipped_;
    RefreshFromCoefficients();
}

}  // namespace qb
