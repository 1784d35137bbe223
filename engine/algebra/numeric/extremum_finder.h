#pragma once

// Extremum finders of a function of one variable:
//
//   MinBracketFinder        a walker whose windows bracket an interior extremum
//   ApproximateMaxMinFinder a walker that gathers the range of values of moderate slope
//                           (the automatic range of plots)
//   MinFinder               the global extremum over an interval (FindGlobal), each
//                           bracket refined by a subclass
//   GoldenSectionMinFinder  the refinement by a golden-section search
//
// Every walk ends (the walkers' step bounds) and every refinement is bounded by
// kMaxSearchSteps; nothing throws.

#include "engine/algebra/numeric/hb_function.h"
#include "engine/algebra/numeric/variable_step_walker.h"
#include "engine/numeric/hbreal.h"

namespace qb {

// Walks the interval one new point at a time; its windows are judged like those of the
// root bracket finder.
class MinBracketFinder final : public BracketFindingWalker {
  public:
    // sign -1 brackets minima, +1 maxima.
    MinBracketFinder(HBFunction& function, const HBReal& lower, const HBReal& upper, int sign,
                     const HBReal& step, const HBReal& growLimit, const HBReal& shrinkLimit,
                     const HBReal& tolerance);

    // kSearchFound when sign * f1 exceeds sign * f0 and sign * f2 (values compared),
    // else kSearchFailed.
    int IsBracket() const;

  private:
    HBReal sign_;
};

class ApproximateMaxMinFinder final : public BracketFindingWalker {
  public:
    ApproximateMaxMinFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                            const HBReal& step, const HBReal& growLimit, const HBReal& shrinkLimit,
                            const HBReal& tolerance);

    // Walks the whole interval and keeps the least and largest finite f1 of the windows
    // whose slope is moderate and whose middle lies in the interval: 0. Returns 1 without walking when |tolerance| < 1e-8.
    // The outputs are untouched when no window qualifies.
    int Scan(HBReal& smallest, HBReal& largest);

    // False when t1 - t0 is below 1e-8 in magnitude; else |(f1 - f0) / (t1 - t0)| <= 100.
    bool SlopeIsModerate() const;
};

class MinFinder {
  public:
    MinFinder(const MinFinder&) = delete;
    MinFinder& operator=(const MinFinder&) = delete;
    virtual ~MinFinder() = default;

    // Refines the bracket t0 < t1 < t2 of an extremum into x and its value v:
    // kSearchFound, or kSearchFailed with x and v untouched.
    virtual int Refine(const HBReal& t0, const HBReal& t1, const HBReal& t2, HBReal& x,
                       HBReal& v) = 0;

    // The extremum over the defined part of the interval: every bracket the walk finds
    // is refined and the best kept; then the ends of the domain compete with it.
    // kSearchFound when an interior extremum was refined, kSearchFailed otherwise; x
    // and v are set in both cases.
    int FindGlobal(HBReal& x, HBReal& v);

    HBFunction& Function() const { return function_; }

  protected:
    // sign -1 looks for minima, +1 for maxima. The function is not owned.
    MinFinder(HBFunction& function, const HBReal& lower, const HBReal& upper, int sign,
              const HBReal& tolerance)
        : function_(function), tolerance_(tolerance), interval_(lower, upper), sign_(sign) {}

    HBFunction& function_;
    HBReal tolerance_;
    HBRealInterval interval_;
    int sign_;
};

class GoldenSectionMinFinder final : public MinFinder {
  public:
    GoldenSectionMinFinder(HBFunction& function, const HBReal& lower, const HBReal& upper, int sign,
                           const HBReal& tolerance)
        : MinFinder(function, lower, upper, sign, tolerance) {}

    // A golden-section search on (t0, t1, t2) with an OptimumEvaluator.
    int Refine(const HBReal& t0, const HBReal& t1, const HBReal& t2, HBReal& x, HBReal& v) override;
};

}  // namespace qb
