/*
 * Locates a break of a function inside three sampled points. Find first handles a bracket with
 * exactly one undefined end, by bisection; otherwise DetectJump must see a sharp bend, and an
 * infinite end is then taken as the break. Failing that, a bisection looks for a jump between the
 * two sides, and if it gives up a golden-section search looks for a peak or trough that keeps
 * sharpening. The two asymptote evaluators tighten their own thresholds as they go, so each object
 * serves a single search.
 */
#include "engine/algebra/numeric/break_search.h"

namespace qb {

int TwoSidedAsymptoteEvaluator::Evaluate(const BisectionSearch& search, int& side) {
    const HBReal& f1 = search.F(1);
    if (f1.IsInfinite()) return kSearchFound;
    if (f1.IsIndeterminate()) return kSearchFailed;
    const HBReal left = f1 - search.F(0);
    const HBReal right = search.F(2) - f1;
    const HBReal zero(0.0);
    HBReal best;
    if (left * direction_ > zero) {
        if (right * direction_ > zero) return kSearchFailed;  // both halves move: no jump
        best = left;
        side = 0;
    } else {
        best = right;
        side = 1;
    }
    // A real jump keeps its full height however narrow the bracket gets, while the change of a
    // continuous function shrinks with it. The kept half must therefore change at least as much as
    // the last one did.
    if (best * direction_ < jump_ * direction_) return kSearchFailed;  // continuous
    jump_ = best;
    return search.T(1) - search.T(0) < tolerance_ ? kSearchFound : kSearchGoOn;
}

int OneSidedAsymptoteEvaluator::Evaluate(const GoldenSectionSearch& search, int& side) {
    const GoldenSectionChoice choice = ChooseGoldenSectionSide(search, sign_);
    side = choice.side;
    const HBReal& fp = search.F(choice.p);
    if (fp.IsInfinite()) return kSearchFound;
    const HBReal& tp = search.T(choice.p);
    const HBReal leftSlope = (fp - search.F(0)) / (tp - search.T(0));
    const HBReal rightSlope = (search.F(3) - fp) / (search.T(3) - tp);
    // This is half the second divided difference, signed so that a peak or trough sought counts as
    // positive. For -x^2 it stays 0.5 at every width, whereas near a pole it grows as the bracket
    // closes.
    const HBReal k = HBReal(0.5) * (leftSlope - rightSlope) * sign_ *
                     HBReal::Reciprocal(search.T(3) - search.T(0));
    if (k < curvature_) return kSearchFailed;  // an ordinary extremum
    curvature_ = k;
    return choice.width < tolerance_ ? kSearchFound : kSearchGoOn;
}

// Has no test that fails, so Run reports failure only when the step cap is reached.
int OptimumEvaluator::Evaluate(const GoldenSectionSearch& search, int& side) {
    const GoldenSectionChoice choice = ChooseGoldenSectionSide(search, sign_);
    side = choice.side;
    if (search.F(choice.p).IsInfinite()) return kSearchFound;
    return choice.width < tolerance_ ? kSearchFound : kSearchGoOn;
}

bool DetectJump(const std::array<HBReal, 3>& t, const std::array<HBReal, 3>& f,
                const HBReal& jumpFactor, JumpCandidate& candidate) {
    const HBReal s1 = (f[1] - f[0]) / (t[1] - t[0]);
    const HBReal s2 = (f[2] - f[1]) / (t[2] - t[1]);
    const HBReal c = HBReal(0.5) * (s2 - s1);
    HBReal m = (HBReal::Abs(f[0]) + HBReal::Abs(f[1]) + HBReal::Abs(f[2])) *
               HBReal::Reciprocal(HBReal(3.0));
    if (m < HBReal(1.0)) m = HBReal(1.0);
    // For t = 0, 1, 2 and f = 0, 5, 0 the slopes are 5 and -5, so c = -5 and m = 5/3. A jumpFactor
    // of 2 asks for 10/3, and the bend passes.
    if (HBReal::Abs(c) < jumpFactor * m) return false;  // small bend for values this size
    if (s1 * s2 > HBReal(0.0)) return false;            // steep but monotone
    // A downward bend is a peak, so +1 makes the later search climb.
    candidate.side = c < HBReal(0.0) ? +1 : -1;
    candidate.curvature = HBReal::Abs(c);
    return true;
}

bool BreakSearch::Find(const std::array<HBReal, 3>& t, const std::array<HBReal, 3>& f,
                       HBReal& breakAt) {
    if (f[0].IsIndeterminate() != f[2].IsIndeterminate()) {
        DomainBoundaryEvaluator evaluator(tolerance_);
        BisectionSearch search(t[0], t[2], f[0], f[2], function_, evaluator);
        if (search.Run() != kSearchFound) return false;
        breakAt = search.T(1);
        return true;
    }
    JumpCandidate candidate;
    if (!DetectJump(t, f, jumpFactor_, candidate)) return false;
    if (f[0].IsInfinite()) {
        breakAt = t[0];
        return true;
    }
    if (f[2].IsInfinite()) {
        breakAt = t[2];
        return true;
    }
    {
        const int direction = f[2] > f[0] ? +1 : -1;
        TwoSidedAsymptoteEvaluator evaluator(f[2] - f[1], tolerance_, direction);
        BisectionSearch search(t[0], t[2], f[0], f[2], function_, evaluator);
        if (search.Run() == kSearchFound) {
            breakAt = search.T(1);
            return true;
        }
    }
    // Reached when both sides run the same way, as with 1/x^2, where no jump separates them.
    OneSidedAsymptoteEvaluator evaluator(candidate.curvature, tolerance_, candidate.side);
    GoldenSectionSearch search(t[0], t[1], t[2], f[0], f[1], f[2], function_, evaluator);
    if (search.Run() != kSearchFound) return false;
    breakAt = search.T(1);
    return true;
}

}  // namespace qb
