/*
 * Builds derivatives out of chord slopes, limits and polynomial extrapolation. A derivative wraps
 * its function in a chord gradient anchored at x and asks for the limit at x, where the slope
 * itself has no finite value. The limit samples the slope ever closer from both sides and lets
 * HBLagrange extrapolate the samples to offset zero. The wrappers hold references, so the wrapped
 * function has to outlive them.
 */
#include "engine/algebra/numeric/numeric_functions.h"

#include <algorithm>
#include <array>

namespace qb {

namespace {

// Ten halvings take the offset from 1e-4 down to about 1e-7, still far above the 1e-12 at which an
// HBReal reciprocal becomes infinite.
constexpr double kFirstLimitStep = 0.0001;
constexpr int kLimitHalvings = 10;
constexpr int kLimitSamplesUsed = 5;  // extrapolation through u + 1 <= 6 samples
constexpr double kLimitTolerance = 1e-5;

}  // namespace

// --- HBChordGradient -------------------------------------------------------------------

HBReal HBChordGradient::Evaluate(const HBReal& x) {
    // At x = x0 the reciprocal is infinite, so the slope is not finite there; this is what sends
    // Limit on to the one-sided limits.
    return (function_.Evaluate(x) - y0_) * HBReal::Reciprocal(x - x0_);
}

std::unique_ptr<HBFunction> HBChordGradient::Clone() const {
    return std::make_unique<HBChordGradient>(function_, x0_);
}

// --- HBApproximateDerivative ----------------------------------------------------------

HBReal HBApproximateDerivative::Evaluate(const HBReal& x) {
    if (order_ < 1) return function_.Evaluate(x);
    int status = kLimitFailed;
    if (order_ == 1) {
        HBChordGradient chord(function_, x);
        return LimitEvaluator{chord, x, 0}.Limit(status);
    }
    // Orders above 1 recurse, and the cost multiplies. One level evaluates its function at most 24
    // times (anchor, point, 11 samples on each side), so order 2 can need 24 * 24 = 576
    // evaluations.
    HBApproximateDerivative lower(function_, order_ - 1);
    HBChordGradient chord(lower, x);
    return LimitEvaluator{chord, x, 0}.Limit(status);
}

std::unique_ptr<HBFunction> HBApproximateDerivative::Clone() const {
    return std::make_unique<HBApproximateDerivative>(function_, order_);
}

// --- LimitEvaluator ---------------------------------------------------------------------

HBReal LimitEvaluator::Limit(int& status) {
    const HBReal v = function.Evaluate(point);
    if (v.IsFinite()) {
        status = kLimitConverged;
        return v;
    }
    int leftStatus = kLimitFailed;
    int rightStatus = kLimitFailed;
    const HBReal r = OneSidedLimit(leftStatus, -1);
    const HBReal s = OneSidedLimit(rightStatus, +1);
    // Both sides must settle, but their values are not compared: |x| at 0 has slopes -1 and +1 and
    // gets the derivative 0.
    if (leftStatus == kLimitConverged && rightStatus == kLimitConverged &&
        r.GetKind() == s.GetKind()) {
        status = kLimitConverged;
        if (r.IsInfinite()) return r;
        return (r + s) * HBReal(0.5);
    }
    status = kLimitFailed;
    return HBReal(HBReal::Kind::Indeterminate);
}

HBReal LimitEvaluator::OneSidedLimit(int& status, int direction) {
    std::array<HBReal, kLimitHalvings + 2> h{};
    std::array<HBReal, kLimitHalvings + 2> v{};
    status = kLimitFailed;
    h[0] = HBReal(direction * kFirstLimitStep);
    v[0] = function.Evaluate(point + h[0]);
    if (!v[0].IsFinite()) return v[0];
    for (int t = 1; t <= kLimitHalvings; ++t) {
        h[t] = HBReal(0.5) * h[t - 1];
        v[t] = function.Evaluate(point + h[t]);
        if (!v[t].IsFinite()) return v[t];
        // Uses the newest samples only: two at t = 1, six at t = 5, and samples 2 to 7 at t = 7.
        const int u = std::min(t, kLimitSamplesUsed);
        HBLagrange extrapolation(&h[t - u], &v[t - u], u + 1);
        const HBReal estimate = extrapolation.Evaluate(HBReal(0.0));
        if (HBReal::Abs(extrapolation.ErrorEstimate()) < HBReal(kLimitTolerance)) {
            status = kLimitConverged;
            return estimate;
        }
        // Second way to settle: two successive raw samples agree although the extrapolation's
        // error is still too large.
        if (HBReal::Abs(v[t] - v[t - 1]) < HBReal(kLimitTolerance)) {
            status = kLimitConverged;
            return v[t];
        }
    }
    // Nothing settled; status is still kLimitFailed, so this value is only the last sample.
    return v[kLimitHalvings];
}

// --- HBInterpolatingFunction and HBLagrange -------------------------------------------

HBInterpolatingFunction::HBInterpolatingFunction(const HBReal* xs, const HBReal* ys,
                                                 int32_t count) {
    if (count <= 0) return;
    xs_.assign(xs, xs + count);
    ys_.assign(ys, ys + count);
}

int32_t HBLagrange::ClosestIndex(const HBReal& x) const {
    const int32_t n = Count();
    if (n < 2) return 0;
    int32_t best = 0;
    HBReal bestDistance = HBReal::Abs(x - xs_[0]);
    for (int32_t i = 1; i < n; ++i) {
        const HBReal distance = HBReal::Abs(x - xs_[i]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void HBLagrange::InitTableau(std::vector<HBReal>& c, std::vector<HBReal>& d, int32_t n) const {
    for (int32_t i = 0; i < n; ++i) {
        c[i] = ys_[i];
        d[i] = ys_[i];
    }
}

// Works in place, so i must ascend: c[i + 1] and d[i] still have to hold column m - 1 when they
// are read. For samples (1, 1) and (2, 4) at x = 0, w is 3 and den is 3 / (1 - 2) = -3, which
// gives c = -3 and d = -6.
void HBLagrange::UpdateTableau(std::vector<HBReal>& c, std::vector<HBReal>& d, const HBReal& x,
                               int32_t i, int32_t m) const {
    const HBReal ho = xs_[i] - x;
    const HBReal hp = xs_[i + m] - x;
    const HBReal w = c[i + 1] - d[i];
    const HBReal den = w * HBReal::Reciprocal(ho - hp);
    d[i] = hp * den;
    c[i] = ho * den;
}

HBReal HBLagrange::Evaluate(const HBReal& x) {
    const int32_t n = Count();
    if (n == 0) return HBReal(0.0);
    std::vector<HBReal> c(n);
    std::vector<HBReal> d(n);
    int32_t ns = ClosestIndex(x);
    InitTableau(c, d, n);
    HBReal y = ys_[ns];
    // From here ns is the index just below the path through the tableau.
    --ns;
    for (int32_t m = 1; m < n; ++m) {
        for (int32_t i = 0; i < n - m; ++i) UpdateTableau(c, d, x, i, m);
        HBReal dy;
        // Picks the correction that keeps the path near the middle of the tableau. With ns = -1
        // the test is always true, as n - m is at least 1, so d[-1] is never read. In the example
        // of UpdateTableau, y goes from 1 to 1 - 3 = -2, the line's value at 0.
        if (2 * (ns + 1) < n - m) {
            dy = c[ns + 1];
        } else {
            dy = d[ns];
            --ns;
        }
        // The last pass leaves the final correction here. A single sample makes no pass and leaves
        // the earlier estimate in place.
        errorEstimate_ = dy;
        y = dy + y;
    }
    return y;
}

std::unique_ptr<HBFunction> HBLagrange::Clone() const {
    return std::make_unique<HBLagrange>(xs_.data(), ys_.data(), Count());
}

}  // namespace qb
