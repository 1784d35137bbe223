#pragma once

// General members of the HBFunction family (hb_function.h):
//
//   HBChordGradient         the slope of the chord from a fixed point of a function
//   HBApproximateDerivative the derivative as the extrapolated limit of chord slopes
//   LimitEvaluator          one- and two-sided limits by Neville extrapolation
//   HBInterpolatingFunction sample points of a function (abstract)
//   HBLagrange              the interpolating polynomial through them (Neville)
//
// All arithmetic is HBReal arithmetic: coinciding abscissas and vanishing differences
// give infinite or indeterminate values by its rules, never a trap.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"

namespace qb {

// (f(x) - y0) * (1 / (x - x0)) with y0 = f(x0), computed once at construction.
class HBChordGradient final : public HBFunction {
  public:
    // The function is not owned and must outlive the gradient.
    HBChordGradient(HBFunction& function, const HBReal& x0)
        : function_(function), x0_(x0), y0_(function.Evaluate(x0)) {}

    HBReal Evaluate(const HBReal& x) override;
    // For the same function and x0; y0 is evaluated again.
    std::unique_ptr<HBFunction> Clone() const override;

  private:
    HBFunction& function_;
    HBReal x0_;
    HBReal y0_;
};

// The derivative of the given order: the limit at x of the chord slopes from x (of the
// derivative of one order less, for orders above 1). A limit that does not settle gives
// an indeterminate value. Order 0 or below is the function itself.
class HBApproximateDerivative final : public HBFunction {
  public:
    // The function is not owned and must outlive the derivative.
    HBApproximateDerivative(HBFunction& function, int32_t order)
        : function_(function), order_(order) {}

    HBReal Evaluate(const HBReal& x) override;
    std::unique_ptr<HBFunction> Clone() const override;

  private:
    HBFunction& function_;
    int32_t order_;
};

inline constexpr int kLimitConverged = 2;
inline constexpr int kLimitFailed = 1;

// The limit of a function at a point. A short-lived record: the function is not owned.
struct LimitEvaluator {
    HBFunction& function;
    HBReal point;
    // 0 for a two-sided limit (kept for the callers; Limit is always two-sided).
    int32_t side = 0;

    // f(point) when finite; otherwise the two one-sided limits, averaged when both
    // converge to finite values (equal infinities give that infinity). status:
    // kLimitConverged or kLimitFailed (the result is then indeterminate).
    HBReal Limit(int& status);
    // The limit from the side of direction (-1 or +1): f at point + h for h = 1e-4 x
    // direction halved up to ten times, extrapolated to h = 0 through the last six
    // samples at most. At most 11 evaluations. A non-finite sample fails at once.
    HBReal OneSidedLimit(int& status, int direction);
};

// Samples (xs[i], ys[i]) of a function, copied at construction.
class HBInterpolatingFunction : public HBFunction {
  public:
    int32_t Count() const { return static_cast<int32_t>(xs_.size()); }
    const std::vector<HBReal>& Xs() const { return xs_; }
    const std::vector<HBReal>& Ys() const { return ys_; }

  protected:
    // count entries of each array (none when count <= 0).
    HBInterpolatingFunction(const HBReal* xs, const HBReal* ys, int32_t count);

    std::vector<HBReal> xs_;
    std::vector<HBReal> ys_;
};

// The interpolating polynomial through the samples, evaluated by Neville's algorithm;
// the last correction is kept as the error estimate.
class HBLagrange : public HBInterpolatingFunction {
  public:
    HBLagrange(const HBReal* xs, const HBReal* ys, int32_t count)
        : HBInterpolatingFunction(xs, ys, count) {}

    // The polynomial's value at x; 0 when there are no samples.
    HBReal Evaluate(const HBReal& x) override;
    std::unique_ptr<HBFunction> Clone() const override;

    // The index of the sample nearest x (the first of equally near ones); 0 for fewer
    // than two samples.
    int32_t ClosestIndex(const HBReal& x) const;
    // The last correction of the latest evaluation (0 before any).
    const HBReal& ErrorEstimate() const { return errorEstimate_; }

  protected:
    // c[i] = d[i] = ys[i] for i < n.
    virtual void InitTableau(std::vector<HBReal>& c, std::vector<HBReal>& d, int32_t n) const;
    // One entry of column m of Neville's tableau at x.
    virtual void UpdateTableau(std::vector<HBReal>& c, std::vector<HBReal>& d, const HBReal& x,
                               int32_t i, int32_t m) const;

  private:
    HBReal errorEstimate_ = HBReal(0.0);
};

}  // namespace qb
