/*
 * Finds a root of a function whose domain may be only partly known. The domain is first narrowed
 * to where the function has values, then a walker steps through it until a window yields a
 * bracket, and bisection refines that bracket. UnknownDomainRootFinder repeats such a solve on a
 * growing interval with growing tolerances. The interval helpers at the top serve these steps, and
 * results are written only on success.
 */
#include "engine/algebra/numeric/root_finder.h"

#include <cmath>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/variable_step_walker.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


// The walk of FindBracket: step 2% of the domain, grown below a relative chord
// deviation of 1%, shrunk above 10%.
constexpr double kBracketStepFraction = 0.02;
constexpr double kBracketGrowLimit = 0.01;
constexpr double kBracketShrinkLimit = 0.1;

// Tests the double as well as the kind, since a value of the finite kind can still hold an
// overflowed double.
bool IsFiniteInterval(const HBRealInterval& interval) {
    return interval.lower.IsFinite() && interval.upper.IsFinite() &&
           std::isfinite(interval.lower.GetValue()) && std::isfinite(interval.upper.GetValue());
}

}  // namespace

// Stretches about the centre: [2, 6] with factor 2 becomes [0, 8].
HBRealInterval Scaled(const HBRealInterval& interval, const HBReal& factor) {
    const HBReal centre = HBReal(0.5) * (interval.lower + interval.upper);
    const HBReal half = HBReal(0.5) * (interval.upper - interval.lower);
    return HBRealInterval(centre - factor * half, centre + factor * half);
}

HBRealInterval Intersection(const HBRealInterval& a, const HBRealInterval& b) {
    HBRealInterval r(a.lower < b.lower ? b.lower : a.lower, b.upper < a.upper ? b.upper : a.upper);
    // Disjoint intervals collapse to a point at the larger lower end: [0, 1] and [3, 4] give [3,
    // 3].
    if (r.upper < r.lower) r.upper = r.lower;
    return r;
}

HBRealInterval SampleValueRange(HBFunction& function, const HBReal& lower, const HBReal& upper,
                                const HBReal& step) {
    HBReal h = step;
    // A step close to zero is replaced by 2.5% of the width, which makes about 41 samples.
    if (HBReal::Abs(h) < HBReal(1e-8)) h = HBReal(0.025) * (upper - lower);
    HBRealInterval range(HBReal(0.0), HBReal(0.0));
    bool first = true;
    // The slack keeps the sample at the upper end when the summed steps land slightly past it.
    const HBReal end = upper + HBReal(1e-8);
    HBReal t = lower;
    for (int32_t i = 0; i < kMaxValueSamples && t <= end; ++i) {
        const HBReal v = function.Evaluate(t);
        if (v.IsFinite() && std::isfinite(v.GetValue())) {
            // The first finite value sets both ends, so the initial zeros do not leak into the
            // range; they are returned only when no sample is finite.
            if (first) {
                range = HBRealInterval(v, v);
                first = false;
            } else if (v > range.upper) {
                range.upper = v;
            } else if (v < range.lower) {
                range.lower = v;
            }
        }
        const HBReal next = t + h;
        // Covers a step lost to rounding beside a large t, and a negative one; either would
        // otherwise repeat or walk away from the end.
        if (!(next.GetValue() > t.GetValue())) break;  // a step that does not advance
        t = next;
    }
    return range;
}

// Tests n inner points and not the ends: [0, 10] with n = 4 gives 2, 4, 6 and 8. An infinite value
// counts as defined. On failure the returned point is the last one tested, so callers must look at
// status.
HBReal FindDefinedPoint(HBFunction& function, const HBReal& lower, const HBReal& upper, int32_t n,
                        int& status) {
    const HBReal d = (upper - lower) * HBReal::Reciprocal(HBReal(n + 1));
    HBReal t = lower;
    for (int32_t i = 0; i < n; ++i) {
        t = t + d;
        if (!function.Evaluate(t).IsIndeterminate()) {
            status = kSearchFound;
            return t;
        }
    }
    status = kSearchFailed;
    return t;
}

