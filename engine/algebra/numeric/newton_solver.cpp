/*
 * Solves F(x) = targets by repeated linearisation on a working copy of the start point. Each round
 * evaluates values and Jacobian, turns the values into residuals, solves for the step and
 * subtracts it. The caller's x is written only after convergence, so every failing return leaves
 * it as it was.
 */
#include "engine/algebra/numeric/newton_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/algebra/numeric/linear_system.h"

namespace qb {

// --- HBRealArray -------------------------------------------------------------------------

void HBRealArray::SubtractInPlace(const HBRealArray& other) {
    // Stops at the shorter array, so unequal counts leave the tail of this one unchanged.
    const int32_t n = std::min(Count(), other.Count());
    for (int32_t i = 0; i < n; ++i) values_[i] = values_[i] - other.values_[i];
}

HBReal HBRealArray::SumOfAbs() const {
    HBReal sum(0.0);
    for (const HBReal& v : values_) sum = sum + HBReal::Abs(v);
    return sum;
}

void HBRealArray::CopyTo(std::span<HBReal> destination) const {
    std::copy_n(values_.begin(), std::min<std::size_t>(values_.size(), destination.size()),
                destination.begin());
}

bool HBRealArray::AllFinite() const {
    return std::all_of(values_.begin(), values_.end(),
                       [](const HBReal& v) { return v.IsFinite() && std::isfinite(v.GetValue()); });
}

// --- NewtonSolver ----------------------------------------------------------------------------

int NewtonSolver::Solve(std::span<const HBReal> targets, std::span<HBReal> x, int32_t maxIterations,
                        const HBReal& fTolerance, const HBReal& xTolerance) {
    const int32_t n = evaluator_.Dimension();
    if (maxIterations <= 0 || n <= 0) return kNewtonFailed;
    if (std::ssize(targets) < n || std::ssize(x) < n) return kNewtonFailed;
    HBRealArray jacobian(n * n);
    HBRealArray residual(n);
    HBRealArray dx(n);
    HBRealArray point(x.first(n));
    const HBRealArray target(targets.first(n));
    for (int32_t k = 0; k < maxIterations; ++k) {
        // Has to refill both arrays each round, because the elimination below overwrites the
        // Jacobian and the residual.
        evaluator_.Evaluate(point.Span(), residual.Span(), jacobian.Span());
        residual.SubtractInPlace(target);
        // A residual that is not a finite number gives no direction to go.
        if (!residual.AllFinite()) return kNewtonFailed;
        if (residual.SumOfAbs() < fTolerance) break;
        // A singular Jacobian gives no step either: repeating an older step (or none)
        // would walk off or report the start as a solution.
        int singular = 0;
        // Solves J dx = F(x) - target, hence the subtraction of dx. For F = x * x, target 4 and x
        // = 3, the residual is 5, J is 6, dx is about 0.833 and the next point about 2.167.
        SolveLinearSystem(n, jacobian.Data(), residual.Data(), dx.Data(), &singular, n);
        if (singular != 0 || !dx.AllFinite()) return kNewtonFailed;
        const HBReal stepSize = dx.SumOfAbs();
        point.SubtractInPlace(dx);
        if (!point.AllFinite()) return kNewtonFailed;
        if (stepSize < xTolerance) break;
        // A last step that is still too long counts as failure; the point it reached is not
        // evaluated again.
        if (k + 1 == maxIterations) return kNewtonFailed;
    }
    point.CopyTo(x);
    return kNewtonConverged;
}

}  // namespace qb
