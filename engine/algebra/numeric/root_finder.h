#pragma once

// Roots of a function of one variable over an interval that may hold points where
// the function is undefined (indeterminate values), and the domain operations they
// rely on.
//
// A root search first narrows the interval to the function's domain, walks it with a
// RootBracketFinder until a window shows a sign change (or a dip of a one-signed
// stretch down to zero, found by a golden-section search), and then bisects that
// bracket. UnknownDomainRootFinder::SolveNumerically retries on wider intervals (and
// with wider tolerances) when nothing is found.
//
// Results are the search codes of bracket_search.h: kSearchFound (2) or
// kSearchFailed (1). Nothing throws; a result parameter is left as it was when
// nothing is found.

#include <cstdint>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class RootBracketFinder;

// The interval about the same centre with its half width times factor.
HBRealInterval Scaled(const HBRealInterval& interval, const HBReal& factor);
// The overlap of the two; an empty overlap collapses to its lower end.
HBRealInterval Intersection(const HBRealInterval& a, const HBRealInterval& b);

// The most samples SampleValueRange takes: a step far below the width of the interval
// (or an interval with no finite width) stops there instead of looping for ever.
inline constexpr int32_t kMaxValueSamples = 100000;

// The least and largest finite value of the function at lower, lower + step, ... up to
// upper + 1e-8; a step below 1e-8 in magnitude means 41 samples (2.5% of the width).
// (0, 0) when no sample is finite. At most kMaxValueSamples samples, and the walk ends
// when the parameter no longer advances.
HBRealInterval SampleValueRange(HBFunction& function, const HBReal& lower, const HBReal& upper,
                                const HBReal& step);

// The first of the n points that divide (lower, upper) into n + 1 equal parts where
// the function is not indeterminate: status kSearchFound. None: status
// kSearchFailed, and the last point tried is returned.
HBReal FindDefinedPoint(HBFunction& function, const HBReal& lower, const HBReal& upper, int32_t n,
                        int& status);

// The part of [lower, upper] where the function is defined, its ends located within
// tolerance by bisection: the interval itself when both ends are defined, or when
// none of 50 inner points is. Infinite values count as defined. The returned ends are
// points where the function is defined (or the given ends).
HBRealInterval FindDomain(HBFunction& function, const HBReal& lower, const HBReal& upper,
                          const HBReal& tolerance);

class RootFinder {
  public:
    RootFinder(const RootFinder&) = delete;
    RootFinder& operator=(const RootFinder&) = delete;
    virtual ~RootFinder() = default;

    // A root in [lower, upper] into result.
    virtual int Solve(const HBReal& lower, const HBReal& upper, HBReal& result) = 0;

    HBFunction& Function() const { return function_; }
    const HBRealInterval& Interval() const { return interval_; }
    void SetInterval(const HBRealInterval& interval) { interval_ = interval; }
    void SetTolerances(const HBReal& xTolerance, const HBReal& fTolerance) {
        xTolerance_ = xTolerance;
        fTolerance_ = fTolerance;
    }

  protected:
    // The function is not owned and must outlive the finder.
    RootFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
               const HBReal& xTolerance, const HBReal& fTolerance)
        : function_(function),
          xTolerance_(xTolerance),
          fTolerance_(fTolerance),
          interval_(lower, upper) {}

    HBFunction& function_;
    HBReal xTolerance_;
    HBReal fTolerance_;
    HBRealInterval interval_;
};

class BisectionRootFinder final : public RootFinder {
  public:
    BisectionRootFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                        const HBReal& xTolerance, const HBReal& fTolerance)
        : RootFinder(function, lower, upper, xTolerance, fTolerance) {}

    // Bisection of a bracket with a sign change: found when |f| < fTolerance or the
    // bracket is narrower than xTolerance; fails at a non-finite value.
    int Solve(const HBReal& lower, const HBReal& upper, HBReal& result) override;

    // A bracket inside the function's domain in the finder's interval: the first
    // window of a walk over the domain with a sign change, or whose dip (or rise)
    // reaches zero.
    int FindBracket(HBRealInterval& bracket);
    // FindBracket, then Solve on the bracket.
    int SolveInUnknownDomain(HBReal& result);

  private:
    int CheckWindow(const RootBracketFinder& walker, HBRealInterval& bracket);
};

class UnknownDomainRootFinder {
  public:
    // rangeKind: 1 keeps the search at or above 0, 2 at or below 0, 3 searches
    // [0, pi] once; anything else no restriction.
    UnknownDomainRootFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                            const HBReal& xTolerance, const HBReal& fTolerance, int32_t maxTries,
                            const HBReal& growthFactor, int32_t rangeKind)
        : function_(function),
          xTolerance_(xTolerance),
          fTolerance_(fTolerance),
          interval_(lower, upper),
          maxTries_(maxTries),
          growthFactor_(growthFactor),
          rangeKind_(rangeKind) {}
    UnknownDomainRootFinder(const UnknownDomainRootFinder&) = delete;
    UnknownDomainRootFinder& operator=(const UnknownDomainRootFinder&) = delete;
    virtual ~UnknownDomainRootFinder() = default;

    virtual int Solve(const HBReal& lower, const HBReal& upper, const HBReal& xTolerance,
                      const HBReal& fTolerance, HBReal& result) = 0;

    // Up to maxTries searches, the interval and both tolerances growing by the growth
    // factor after each one that finds nothing.
    int SolveNumerically(HBReal& result);

    const HBRealInterval& Interval() const { return interval_; }

  protected:
    HBFunction& function_;

  private:
    // Moves the interval onto the allowed side of 0 (range kinds 1 and 2).
    void AdjustRange();

    HBReal xTolerance_;
    HBReal fTolerance_;
    HBRealInterval interval_;
    int32_t maxTries_;
    HBReal growthFactor_;
    int32_t rangeKind_;
};

class UnknownDomainBisectionRootFinder final : public UnknownDomainRootFinder {
  public:
    UnknownDomainBisectionRootFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                                     const HBReal& xTolerance, const HBReal& fTolerance,
                                     int32_t maxTries, const HBReal& growthFactor,
                                     int32_t rangeKind)
        : UnknownDomainRootFinder(function, lower, upper, xTolerance, fTolerance, maxTries,
                                  growthFactor, rangeKind),
          inner_(function, lower, upper, xTolerance, fTolerance) {}

    // The inner bisection finder's SolveInUnknownDomain on the given interval.
    int Solve(const HBReal& lower, const HBReal& upper, const HBReal& xTolerance,
              const HBReal& fTolerance, HBReal& result) override;

  private:
    BisectionRootFinder inner_;
};

}  // namespace qb