HBRealInterval FindDomain(HBFunction& function, const HBReal& lower, const HBReal& upper,
                          const HBReal& tolerance) {
    const HBReal fa = function.Evaluate(lower);
    const HBReal fb = function.Evaluate(upper);
    const bool aUndefined = fa.IsIndeterminate();
    const bool bUndefined = fb.IsIndeterminate();
    if (aUndefined && bUndefined) {
        int status = kSearchFailed;
        const HBReal m = FindDefinedPoint(function, lower, upper, 50, status);
        // No defined point among the 50 tested: the whole interval is returned, just as for a
        // function defined at both ends.
        if (status != kSearchFound) return HBRealInterval(lower, upper);
        // Each half has exactly one undefined end now, so neither call recurses.
        return HBRealInterval(FindDomain(function, lower, m, tolerance).lower,
                              FindDomain(function, m, upper, tolerance).upper);
    }
    // Only the ends are looked at here, so a gap inside the interval goes unnoticed.
    if (!aUndefined && !bUndefined) return HBRealInterval(lower, upper);

    DomainBoundaryEvaluator evaluator(tolerance);
    BisectionSearch search(lower, upper, fa, fb, function, evaluator);
    search.Run();
    // The search keeps one defined end throughout.
    const bool middleDefined = !search.F(1).IsIndeterminate();
    // Returns a point where the function is defined: the middle if it has a value, otherwise the
    // outer point on the defined side. For a square root on [-1, 1] the lower end is undefined, so
    // the choice is between T(1) and T(2), and the result lies at or just above 0.
    if (aUndefined) return HBRealInterval(middleDefined ? search.T(1) : search.T(2), upper);
    return HBRealInterval(lower, middleDefined ? search.T(1) : search.T(0));
}

// --- BisectionRootFinder -------------------------------------------------------------

int BisectionRootFinder::Solve(const HBReal& lower, const HBReal& upper, HBReal& result) {
    RootEvaluator evaluator(xTolerance_, fTolerance_);
    BisectionSearch search(lower, upper, function_, evaluator);
    const int code = search.Run();
    if (code == kSearchFound) result = search.T(1);
    return code;
}

// Looks for a sign change between neighbouring points first, which needs no further evaluations.
// Only a window of one sign with an extreme in its middle costs a golden-section search.
int BisectionRootFinder::CheckWindow(const RootBracketFinder& walker, HBRealInterval& bracket) {
    const HBReal zero(0.0);
    const HBReal& t0 = walker.T(0);
    const HBReal& t1 = walker.T(1);
    const HBReal& t2 = walker.T(2);
    const HBReal& f0 = walker.F(0);
    const HBReal& f1 = walker.F(1);
    const HBReal& f2 = walker.F(2);
    // A point where the function is undefined carries no sign: its value (0) would
    // count as non-positive and make a bracket of any positive neighbour.
    if (f0.IsIndeterminate() || f1.IsIndeterminate() || f2.IsIndeterminate()) {
        return kSearchFailed;
    }
    int sign = 0;
    // Zero belongs to the other branch, so a root exactly at t0 is bracketed when a neighbour is
    // positive: values 0, 2, 3 give [t0, t1]. Values 3, 1, -2 give [t1, t2].
    if (f0 > zero) {
        if (f1 < zero) {
            bracket = HBRealInterval(t0, t1);
            return kSearchFound;
        }
        if (f2 < zero) {
            bracket = HBRealInterval(t1, t2);
            return kSearchFound;
        }
        // A dip of a positive function: does its least value reach zero?
        if (f1 < f0 - HBReal(1e-12) && f1 < f2 - HBReal(1e-12)) sign = -1;
    } else {
        if (f1 > zero) {
            bracket = HBRealInterval(t0, t1);
            return kSearchFound;
        }
        if (f2 > zero) {
            bracket = HBRealInterval(t1, t2);
            return kSearchFound;
        }
        // A rise of a non-positive function: does its largest value reach zero?
        if (f1 > f0 - HBReal(1e-8) && f1 > f2 - HBReal(1e-8)) sign = +1;
    }
    // The dip test wants the middle clearly below both neighbours, by 1e-12. The rise test lets it
    // lie up to 1e-8 below them, so a level window such as 0, 0, 0 is searched too.
    if (sign == 0) return kSearchFailed;
    SignChangeEvaluator evaluator(walker.Tolerance(), sign);
    GoldenSectionSearch search(t0, t2, function_, evaluator);
    if (search.Run() != kSearchFound) return kSearchFailed;
    // Pairs t0, which has the window's own sign, with the point the search stopped at. Take (x -
    // 1)^2 - 0.01 sampled at 0, 0.8 and 1.6: all three values are positive, the dip lies between
    // the roots 0.9 and 1.1, and the bracket runs from 0 into that dip, so it holds 0.9. The
    // second root is not reported.
    bracket = HBRealInterval(t0, search.T(1));
    return kSearchFound;
}

