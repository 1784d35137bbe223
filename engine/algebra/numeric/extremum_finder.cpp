#include "engine/algebra/numeric/extremum_finder.h"

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/break_search.h"
#include "engine/algebra/numeric/root_finder.h"

namespace qb {

namespace {

// The walk of FindGlobal: step 1% of the domain; grow and shrink limits relative to it.
constexpr double kMinStepFraction = 0.01;
constexpr double kMinGrowFactor = 0.1;
constexpr double kMinShrinkFactor = 7.0;

constexpr double kModerateSlope = 100.0;
constexpr double kCoincidentParameters = 1e-8;

}  // namespace

// --- MinBracketFinder ----------------------------------------------------------------

MinBracketFinder::MinBracketFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                                   int sign, const HBReal& step, const HBReal& growLimit,
                                   const HBReal& shrinkLimit, const HBReal& tolerance)
    : BracketFindingWalker(function, lower, upper, step, false, growLimit, shrinkLimit, tolerance),
      sign_(sign) {
    Begin();
}

int MinBracketFinder::IsBracket() const {
    const HBReal middle = sign_ * F(1);
    return middle > sign_ * F(0) && middle > sign_ * F(2) ? kSearchFound : kSearchFailed;
}

// --- ApproximateMaxMinFinder -----------------------------------------------------------

ApproximateMaxMinFinder::ApproximateMaxMinFinder(HBFunction& function, const HBReal& lower,
                                                 const HBReal& upper, const HBReal& step,
                                                 const HBReal& growLimit, const HBReal& shrinkLimit,
                                                 const HBReal& tolerance)
    : BracketFindingWalker(function, lower, upper, step, false, growLimit, shrinkLimit, tolerance) {
    Begin();
}

bool ApproximateMaxMinFinder::SlopeIsModerate() const {
    const HBReal dt = T(1) - T(0);
    if (HBReal::Abs(dt) < HBReal(kCoincidentParameters)) return false;
    return HBReal::Abs((F(1) - F(0)) / dt) <= HBReal(kModerateSlope);
}

int ApproximateMaxMinFinder::Scan(HBReal& smallest, HBReal& largest) {
    if (HBReal::Abs(Tolerance()) < HBReal(kCoincidentParameters)) return 1;
    bool first = true;
    while (Step()) {
        const HBReal& f1 = F(1);
        // The walk goes on while its window starts inside the interval, so the last
        // windows reach past the upper end: values there are no values of the interval.
        if (T(1) > Upper() + HBReal(kCoincidentParameters)) continue;
        if (!SlopeIsModerate() || !f1.IsFinite()) continue;
        if (first) {
            smallest = f1;
            largest = f1;
            first = false;
        } else if (f1 > largest) {
            largest = f1;
        } else if (f1 < smallest) {
            smallest = f1;
        }
    }
    return 0;
}

// --- MinFinder -----------------------------------------------------------------------

int MinFinder::FindGlobal(HBReal& x, HBReal& v) {
    const HBRealInterval domain =
        FindDomain(function_, interval_.lower, interval_.upper, tolerance_);
    const HBReal step = HBReal(kMinStepFraction) * (domain.upper - domain.lower);
    MinBracketFinder walker(function_, domain.lower, domain.upper, sign_, step,
                            HBReal(kMinGrowFactor) * step, HBReal(kMinShrinkFactor) * step,
                            tolerance_);
    const HBReal sign(sign_);
    int result = kSearchFailed;
    while (walker.Step()) {
        // A minimum halfway between two samples of equal value (the middle of a symmetric
        // interval) gives windows whose middle only ties with one end: the first of them,
        // whose middle is below its start and level with its end, brackets it.
        const bool tiedAtEnd = sign * walker.F(1) > sign * walker.F(0) && walker.F(1) == walker.F(2);
        if (walker.IsBracket() != kSearchFound && !tiedAtEnd) continue;
        HBReal xr;
        HBReal vr;
        if (Refine(walker.T(0), walker.T(1), walker.T(2), xr, vr) != kSearchFound) continue;
        if (result != kSearchFound || sign * vr > sign * v) {
            x = xr;
            v = vr;
            result = kSearchFound;
        }
    }
    // The ends of the domain compete with the interior extremum (or stand in for it).
    // They are compared in the direction of the search, in the kind-aware order: the
    // smaller value wins for a minimum, the larger for a maximum; indeterminate never.
    const HBReal fa = function_.Evaluate(domain.lower);
    const HBReal fb = function_.Evaluate(domain.upper);
    const bool maximum = sign_ > 0;
    const auto better = [maximum](const HBReal& a, const HBReal& b) {
        return maximum ? b < a : a < b;
    };
    if (result != kSearchFound) {
        x = domain.upper;
        v = fb;
        if (better(fa, fb)) {
            x = domain.lower;
            v = fa;
        }
    } else {
        if (better(fa, v)) {
            x = domain.lower;
            v = fa;
        }
        if (better(fb, v)) {
            x = domain.upper;
            v = fb;
        }
    }
    return result;
}

int GoldenSectionMinFinder::Refine(const HBReal& t0, const HBReal& t1, const HBReal& t2, HBReal& x,
                                   HBReal& v) {
    OptimumEvaluator evaluator(tolerance_, sign_);
    GoldenSectionSearch search(t0, t1, t2, function_, evaluator);
    const int code = search.Run();
    if (code == kSearchFound) {
        x = search.T(1);
        v = search.F(1);
    }
    return code;
}

}  // namespace qb
