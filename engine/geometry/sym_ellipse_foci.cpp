// The foci of a symbolic conic (the vertex and the focus of a parabola), derived from
// its points form or from its coefficients, and cached beside it.
//
// From the coefficients, a central conic has its centre at (K13, K23) / K33 (Kij the
// cofactors of the conic's matrix) and its foci at the centre plus and minus
// (dx, dy) / K33. The offsets are square roots, so their signs cannot be told apart
// symbolically; the numeric foci of the numeric conic decide which sign goes with which
// focus, so that each derived focus lies where the numeric focus of the same position
// does.

#include <utility>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

namespace {

SymScalar Half() { return SymScalar(new RVRational(int16_t{1}, int16_t{2})); }

// Exchanges the negated flag for the time of a computation and restores it after.
class NegationToggle {
  public:
    NegationToggle(bool& flag, bool toggle) : flag_(flag), toggled_(toggle) {
        if (toggled_) flag_ = !flag_;
    }
    ~NegationToggle() {
        if (toggled_) flag_ = !flag_;
    }
    NegationToggle(const NegationToggle&) = delete;
    NegationToggle& operator=(const NegationToggle&) = delete;

  private:
    bool& flag_;
    bool toggled_;
};

// (K + d) / K33 and (K - d) / K33 in the order that puts the first on the side of the
// first hint: their difference 2d / K33 has the sign of K33.
void PairBySide(const SymScalar& k, const SymScalar& d, const SymScalar& k33, const HBReal& hint1,
                const HBReal& hint2, SymScalar& first, SymScalar& second) {
    const HBReal q = (hint1 - hint2) * k33.Value();
    if (q > HBReal(0)) {
        first = (k + d) / k33;
        second = (k - d) / k33;
    } else {
        first = (k - d) / k33;
        second = (k + d) / k33;
    }
}

}  // namespace

void SymEllipse::ComputeDerivedPoints(SymVector* first, SymVector* second, const s_point& hintFirst,
                                      const s_point& hintSecond) {
    if (!definedByPoints_) {
        DerivedPointsFromCoefficients(first, second, hintFirst, hintSecond);
        return;
    }
    const SymVector fromAxis = basePoint_ - axisPoint_;
    SymScalar g = MakeIntermediate(Dot(fromAxis, fromAxis));
    SymScalar e = secondAxisSquare_;
    SymVector u = axisPoint_ - basePoint_;
    u.MutableRepresentation().Normalize();
    SymScalar d(0);
    switch (kind_) {
        case kSymConicEllipse:
            // The foci lie on the longer axis.
            if (e.Value() > g.Value()) {
                std::swap(g, e);
                u = u.Perpendicular();
            }
            d = MakeIntermediate(Sqrt(g - e));
            break;
        case kSymConicHyperbola:
            // e is -b^2: the focal distance is sqrt(a^2 + b^2).
            d = MakeIntermediate(Sqrt(g - e));
            break;
        case kSymConicParabola:
            *first = basePoint_;
            *second = axisPoint_;
            return;
        default:
            break;
    }
    *first = SymPoint(basePoint_ - d * u);
    *second = SymPoint(basePoint_ + d * u);
}

