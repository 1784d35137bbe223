#include "engine/numeric/quadratic_form.h"

#include <cmath>

#include "engine/numeric/line_normalization.h"
#include "engine/numeric/solve_linear_with_quadric.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {

// The two numbers mid + s and mid - s, where product = mid^2 - s^2. The one of larger magnitude
// is summed directly and the other follows from the product, so a small member keeps its
// relative precision instead of vanishing in the cancellation mid - s.
void StablePlusMinus(HBReal mid, HBReal s, HBReal product, HBReal& plus, HBReal& minus) {
    if (s == HBReal(0)) {
        plus = mid;
        minus = mid;
    } else if (!mid.IsNegative()) {
        plus = mid + s;  // |plus| >= s >= 1e-6: HBReal::Sqrt gives 0 below that
        minus = product / plus;
    } else {
        minus = mid - s;
        plus = product / minus;
    }
}

// The crossing or parallel pair L u^2 + N v^2 + 2 C u v + 2 P u + 2 R v + F = 0 as the lines
// L u + p1 v + q1 = 0 and L u + p2 v + q2 = 0 with L (not negligible) leading: their product is
// L times the conic. Returns false when the lines are not real.
//
// Branch choice: p1 = C + s1 and p2 = C - s1 with s1 = sqrt(C^2 - L N), so line1 always takes the
// plus sign. For crossing lines (s1 > 0) the constants follow from q1 + q2 = 2 P and the cross
// term p1 q2 + p2 q1 = 2 L R, which pairs each constant with its normal without a square root:
// q1 = (P p1 - L R) / s1, q2 = (L R - P p2) / s1. (The square root sqrt(P^2 - L F) would turn
// rounding into an indeterminate line whenever the crossing point lies on the u axis.) For
// parallel or coincident lines (s1 = 0) the constants are P - s2 and P + s2 with
// s2 = sqrt(P^2 - L F), which is imaginary for parallel lines that are not real.
bool FactorWithLeader(HBReal L, HBReal N, HBReal C, HBReal P, HBReal R, HBReal F, HBReal& p1,
                      HBReal& q1, HBReal& p2, HBReal& q2) {
    const HBReal LN = L * N;
    const HBReal s1 = HBReal::Sqrt(C * C - LN);
    if (s1.IsIndeterminate()) return false;  // C^2 < L N: a point conic, no real lines
    StablePlusMinus(C, s1, LN, p1, p2);
    if (s1 > HBReal(0)) {
        const HBReal LR = L * R;
        const HBReal inverseS1 = HBReal(1) / s1;
        q1 = (P * p1 - LR) * inverseS1;
        q2 = (LR - P * p2) * inverseS1;
        return true;
    }
    const HBReal LF = L * F;
    const HBReal square = P * P;
    HBReal discriminant = square - LF;
    // A double line gives 0 here up to the rounding of the two terms.
    if (HBReal::Abs(discriminant) <= HBReal(1e-12) * (square + HBReal::Abs(LF))) {
        discriminant = HBReal(0);
    }
    const HBReal s2 = HBReal::Sqrt(discriminant);
    if (s2.IsIndeterminate()) return false;
    StablePlusMinus(P, s2, LF, q2, q1);
    return true;
}

// Multiplies every entry by the power of two that brings the largest magnitude among the
// given scale entries into [0.5, 1); exact, so the lines are the same and the tolerances of
// the factorization become relative.
void ScaleByPowerOfTwo(HBReal (&values)[6], double largest) {
    int exponent = 0;
    std::frexp(largest, &exponent);
    const double factor = std::ldexp(1.0, -exponent);
    for (HBReal& v : values) v = HBReal(v.GetValue() * factor);
}

}  // namespace

quadratic_form::quadratic_form() : quadratic_form(1, 1, 0, 0, 0, -1) {}

quadratic_form::quadratic_form(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5)
    : q_{} {
    SetCoefficients(c0, c1, c2, c3, c4, c5);
}

void quadratic_form::SetCoefficients(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4,
                                     HBReal c5) {
    q_[0] = {c0, c2, c3};
    q_[1] = {c2, c1, c4};
    q_[2] = {c3, c4, c5};
}

HBReal quadratic_form::Coefficient(int i) const {
    switch (i) {
        case 0:
            return q_[0][0];
        case 1:
            return q_[1][1];
        case 2:
            return q_[0][1];
        case 3:
            return q_[0][2];
        case 4:
            return q_[1][2];
        case 5:
            return q_[2][2];
        default:
            return HBReal(0);
    }
}