int BisectionRootFinder::FindBracket(HBRealInterval& bracket) {
    // Infinite or overflowing ends give no walk that could end.
    if (!IsFiniteInterval(interval_)) return kSearchFailed;
    // Narrowing first bases the step on the part that has values: a domain of width 5 inside an
    // interval of width 100 is walked with an initial step of 0.1, not 2.
    const HBRealInterval domain =
        FindDomain(function_, interval_.lower, interval_.upper, xTolerance_);
    const HBReal step = HBReal(kBracketStepFraction) * (domain.upper - domain.lower);
    RootBracketFinder walker(function_, domain.lower, domain.upper, step, HBReal(kBracketGrowLimit),
                             HBReal(kBracketShrinkLimit), xTolerance_);
    // The first window that yields a bracket ends the walk; further roots are not looked for.
    while (walker.Step()) {
        if (CheckWindow(walker, bracket) == kSearchFound) return kSearchFound;
    }
    return kSearchFailed;
}

int BisectionRootFinder::SolveInUnknownDomain(HBReal& result) {
    HBRealInterval bracket;
    if (FindBracket(bracket) != kSearchFound) return kSearchFailed;
    return Solve(bracket.lower, bracket.upper, result);
}

// --- UnknownDomainRootFinder ---------------------------------------------------------

void UnknownDomainRootFinder::AdjustRange() {
    const HBReal width = interval_.upper - interval_.lower;
    const HBReal zero(0.0);
    if (rangeKind_ == 1 && interval_.lower < zero) {
        interval_.lower = zero;
        const HBReal half = HBReal(0.5) * width;
        if (interval_.upper < half) interval_.upper = half;
    } else if (rangeKind_ == 2 && interval_.upper > zero) {
        interval_.upper = zero;
        const HBReal half = -(HBReal(0.5) * width);
        if (half < interval_.lower) interval_.lower = half;
    }
}

int UnknownDomainRootFinder::SolveNumerically(HBReal& result) {
    // Kind 3 gets a single try on [0, pi], with neither growth nor use of maxTries_.
    if (rangeKind_ == 3) {
        interval_ = HBRealInterval(HBReal(0.0), HBReal(kPi));
        return Solve(interval_.lower, interval_.upper, xTolerance_, fTolerance_, result);
    }
    if (maxTries_ < 1) return kSearchFailed;
    int code = kSearchFailed;
    for (int32_t tries = 0; tries < maxTries_; ++tries) {
        // Has to run in every round, because scaling about the centre pushes an end back across
        // zero: [0, 10] with factor 2 becomes [-5, 15], which kind 1 cuts to [0, 15].
        AdjustRange();
        code = Solve(interval_.lower, interval_.upper, xTolerance_, fTolerance_, result);
        // Interval and tolerances are members and grow even after a successful try, so another
        // call goes on from the enlarged values.
        interval_ = Scaled(interval_, growthFactor_);
        xTolerance_ = xTolerance_ * growthFactor_;
        fTolerance_ = fTolerance_ * growthFactor_;
        if (code == kSearchFound) break;
    }
    return code;
}

int UnknownDomainBisectionRootFinder::Solve(const HBReal& lower, const HBReal& upper,
                                            const HBReal& xTolerance, const HBReal& fTolerance,
                                            HBReal& result) {
    // The inner finder is set up anew for each try, since it works on its own interval and
    // tolerances and would otherwise repeat the previous search.
    inner_.SetInterval(HBRealInterval(lower, upper));
    inner_.SetTolerances(xTolerance, fTolerance);
    return inner_.SolveInUnknownDomain(result);
}

}  // namespace qb
