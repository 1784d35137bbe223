#pragma once

// Variable-step walkers: a window of three parameters t0 < t1 < t2 moved along an
// interval, with a step that adapts to what a subclass judges of each window
// (Assess: -1 too coarse, 0 acceptable, +1 too fine). The step is halved while the
// window is too coarse, down to a tenth of the initial step, and doubled while it is
// too fine, up to five times the initial step; a doubling that turns the judgement is
// undone.
//
//   VariableStepWalker   the window of parameters and the step control
//   FunctionWalker       also the function's values at the three parameters
//   BracketFindingWalker the judgement of the bracket finders: the relative deviation
//                        of the middle value from the chord
//   RootBracketFinder    the walker that looks for brackets of roots
//
// Callers loop `while (walker.Step()) { look at the window }`.

#include <array>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class VariableStepWalker {
  public:
    // The most halvings or doublings one Step makes.
    static constexpr int kMaxStepAdaptations = 64;

    VariableStepWalker(const VariableStepWalker&) = delete;
    VariableStepWalker& operator=(const VariableStepWalker&) = delete;
    virtual ~VariableStepWalker() = default;

    // Advances the window and adapts the step. False once the window has passed the
    // end of the interval, and also when the window can no longer advance (a step
    // that is not positive, or too small to change the parameters), so a caller's
    // loop always ends.
    bool Step();

    const HBReal& T(int i) const { return t_[i]; }
    const HBReal& CurrentStep() const { return h_; }
    const HBReal& SmallestStep() const { return smallestStep_; }
    const HBReal& LargestStep() const { return largestStep_; }
    // The bound below which the step is no longer halved (0.1 x the initial step
    // unless a user sets another).
    void SetSmallestStep(const HBReal& step) { smallestStep_ = step; }

  protected:
    VariableStepWalker(const HBReal& lower, const HBReal& upper, const HBReal& step,
                       bool stepByTwo);

    // -1 the window is too coarse, 0 acceptable, +1 too fine.
    virtual int Assess() = 0;
    // t[dst] := t[src].
    virtual void CopyPoint(int src, int dst);
    // t[i] := t.
    virtual void SetPoint(int i, const HBReal& t);
    // Keeps the window, the step and the shift count (one saved state).
    virtual void SaveWindow();
    virtual void RestoreWindow();

    // Called by the constructor of the most derived walker, once its points can be
    // evaluated: point 2 is set at the lower end; a walker without stepByTwo then
    // moves one point on, so its first window starts at the lower end.
    void Begin();

    const HBReal& Lower() const { return lower_; }
    const HBReal& Upper() const { return upper_; }
    // How many new points the next shift computes: 1 moves the window on by one point
    // (the next window starts at the current t1), 2 starts it at the current t2.
    void SetShiftCount(int count) { shiftCount_ = count; }

  private:
    void Shift();
    void HalveStep();
    void DoubleStep();
    bool AtEnd() const;

    HBReal h_;
    HBReal savedStep_;
    int shiftCount_;
    int savedShiftCount_;
    HBReal smallestStep_;
    HBReal largestStep_;
    bool stepByTwo_;
    std::array<HBReal, 3> savedT_{};
    HBReal lower_;
    HBReal upper_;
    std::array<HBReal, 3> t_{};
    bool started_ = false;
};

// A walker over a function: the values at the window's parameters follow them.
class FunctionWalker : public VariableStepWalker {
  public:
    const HBReal& F(int i) const { return f_[i]; }

  protected:
    // The function is not owned and must outlive the walker.
    FunctionWalker(HBFunction& function, const HBReal& lower, const HBReal& upper,
                   const HBReal& step, bool stepByTwo);

    // The step never changes.
    int Assess() override { return 0; }
    void CopyPoint(int src, int dst) override;
    void SetPoint(int i, const HBReal& t) override;
    void SaveWindow() override;
    void RestoreWindow() override;

  private:
    HBFunction& function_;
    std::array<HBReal, 3> f_{};
    std::array<HBReal, 3> savedF_{};
};

// The judgement shared by the bracket finders: rel = |f1 - (f0 + f2)/2| / |f1|;
// +1 below growLimit, -1 above shrinkLimit, else 0.
class BracketFindingWalker : public FunctionWalker {
  public:
    const HBReal& Tolerance() const { return tolerance_; }

  protected:
    BracketFindingWalker(HBFunction& function, const HBReal& lower, const HBReal& upper,
                         const HBReal& step, bool stepByTwo, const HBReal& growLimit,
                         const HBReal& shrinkLimit, const HBReal& tolerance);

    int Assess() override;

  private:
    HBReal tolerance_;
    HBReal growLimit_;
    HBReal shrinkLimit_;
};

// Walks the interval two new points at a time, from the lower end.
class RootBracketFinder final : public BracketFindingWalker {
  public:
    RootBracketFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                      const HBReal& step, const HBReal& growLimit, const HBReal& shrinkLimit,
                      const HBReal& tolerance);
};

}  // namespace qb
