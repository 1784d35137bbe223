#include "engine/numeric/s_ellipse.h"

#include <cmath>

#include "engine/numeric/conic_coefficients.h"
#include "engine/numeric/s_circle.h"

namespace qb {

namespace {

const HBReal kNearlyZero(1e-8);

bool IsSmall(HBReal x) { return HBReal::Abs(x) < kNearlyZero; }

bool IsPlainDouble(HBReal x) { return x.IsFinite() && std::isfinite(x.GetValue()); }

// The standard conic of a kind: the unit circle for every kind without one of its own.
quadratic_form StandardForm(ConicKind kind) {
    switch (kind) {
        case ConicKind::Hyperbola:
            return quadratic_form(1, -1, 0, 0, 0, -1);
        case ConicKind::Parabola:
            return quadratic_form(1, 0, 0, 0, -0.5, 0);
        default:
            return quadratic_form(1, 1, 0, 0, 0, -1);
    }
}

enum class Scaling { Usable, Line, Undefined };

// Multiplies the six coefficients by the power of two that brings the largest quadratic
// magnitude into [1, 2). The factor is exact, so the classification gives the same points as
// with the values given, but its tolerances now judge the shape of the curve rather than the
// size of its equation: a circle of radius 200 has x^2 coefficient 1/40000 and would otherwise
// count as degenerate. Equations without a quadratic part are left alone (the classification
// rejects them). A quadratic part below 1e-12 of the linear part is rounding noise on a line
// equation: Line. An infinite or indeterminate coefficient (a collapsing transform, an undefined
// construction) leaves no curve to classify: Undefined.
Scaling ScaleForClassification(HBReal (&v)[6]) {
    for (const HBReal& x : v) {
        if (!IsPlainDouble(x)) return Scaling::Undefined;
    }
    const double quadratic =
        std::fmax(std::fabs(v[0].GetValue()),
                  std::fmax(std::fabs(v[1].GetValue()), std::fabs(v[2].GetValue())));
    if (!(quadratic > 0.0)) return Scaling::Usable;
    const double linear = std::fmax(std::fabs(v[3].GetValue()), std::fabs(v[4].GetValue()));
    if (quadratic < 1e-12 * linear) return Scaling::Line;
    int exponent = 0;
    std::frexp(quadratic, &exponent);  // quadratic = m 2^exponent, m in [0.5, 1)
    const double factor = std::ldexp(1.0, 1 - exponent);
    if (factor == 1.0) return Scaling::Usable;
    double scaled[6];
    for (int i = 0; i < 6; ++i) {
        scaled[i] = v[i].GetValue() * factor;
        if (!std::isfinite(scaled[i])) return Scaling::Usable;  // keep the values as given
    }
    for (int i = 0; i < 6; ++i) v[i] = HBReal(scaled[i]);
    return Scaling::Usable;
}

// sqrt(x^2 + y^2) without the cancellation and the zeroing below 1e-12 of the plain formula,
// so that eigenvalues a millionth apart stay apart.
HBReal Hypot(HBReal x, HBReal y) {
    if (IsPlainDouble(x) && IsPlainDouble(y)) return HBReal(std::hypot(x.GetValue(), y.GetValue()));
    return HBReal::Sqrt(x * x + y * y);
}

}  // namespace

// --- Construction -------------------------------------------------------------------------------

s_ellipse::s_ellipse() { UpdateCoefficients(); }

s_ellipse::s_ellipse(const s_point& p1, const s_point& p2, const s_point& p3, ConicKind conicKind)
    : point1(p1), point2(p2), point3(p3), kind(conicKind) {
    UpdateCoefficients();
}

s_ellipse::s_ellipse(const s_point& focus, const s_point& vertex)
    : point1(vertex), point2(focus), point3(), kind(ConicKind::Parabola) {
    UpdateCoefficients();
}

s_ellipse::s_ellipse(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5)
    : point1(), point2(), point3() {
    if (!ClassifyCoefficients(c0, c1, c2, c3, c4, c5)) kind = ConicKind::Unclassified;
    coef = {c0, c1, c2, c3, c4, c5};
    definedByPoints = false;
}

s_ellipse::s_ellipse(const quadratic_form& form)
    : s_ellipse(form.Coefficient(0), form.Coefficient(1), form.Coefficient(2), form.Coefficient(3),
                form.Coefficient(4), form.Coefficient(5)) {}

// --- Points and frame -----------------------------------------------------------------------

void s_ellipse::AxisVectors(s_vector& u, s_vector& v) const {
    u = point2 - point1;
    v = point3 - point1;
}

void s_ellipse::GetDefiningPoints(s_vector& p, s_vector& q) const {
    p = point2;
    q = point1;
}

void s_ellipse::Translate(s_vector v) {
    point1 += v;
    point2 += v;
    point3 += v;
}

transform s_ellipse::FrameTransform() const {
    s_vector u = point2 - point1;
    u.Normalize();
    const HBReal first = Distance(point1, point2);
    const transform move = transform::Translation(point1);
    if (kind == ConicKind::Parabola) {
        // y = x^2 has its focus at (0, 1/4): scaled by 4 |focus - vertex| and turned so that
        // its axis (0, 1) points along u.
        const transform turn = transform::RotationBetween(u, s_vector(0, 1));
        return transform::Compose(
            move, transform::Compose(turn, transform::UniformScaling(HBReal(4) * first)));
    }
    const transform turn = transform::RotationBetween(u, s_vector(1, 0));
    const transform stretch = transform::Scaling(first, Distance(point1, point3));
    return transform::Compose(move, transform::Compose(turn, stretch));
}

// --- Coefficients -----------------------------------------------------------------------------

void s_ellipse::UpdateCoefficients() {
    if (kind == ConicKind::LinePair) {
        LinePairCoefficients(line1, line2, coef[0], coef[1], coef[2], coef[3], coef[4], coef[5]);
        return;
    }
    quadratic_form form = StandardForm(kind);
    form.Transform(FrameTransform());
    for (int i = 0; i < 6; ++i) coef[i] = form.Coefficient(i);
}

bool s_ellipse::ClassifyCoefficients(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4,
                                     HBReal c5) {
    HBReal v[6] = {c0, c1, c2, c3, c4, c5};
    switch (ScaleForClassification(v)) {
        case Scaling::Undefined:
            return false;
        case Scaling::Line:
            kind = ConicKind::Parabola;  // no quadratic part to speak of, as for delta = 0
            return false;
        case Scaling::Usable:
            break;
    }
    const HBReal &a = v[0], &b = v[1], &c = v[2], &d = v[3], &e = v[4], &f = v[5];

    const HBReal delta = a * b - c * c;
    if (IsSmall(delta)) {
        kind = ConicKind::Parabola;
        return ClassifyParabolaScaled(v);
    }
    kind = delta < HBReal(0) ? ConicKind::Hyperbola : ConicKind::Ellipse;

    // The centre, where the gradient vanishes.
    const HBReal inverseDelta = HBReal(1) / delta;
    const HBReal x0 = (c * e - b * d) * inverseDelta;
    const HBReal y0 = (c * d - a * e) * inverseDelta;
    point1 = s_point(x0, y0);

    // Eigenvalues and the eigenvector u1 of lambda1 of [[a, c], [c, b]]. The larger-magnitude
    // eigenvalue is computed directly and the other from lambda1 lambda2 = delta, and the
    // eigenvector from whichever of its two equivalent forms has no cancellation.
    HBReal lambda1, lambda2;
    s_vector u1(1, 0);
    if (IsSmall(c)) {
        lambda1 = a;
        lambda2 = b;
    } else {
        const HBReal half(0.5);
        const HBReal difference = a - b;
        const HBReal s = Hypot(difference, HBReal(2) * c);  // lambda1 - lambda2
        const HBReal sum = a + b;
        if (!sum.IsNegative()) {
            lambda1 = half * (sum + s);
            lambda2 = delta * HBReal::Reciprocal(lambda1);
        } else {
            lambda2 = half * (sum - s);
            lambda1 = delta * HBReal::Reciprocal(lambda2);
        }
        // x = (lambda1 - b) / c = c / (lambda1 - a), with y = 1.
        const HBReal x = difference.IsNegative()
                             ? (HBReal(2) * c) * HBReal::Reciprocal(s - difference)
                             : (half * (difference + s)) * HBReal::Reciprocal(c);
        u1 = s_vector(x, HBReal(1));
        u1.Normalize();
    }
    s_vector u2(HBReal::Negate(u1.y), u1.x);
    if (flipped) {
        u1 = u1.Negated();
        u2 = u2.Negated();
    }
    if (IsSmall(lambda1) || IsNearlyZero(lambda2)) return false;

    // The equation's value at the centre: zero for a pair of crossing lines.
    const HBReal k = (f + d * x0) + e * y0;
    if (IsNearlyZero(k)) {
        kind = ConicKind::LinePair;
        quadratic_form(a, b, c, d, e, f).SplitLinePair(line1, line2);
        return true;
    }

    // Squared semi-axes along u1 and u2 (negative: imaginary for an ellipse, the conjugate axis
    // of a hyperbola).
    const HBReal minusK = HBReal::Negate(k);
    const HBReal r1 = minusK / lambda1;
    const HBReal r2 = minusK / lambda2;
    const HBReal axis1 = HBReal::Sqrt(HBReal::Abs(r1));
    const HBReal axis2 = HBReal::Sqrt(HBReal::Abs(r2));
    if (r1 < HBReal(0)) {
        point2 = point1 + axis2 * u2;
        point3 = point1 + axis1 * u1;
    } else if (r2 > r1) {
        point2 = point1 + axis2 * u2;
        point3 = point1 - axis1 * u1;
    } else {
        point2 = point1 + axis1 * u1;
        point3 = point1 + axis2 * u2;
    }
    return true;
}

bool s_ellipse::ClassifyParabola(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5) {
    HBReal v[6] = {c0, c1, c2, c3, c4, c5};
    if (ScaleForClassification(v) != Scaling::Usable) return false;
    return ClassifyParabolaScaled(v);
}

bool s_ellipse::ClassifyParabolaScaled(const HBReal (&v)[6]) {
    const HBReal &a = v[0], &b = v[1], &c = v[2];
    quadratic_form form(v[0], v[1], v[2], v[3], v[4], v[5]);

    // R turns the axis of the parabola (the null direction of the quadratic part) onto the
    // y axis, so that the form becomes a' x^2 + 2 d' x + 2 e' y + f'.
    transform R;
    if (IsSmall(c)) {
        if (IsSmall(a)) {
            // b y^2: a quarter turn clockwise, (x, y) -> (y, -x).
            R = transform(s_vector(0, 1), s_vector(-1, 0), s_vector(0, 0), s_vector(0, -1),
                          s_vector(1, 0), s_vector(0, 0));
        }
    } else {
        const HBReal phi = HBReal::Negate(HBReal::ATan(b * HBReal::Reciprocal(c)));
        R = transform::RotationFromCosSin(HBReal::Cos(phi), HBReal::Sin(phi));
    }
    form.Transform(R);

    const HBReal a1 = form.Entry(0, 0);
    const HBReal d1 = form.Entry(0, 2);
    const HBReal e1 = form.Entry(1, 2);
    const HBReal f1 = form.Entry(2, 2);
    if (IsSmall(a1)) return false;
    const HBReal inverseA = HBReal::Reciprocal(a1);
    const HBReal ea = e1 * inverseA;
    if (IsSmall(ea)) return false;  // no y term: parallel lines, a double line or nothing
    const HBReal da = d1 * inverseA;
    const HBReal fa = f1 * inverseA;

    // y = -(x^2 + 2 da x + fa) / (2 ea): vertex at x = -da, focal distance -ea / 2.
    const HBReal x0 = HBReal::Negate(da);
    const HBReal y0 = (da * da - fa) * HBReal::Reciprocal(HBReal(2) * ea);
    const s_point vertex(x0, y0);
    const s_point focus(x0, y0 - ea * HBReal::Reciprocal(HBReal(2)));

    R.Invert();
    point2 = transform::ApplyToPoint(R, focus);
    point1 = transform::ApplyToPoint(R, vertex);
    return true;
}

quadratic_form s_ellipse::QuadraticForm() const {
    return quadratic_form(coef[0], coef[1], coef[2], coef[3], coef[4], coef[5]);
}

void s_ellipse::FlipOrientation() {
    if (definedByPoints) return;
    flipped = !flipped;
    if (!ClassifyCoefficients(coef[0], coef[1], coef[2], coef[3], coef[4], coef[5])) {
        kind = ConicKind::Unclassified;
    }
}

void s_ellipse::ApplyTransform(const transform& t) {
    quadratic_form form = QuadraticForm();
    form.Transform(t);
    HBReal v[6];
    for (int i = 0; i < 6; ++i) v[i] = form.Coefficient(i);
    if (!ClassifyCoefficients(v[0], v[1], v[2], v[3], v[4], v[5])) kind = ConicKind::Unclassified;
    for (int i = 0; i < 6; ++i) coef[i] = v[i];
}

bool s_ellipse::IsNear(const s_ellipse& other, HBReal tolerance) const {
    return QuadraticForm().IsNear(other.QuadraticForm(), tolerance);
}

// --- Coefficient services ---------------------------------------------------------------------

HBReal s_ellipse::Coefficient(int index) const {
    if (index < 0 || index > 5) return HBReal(0);
    return coef[index];
}

void s_ellipse::GetCoefficients(HBReal& c0, HBReal& c1, HBReal& c2, HBReal& c3, HBReal& c4,
                                HBReal& c5) const {
    c0 = coef[0];
    c1 = coef[1];
    c2 = coef[2];
    c3 = coef[3];
    c4 = coef[4];
    c5 = coef[5];
}

void s_ellipse::GetNormalizedCoefficients(HBReal& c0, HBReal& c1, HBReal& c2, HBReal& c3,
                                          HBReal& c4, HBReal& c5) const {
    GetCoefficients(c0, c1, c2, c3, c4, c5);
    if (!(LeadingCoefficient() < HBReal(0))) return;
    for (HBReal* x : {&c0, &c1, &c2, &c3, &c4, &c5}) *x = HBReal::Negate(*x);
}

HBReal s_ellipse::LeadingCoefficient() const {
    for (int i = 0; i < 5; ++i) {
        if (!IsSmall(coef[i])) return coef[i];
    }
    return coef[5];
}

void s_ellipse::ScaleCoefficients(HBReal k) {
    for (HBReal& x : coef) x = x * k;
}

HBReal s_ellipse::ScaleFactorTo(const s_ellipse& other) const {
    HBReal product(1);
    int count = 0;
    bool negative = false;
    // The mean is taken as the n-th root of the product of the ratios; the logarithms are kept
    // as well for products that leave the range of doubles or fall below 1e-8 (six ratios of
    // 0.01 multiply to 1e-12, whose sixth root is still 0.01).
    double logSum = 0.0;
    bool logsUsable = true;
    for (int i = 0; i < 6; ++i) {
        const HBReal o = other.Coefficient(i);
        if (IsSmall(o)) continue;
        const HBReal t = Coefficient(i);
        if (IsSmall(t)) continue;
        const HBReal ratio = t * HBReal::Reciprocal(o);
        if (ratio < HBReal(0) && i < 3) negative = true;
        product = product * ratio;
        ++count;
        const double magnitude = std::fabs(ratio.GetValue());
        if (IsPlainDouble(ratio) && magnitude > 0.0) {
            logSum += std::log(magnitude);
        } else {
            logsUsable = false;
        }
    }
    if (count == 0) return product;

    HBReal mean;
    const bool productInRange = !IsPlainDouble(product) ? !product.IsFinite() : !IsSmall(product);
    if (productInRange) {
        mean = HBReal::Pow(HBReal::Abs(product), HBReal(1.0 / count));
    } else if (logsUsable) {
        mean = HBReal(std::exp(logSum / count));
    } else {
        return product;  // an infinite coefficient of the other conic made a ratio 0
    }
    return negative ? HBReal::Negate(mean) : mean;
}

// --- Free functions ---------------------------------------------------------------------------

s_ellipse TransformConic(const transform& t, const s_ellipse& e) {
    quadratic_form form = e.QuadraticForm();
    form.Transform(t);
    return s_ellipse(form);
}

s_ellipse CircleAsConic(const s_circle& circle) {
    const HBReal cx = circle.center.x;
    const HBReal cy = circle.center.y;
    const HBReal r = circle.radius;
    const HBReal mx = HBReal::Negate(cx);
    const HBReal my = HBReal::Negate(cy);
    return s_ellipse(HBReal(1), HBReal(1), HBReal(0), mx, my, (mx * mx + my * my) - r * r);
}

}  // namespace qb
