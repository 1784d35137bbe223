/*
 * Moves three evenly spaced parameters along an interval and fits their spacing to the verdict on
 * each window. Begin puts the lower end in point 2; a Step then shifts the window, asks Assess,
 * and halves or doubles the step until the verdict is 0, turns, or meets a bound. Points change
 * through the virtual CopyPoint and SetPoint, which the function walker extends to keep f_ matched
 * to t_ index by index. The adapted step carries over to the next Step.
 */
#include "engine/algebra/numeric/variable_step_walker.h"

namespace qb {

// --- VariableStepWalker ------------------------------------------------------------------

VariableStepWalker::VariableStepWalker(const HBReal& lower, const HBReal& upper, const HBReal& step,
                                       bool stepByTwo)
    : h_(step),
      savedStep_(step),
      shiftCount_(stepByTwo ? 2 : 1),
      savedShiftCount_(shiftCount_),
      smallestStep_(HBReal(0.1) * step),
      largestStep_(HBReal(5.0) * step),
      stepByTwo_(stepByTwo),
      lower_(lower),
      upper_(upper) {
    t_[2] = lower;
}

// Left to a derived constructor because a virtual call from the base constructor would reach only
// the base SetPoint and leave f_ unfilled.
void VariableStepWalker::Begin() {
    SetPoint(2, lower_);
    if (!stepByTwo_) Shift();
}

void VariableStepWalker::CopyPoint(int src, int dst) { t_[dst] = t_[src]; }

void VariableStepWalker::SetPoint(int i, const HBReal& t) { t_[i] = t; }

void VariableStepWalker::SaveWindow() {
    savedT_ = t_;
    savedStep_ = h_;
    savedShiftCount_ = shiftCount_;
}

void VariableStepWalker::RestoreWindow() {
    t_ = savedT_;
    h_ = savedStep_;
    shiftCount_ = savedShiftCount_;
}

// With h = 1, a shift by two takes 0, 1, 2 to 2, 3, 4; a shift by one takes it to 1, 2, 3.
void VariableStepWalker::Shift() {
    if (shiftCount_ == 2) {
        CopyPoint(2, 0);
        SetPoint(1, t_[0] + h_);
        SetPoint(2, t_[1] + h_);
    } else {
        // Point 1 must move down before point 2 overwrites it.
        CopyPoint(1, 0);
        CopyPoint(2, 1);
        SetPoint(2, t_[1] + h_);
        if (stepByTwo_) shiftCount_ = 2;
    }
}

// Turns 0, 1, 2 into 0, 0.5, 1; only the middle point is new.
void VariableStepWalker::HalveStep() {
    CopyPoint(1, 2);
    h_ = HBReal(0.5) * h_;
    SetPoint(1, t_[0] + h_);
}

// Parks point 0 in point 1 so that the single shift puts it back: 0, 1, 2 becomes 0, 2, 4, and
// only the last point is new.
void VariableStepWalker::DoubleStep() {
    CopyPoint(0, 1);
    h_ = HBReal(2.0) * h_;
    shiftCount_ = 1;
    Shift();
}

bool VariableStepWalker::AtEnd() const { return t_[0] > upper_ - HBReal(1e-8); }

bool VariableStepWalker::Step() {
    // A step that is not a positive finite number never moves the window.
    if (!h_.IsFinite() || !(h_.GetValue() > 0.0)) return false;
    const HBReal before = t_[0];
    Shift();
    const int first = Assess();
    if (first != 0) {
        int r = first;
        // Each pass halves or doubles the step once; the bound ends the loop even when
        // a user's smallest or largest step is one the step can never pass (0, or not a
        // number).
        for (int pass = 0; pass < kMaxStepAdaptations; ++pass) {
            bool adapting = true;
            // Going on only while the first verdict repeats keeps one Step from both halving and
            // doubling.
            if (r == first && first == -1) {
                // The bound is tested before halving, so from 1 with bound 0.1 the step can go
                // 0.5, 0.25, 0.125, 0.0625.
                if (h_ > smallestStep_) {
                    SaveWindow();
                    HalveStep();
                } else {
                    adapting = false;
                }
            } else if (r == first && first == +1) {
                // t0 + 2h is the current t2, so a window that already reaches the upper end is not
                // widened.
                if (h_ < largestStep_ && t_[0] < upper_ - HBReal(2.0) * h_) {
                    SaveWindow();
                    DoubleStep();
                } else {
                    adapting = false;
                }
            } else {
                if (first == +1) RestoreWindow();  // the last doubling overshot
                adapting = false;
            }
            if (!adapting) break;
            r = Assess();
            if (r == 0) break;
        }
    }
    // Parameters so large that the step no longer changes them: the walk is over.
    if (started_ && !(t_[0].GetValue() > before.GetValue())) return false;
    // Before the first Step t_[0] holds no walked parameter, so the progress test above applies
    // only from the second on.
    started_ = true;
    return !AtEnd();
}

// --- FunctionWalker --------------------------------------------------------------------

FunctionWalker::FunctionWalker(HBFunction& function, const HBReal& lower, const HBReal& upper,
                               const HBReal& step, bool stepByTwo)
    : VariableStepWalker(lower, upper, step, stepByTwo), function_(function) {}

// Carrying the value along saves a new evaluation at a parameter already visited.
void FunctionWalker::CopyPoint(int src, int dst) {
    VariableStepWalker::CopyPoint(src, dst);
    f_[dst] = f_[src];
}

void FunctionWalker::SetPoint(int i, const HBReal& t) {
    VariableStepWalker::SetPoint(i, t);
    f_[i] = function_.Evaluate(t);
}

void FunctionWalker::SaveWindow() {
    VariableStepWalker::SaveWindow();
    savedF_ = f_;
}

void FunctionWalker::RestoreWindow() {
    VariableStepWalker::RestoreWindow();
    f_ = savedF_;
}

// --- Bracket finders -------------------------------------------------------------------

BracketFindingWalker::BracketFindingWalker(HBFunction& function, const HBReal& lower,
                                           const HBReal& upper, const HBReal& step, bool stepByTwo,
                                           const HBReal& growLimit, const HBReal& shrinkLimit,
                                           const HBReal& tolerance)
    : FunctionWalker(function, lower, upper, step, stepByTwo),
      tolerance_(tolerance),
      growLimit_(growLimit),
      shrinkLimit_(shrinkLimit) {}

// Values 1, 4, 9 have the chord middle 5, so rel is 1/4. growLimit is tested first and wins if the
// limits overlap.
int BracketFindingWalker::Assess() {
    const HBReal chordMiddle = (F(0) + F(2)) * HBReal(0.5);
    const HBReal rel = HBReal::Abs(F(1) - chordMiddle) * HBReal::Reciprocal(HBReal::Abs(F(1)));
    if (rel < growLimit_) return +1;
    if (rel > shrinkLimit_) return -1;
    return 0;
}

RootBracketFinder::RootBracketFinder(HBFunction& function, const HBReal& lower, const HBReal& upper,
                                     const HBReal& step, const HBReal& growLimit,
                                     const HBReal& shrinkLimit, const HBReal& tolerance)
    : BracketFindingWalker(function, lower, upper, step, true, growLimit, shrinkLimit, tolerance) {
    Begin();
}

}  // namespace qb