bool quadratic_form::IsNear(const quadratic_form& other, HBReal tolerance) const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const HBReal a = q_[i][j];
            const HBReal b = other.q_[i][j];
            if (a == b) continue;  // includes equal infinities and two indeterminates
            // Kind-aware: an infinite or indeterminate difference is never within tolerance.
            if (!(HBReal::Abs(a - b) <= tolerance)) return false;
        }
    }
    return true;
}

HBReal quadratic_form::Evaluate(s_point p) const {
    const HBReal two(2);
    const HBReal& x = p.x;
    const HBReal& y = p.y;
    return ((q_[0][0] * x * x + q_[1][1] * y * y) + two * q_[0][1] * x * y) +
           ((two * q_[0][2] * x + two * q_[1][2] * y) + q_[2][2]);
}

void quadratic_form::Transform(const transform& t) {
    const transform::Matrix& i = t.GetInverseMatrix();
    Matrix product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            HBReal sum(0);
            for (int k = 0; k < 3; ++k) sum = sum + q_[r][k] * i[k][c];
            product[r][c] = sum;
        }
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            HBReal sum(0);
            for (int k = 0; k < 3; ++k) sum = sum + i[k][r] * product[k][c];
            q_[r][c] = sum;
        }
    }
}

void quadratic_form::SplitLinePair(s_line& line1, s_line& line2) const {
    const HBReal undefined(HBReal::Kind::Indeterminate);
    const s_line undefinedLine(undefined, undefined, undefined);
    // A, B, C, D, E, F of A x^2 + B y^2 + 2 C x y + 2 D x + 2 E y + F.
    HBReal v[6] = {q_[0][0], q_[1][1], q_[0][1], q_[0][2], q_[1][2], q_[2][2]};
    for (const HBReal& e : v) {
        if (!e.IsFinite() || !std::isfinite(e.GetValue())) {
            line1 = undefinedLine;
            line2 = undefinedLine;
            return;
        }
    }
    const double quadraticScale =
        std::fmax(std::fabs(v[0].GetValue()),
                  std::fmax(std::fabs(v[1].GetValue()), std::fabs(v[2].GetValue())));
    if (!(quadraticScale > 0.0)) {
        // No quadratic part: 2 D x + 2 E y + F = 0 and the line at infinity.
        line1 = s_line(v[3], v[4], HBReal(0.5) * v[5]);
        NormalizeLineFullRange(line1);
        line2 = s_line(HBReal(0), HBReal(0), HBReal(1));
        return;
    }
    ScaleByPowerOfTwo(v, quadraticScale);
    const HBReal &A = v[0], &B = v[1], &C = v[2], &D = v[3], &E = v[4], &F = v[5];
    // Relative to the largest quadratic coefficient, which now lies in [0.5, 1).
    const HBReal negligible(1e-12);

    HBReal p1, q1, p2, q2;
    if (!(HBReal::Abs(A) < negligible)) {
        // x^2 leads: A (A x^2 + ...) = (A x + p1 y + q1)(A x + p2 y + q2).
        if (!FactorWithLeader(A, B, C, D, E, F, p1, q1, p2, q2)) {
            line1 = undefinedLine;
            line2 = undefinedLine;
            return;
        }
        line1 = s_line(A, p1, q1);
        line2 = s_line(A, p2, q2);
    } else if (!(HBReal::Abs(B) < negligible)) {
        // No x^2 term: y^2 leads, B (B y^2 + ...) = (p1 x + B y + q1)(p2 x + B y + q2).
        if (!FactorWithLeader(B, A, C, E, D, F, p1, q1, p2, q2)) {
            line1 = undefinedLine;
            line2 = undefinedLine;
            return;
        }
        line1 = s_line(p1, B, q1);
        line2 = s_line(p2, B, q2);
    } else {
        // Only the mixed term: 2 C x y + 2 D x + 2 E y + F = 2 C (y + D / C)(x + E / C) for a
        // degenerate conic.
        line1 = s_line(HBReal(0), C, D);
        line2 = s_line(C, HBReal(0), E);
    }
    NormalizeLineFullRange(line1);
    NormalizeLineFullRange(line2);
}

int quadratic_form::IntersectLine(HBReal a, HBReal b, HBReal c, s_point& P1, s_point& P2,
                                  int& status) const {
    return IntersectConicWithLine(*this, a, b, c, P1, P2, status);
}

}  // namespace qb
