#pragma once

// The graph-analysis evaluators of the bracket searches and the break search built on
// them: where a drawn curve must not be joined across.
//
//   TwoSidedAsymptoteEvaluator  a jump from one side to the other (1/x at 0, a step)
//   OneSidedAsymptoteEvaluator  a spike towards infinity on one side (1/x^2 at 0)
//   OptimumEvaluator            a maximum of sign * f
//   BreakSearch                 a domain boundary, a jump or a spike inside a window of
//                               three samples
//
// Every search here is bounded by kMaxSearchSteps (bracket_search.h), so a window of a
// steep, oscillating or partly undefined function always ends.

#include <array>

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"

namespace qb {

// Follows the side where the jump does not shrink; found once t1 - t0 < tolerance or
// at an infinite midpoint value, failed at an indeterminate one, where both halves
// move the same way (no jump) or where the jump shrinks (the function is continuous).
class TwoSidedAsymptoteEvaluator final : public BisectionEvaluator {
  public:
    // jump: the jump the search starts from; direction +1 for a rise, -1 for a fall.
    TwoSidedAsymptoteEvaluator(const HBReal& jump, const HBReal& tolerance, int direction)
        : jump_(jump), tolerance_(tolerance), direction_(direction) {}
    int Evaluate(const BisectionSearch& search, int& side) override;

    const HBReal& Jump() const { return jump_; }

  private:
    HBReal jump_;
    HBReal tolerance_;
    HBReal direction_;
};

// Follows the larger of sign * f1 and sign * f2 while the curvature of the bracket
// grows; found at an infinite value or once the kept width is below tolerance, failed
// when the curvature stops growing (an ordinary extremum).
class OneSidedAsymptoteEvaluator final : public GoldenSectionEvaluator {
  public:
    OneSidedAsymptoteEvaluator(const HBReal& curvature, const HBReal& tolerance, int sign)
        : tolerance_(tolerance), curvature_(curvature), sign_(sign) {}
    int Evaluate(const GoldenSectionSearch& search, int& side) override;

  private:
    HBReal tolerance_;
    HBReal curvature_;
    HBReal sign_;
};

// A maximum of sign * f: found at an infinite value or once the kept width is below
// tolerance.
class OptimumEvaluator final : public GoldenSectionEvaluator {
  public:
    OptimumEvaluator(const HBReal& tolerance, int sign) : tolerance_(tolerance), sign_(sign) {}
    int Evaluate(const GoldenSectionSearch& search, int& side) override;

  private:
    HBReal tolerance_;
    HBReal sign_;
};

// What DetectJump says of a window that may hold a discontinuity.
struct JumpCandidate {
    // +1 a peak (the window bends down), -1 a trough.
    int side = 0;
    // |c|, half the change of the chord slopes across the window.
    HBReal curvature;
};

// Whether the window (t[3], f[3]) bends much more than the size of its values
// (|c| >= jumpFactor * max(1, mean |f|)) while its two chord slopes change sign: a
// candidate for a jump or a spike. A steep monotone stretch is not a candidate.
bool DetectJump(const std::array<HBReal, 3>& t, const std::array<HBReal, 3>& f,
                const HBReal& jumpFactor, JumpCandidate& candidate);

class BreakSearch {
  public:
    static constexpr double kJumpFactor = 10.0;

    // The function is not owned.
    BreakSearch(HBFunction& function, const HBReal& tolerance)
        : function_(function), tolerance_(tolerance), jumpFactor_(kJumpFactor) {}

    // A break inside the window of parameters t and values f: the boundary of the
    // domain when exactly one end is indeterminate; else, for a window that
    // DetectJump marks, an infinite end, a two-sided jump or a one-sided spike. True
    // with its parameter in breakAt.
    bool Find(const std::array<HBReal, 3>& t, const std::array<HBReal, 3>& f, HBReal& breakAt);

  private:
    HBFunction& function_;
    HBReal tolerance_;
    HBReal jumpFactor_;
};

}  // namespace qb
