#include "engine/numeric/transform.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/numeric/line_normalization.h"

namespace qb {

namespace {

const HBReal kZero(0);
const HBReal kOne(1);

// Row-major product of two affine matrices. The third row of every transform is (0, 0, 1), so it
// is set rather than summed: a sum would turn 0 times an infinite entry (the inverse of a scaling
// by 0) into an indeterminate third row.
transform::Matrix AffineProduct(const transform::Matrix& a, const transform::Matrix& b) {
    transform::Matrix r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            HBReal sum(0);
            for (int k = 0; k < 3; ++k) sum = sum + a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    }
    r[2] = {kZero, kZero, kOne};
    return r;
}

// The cosine and sine of a whole number of quarter turns, exactly, when the angle is one to
// within a few roundings: cos(pi/2) in doubles is 6e-17, not 0, and cos(3pi/2) is -1.8e-16,
// so a right angle taken as -pi/2 or as 3pi/2 (the same turn, reached by another sign or
// quadrant) would turn a direction to two slightly different ones. A line held at right
// angles to another must come out the same to the bit whichever way the turn is written,
// or a figure solved again (reopened, undone) writes other last places each time.
bool ExactQuarterTurn(HBReal angle, HBReal& c, HBReal& s) {
    if (!angle.IsFinite()) return false;
    const double value = angle.GetValue();
    constexpr double kQuarter = std::numbers::pi / 2;
    const double quarters = std::nearbyint(value / kQuarter);
    // No turn at all is left to the functions: the sine of a tiny angle is that angle.
    if (quarters == 0 || std::abs(quarters) > 1e6) return false;
    constexpr double kRoundings = 8 * std::numeric_limits<double>::epsilon();
    if (std::abs(value - quarters * kQuarter) > kRoundings * std::abs(value)) return false;
    static const double kCos[] = {1, 0, -1, 0};
    static const double kSin[] = {0, 1, 0, -1};
    const auto index = static_cast<std::size_t>(static_cast<long long>(quarters) & 3);
    c = HBReal(kCos[index]);
    s = HBReal(kSin[index]);
    return true;
}

}  // namespace

transform::transform()
    : m_{{{kOne, kZero, kZero}, {kZero, kOne, kZero}, {kZero, kZero, kOne}}},
      inv_(m_),
      determinant_(1),
      scale_(1) {}

transform::transform(const s_vector& r0, const s_vector& r1, const s_vector& t, const s_vector& s0,
                     const s_vector& s1, const s_vector& u)
    : m_{{{r0.x, r0.y, t.x}, {r1.x, r1.y, t.y}, {kZero, kZero, kOne}}},
      inv_{{{s0.x, s0.y, u.x}, {s1.x, s1.y, u.y}, {kZero, kZero, kOne}}} {
    UpdateDeterminant();
}

transform transform::RotationFromCosSin(HBReal c, HBReal s) {
    const HBReal minusS = HBReal::Negate(s);
    return transform({c, minusS}, {s, c}, {kZero, kZero}, {c, s}, {minusS, c}, {kZero, kZero});
}

transform transform::Rotation(HBReal angle) {
    HBReal c;
    HBReal s;
    if (ExactQuarterTurn(angle, c, s)) return RotationFromCosSin(c, s);
    return RotationFromCosSin(HBReal::Cos(angle), HBReal::Sin(angle));
}

transform transform::RotationBetween(s_vector a, s_vector b) {
    const HBReal d = a.x * b.x + a.y * b.y;
    const HBReal k = a.x * b.y - a.y * b.x;
    // The inverse of [[d, k], [-k, d]] is [[d, -k], [k, d]] / (d^2 + k^2); for unit vectors the
    // divisor is 1 and this is the transpose.
    const HBReal f = HBReal(1) / (d * d + k * k);
    const HBReal fd = d * f;
    const HBReal fk = k * f;
    return transform({d, k}, {HBReal::Negate(k), d}, {kZero, kZero}, {fd, HBReal::Negate(fk)},
                     {fk, fd}, {kZero, kZero});
}

transform transform::Scaling(HBReal sx, HBReal sy) {
    return transform({sx, kZero}, {kZero, sy}, {kZero, kZero},
                     {kOne * HBReal::Reciprocal(sx), kZero}, {kZero, kOne * HBReal::Reciprocal(sy)},
                     {kZero, kZero});
}

transform transform::UniformScaling(HBReal s) { return Scaling(s, s); }

transform transform::Translation(s_vector v) {
    return transform({kOne, kZero}, {kZero, kOne}, v, {kOne, kZero}, {kZero, kOne}, v.Negated());
}

transform transform::MirrorX() {
    const HBReal minusOne(-1);
    return transform({minusOne, kZero}, {kZero, kOne}, {kZero, kZero}, {minusOne, kZero},
                     {kZero, kOne}, {kZero, kZero});
}

transform transform::MirrorY() {
    const HBReal minusOne(-1);
    return transform({kOne, kZero}, {kZero, minusOne}, {kZero, kZero}, {kOne, kZero},
                     {kZero, minusOne}, {kZero, kZero});
}

transform transform::Compose(const transform& a, const transform& b) {
    transform r;
    r.m_ = AffineProduct(a.m_, b.m_);
    r.inv_ = AffineProduct(b.inv_, a.inv_);
    r.UpdateDeterminant();
    return r;
}

s_vector transform::ApplyToVector(const transform& t, s_vector v) {
    const transform::Matrix& m = t.m_;
    return {m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y};
}

s_point transform::ApplyToPoint(const transform& t, s_point p) {
    return s_point(ApplyToVector(t, p) + s_vector(t.m_[0][2], t.m_[1][2]));
}

s_line transform::ApplyToLine(const transform& t, s_line line) {
    // A line n.p + c = 0 maps through the inverse transposed: n' = i^T n, c' = (i02, i12).n + c.
    const transform::Matrix& i = t.inv_;
    const s_vector& n = line.n;
    s_line image(s_vector(i[0][0] * n.x + i[1][0] * n.y, i[0][1] * n.x + i[1][1] * n.y),
                 (i[0][2] * n.x + i[1][2] * n.y) + line.c);
    // A strong magnification leaves n' shorter than the 1e-6 below which a length counts as 0;
    // the exact power-of-two rescaling keeps such lines instead of replacing their normal.
    RescaleLineByPowerOfTwo(image);
    const HBReal length = image.n.Length();
    image.n.Normalize();  // a zero normal becomes (1, 0) and the constant stays
    if (HBReal::Abs(length) > HBReal(1e-12)) image.c = image.c * HBReal::Reciprocal(length);
    return image;
}

void transform::Invert() {
    std::swap(m_, inv_);
    UpdateDeterminant();
}

transform transform::Inverse() const {
    transform r(*this);
    r.Invert();
    return r;
}

void transform::UpdateDeterminant() {
    determinant_ = m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0];
    const HBReal magnitude = HBReal::Abs(determinant_);
    if (determinant_.IsIndeterminate()) {
        scale_ = determinant_;  // an undefined matrix has an undefined scale, not scale 0
    } else if (magnitude > HBReal(1e-12)) {
        scale_ = HBReal::Sqrt(magnitude);
    } else {
        scale_ = HBReal(0);
    }
}

}  // namespace qb