void SymEllipse::DerivedPointsFromCoefficients(SymVector* first, SymVector* second,
                                               const s_point& hintFirst,
                                               const s_point& hintSecond) {
    // The formulas below take -det > 0; an equation of the other sign is read negated for
    // the time of the computation.
    SymScalar m = MinusDeterminant();
    const bool toggle = m.Value() < HBReal(0);
    if (toggle) m = -m;
    const NegationToggle negation(negated_, toggle);
    const SymScalar k = MakeIntermediate(m);
    const SymScalar R = MakeIntermediate(EigenvalueDifference());
    if (kind_ < kSymConicEllipse || kind_ > kSymConicParabola) return;

    const SymScalar A = CoefficientA(), B = CoefficientB(), H = CoefficientH();
    const SymScalar G = CoefficientG(), F = CoefficientF(), C = CoefficientC();
    if (kind_ != kSymConicParabola) {
        const SymScalar k13 = MakeIntermediate(Cofactor13());
        const SymScalar k23 = MakeIntermediate(Cofactor23());
        const SymScalar k33 = MakeIntermediate(Cofactor33());
        SymScalar dx(0), dy(0);
        if (H.IsZero()) {
            if (A.Value() > B.Value()) {
                dy = MakeIntermediate(Sqrt(k * (A - B)));
            } else {
                dx = MakeIntermediate(Sqrt(k * (B - A)));
            }
        } else {
            dx = MakeIntermediate(Sqrt((k * ((R + B) - A)) * Half()));
            dy = MakeIntermediate(Sqrt((k * ((R - B) + A)) * Half()));
        }
        SymScalar x1, x2, y1, y2;
        PairBySide(k13, dx, k33, hintFirst.x, hintSecond.x, x1, x2);
        PairBySide(k23, dy, k33, hintFirst.y, hintSecond.y, y1, y2);
        *first = SymPoint(x1, y1);
        *second = SymPoint(x2, y2);
        return;
    }
    if (B.IsZero() && H.IsZero()) {
        // x^2 term only: the axis is parallel to the y-axis.
        const SymScalar two(2);
        const SymScalar x0 = (-G) / A;
        const SymScalar y0 = Pow(G, two) / ((two * A) * F) - C / (two * F);
        const SymScalar yf = y0 - Pow(F, two) / ((two * A) * F);
        *second = SymPoint(x0, yf);
        *first = SymPoint(x0, y0);
        return;
    }
    const SymScalar k11 = MakeIntermediate(Cofactor11());
    const SymScalar k22 = MakeIntermediate(Cofactor22());
    const SymScalar k12 = MakeIntermediate(Cofactor12());
    const SymScalar k13 = MakeIntermediate(Cofactor13());
    const SymScalar k23 = MakeIntermediate(Cofactor23());
    const SymScalar h = Half();
    const SymScalar two(2);
    const SymScalar n = Pow(k13, two) + Pow(k23, two);
    const SymScalar fx = ((k12 * k23) + ((k11 - k22) * k13) * h) / n;
    const SymScalar fy = ((k12 * k13) + ((k22 - k11) * k23) * h) / n;
    const SymPoint focus(fx, fy);
    *second = focus;
    const SymLine directrix(k13, k23, (-(k11 + k22)) * h, false);
    SymPoint foot = focus;
    if (Solver() != nullptr) {
        foot = Solver()->FootOfPerpendicular(focus, directrix);
    } else {
        // Without a solver nothing is named: the same projection, written out.
        const SymScalar a = directrix.NormalX(), b = directrix.NormalY(), c = directrix.Constant();
        const SymScalar q = directrix.Normal().LengthSquared();
        foot = SymPoint((((b * b) * fx - (a * b) * fy) - a * c) / q,
                        (((a * a) * fy - (a * b) * fx) - b * c) / q);
    }
    *first = SymPoint(h * (focus + foot));
}

void SymEllipse::RefreshDerivedPoints() {
    s_ellipse n(CoefficientA().Value(), CoefficientB().Value(), CoefficientH().Value(),
                CoefficientG().Value(), CoefficientF().Value(), CoefficientC().Value());
    if (flipped_) n.FlipOrientation();
    s_vector h1, h2;
    n.Foci(h1, h2);
    ComputeDerivedPoints(&derivedBasePoint_, &derivedAxisPoint_, s_point(h1), s_point(h2));
    derivedPointsValid_ = true;
}

void SymEllipse::DerivedPoints(SymVector* axis, SymVector* base) {
    if (!derivedPointsValid_) RefreshDerivedPoints();
    basePoint_ = derivedBasePoint_;
    axisPoint_ = derivedAxisPoint_;
    *axis = axisPoint_;
    *base = basePoint_;
}

}  // namespace qb
