#pragma once

// Newton's method for a square system F(x) = targets in n variables, with the Jacobian
// supplied by an MVEvaluator (the symbolic one evaluates expressions and their
// simplified partial derivatives; see sym_scalar_mv_evaluator.h). The engine uses it
// while a point is dragged along a parametric curve.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/numeric/hbreal.h"

namespace qb {

// Values and Jacobian of a system of n functions in n variables.
class MVEvaluator {
  public:
    MVEvaluator() = default;
    MVEvaluator(const MVEvaluator&) = delete;
    MVEvaluator& operator=(const MVEvaluator&) = delete;
    virtual ~MVEvaluator() = default;

    // The function values f[0..n) and the Jacobian J[0..n*n) at x[0..n), row-major:
    // J[i * n + j] = dF_i / dx_j.
    virtual void Evaluate(std::span<const HBReal> x, std::span<HBReal> f,
                          std::span<HBReal> jacobian) = 0;
    // n, the number of variables.
    virtual int32_t Dimension() const = 0;
    virtual int32_t FunctionCount() const = 0;
};

// An owned array of HBReals with its count.
class HBRealArray {
  public:
    // count zeros (none for a count <= 0).
    explicit HBRealArray(int32_t count) : values_(count > 0 ? count : 0, HBReal(0.0)) {}
    // A copy of the values.
    explicit HBRealArray(std::span<const HBReal> values) : values_(values.begin(), values.end()) {}

    int32_t Count() const { return static_cast<int32_t>(values_.size()); }
    HBReal& operator[](int32_t i) { return values_[i]; }
    const HBReal& operator[](int32_t i) const { return values_[i]; }
    HBReal* Data() { return values_.data(); }
    std::span<HBReal> Span() { return values_; }
    std::span<const HBReal> Span() const { return values_; }

    // a[i] := a[i] - other[i] over the common length.
    void SubtractInPlace(const HBRealArray& other);
    // The sum of |a[i]|.
    HBReal SumOfAbs() const;
    // Copies the values into destination (its first Count() entries).
    void CopyTo(std::span<HBReal> destination) const;
    // Whether every entry is of the finite kind and a finite double.
    bool AllFinite() const;

  private:
    std::vector<HBReal> values_;
};

inline constexpr int kNewtonConverged = 2;
inline constexpr int kNewtonFailed = 1;

class NewtonSolver {
  public:
    // The evaluator is not owned.
    explicit NewtonSolver(MVEvaluator& evaluator) : evaluator_(evaluator) {}

    // Up to maxIterations Newton steps from x towards F(x) = targets: converged when
    // the sum of the residuals' magnitudes drops below fTolerance or a step's sum of
    // magnitudes below xTolerance. kNewtonConverged with the solution in x, or
    // kNewtonFailed with x unchanged: also when the Jacobian is singular, when a value
    // or a step is not finite, or when the spans are shorter than the dimension.
    int Solve(std::span<const HBReal> targets, std::span<HBReal> x, int32_t maxIterations,
              const HBReal& fTolerance, const HBReal& xTolerance);

  private:
    MVEvaluator& evaluator_;
};

}  // namespace qb
