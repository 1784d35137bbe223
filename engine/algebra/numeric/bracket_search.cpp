/*
 * Narrows a bracket one step at a time, by halving or by golden sections, and leaves the meaning
 * of the target to an evaluator. Run repeats Step; Step shows the evaluator the current points and
 * values, returns at once on a code other than kSearchGoOn, and otherwise keeps the side the
 * evaluator named. Since nothing moves on a final code, T and F still show the points that settled
 * the search. The searches hold references, so function and evaluator must outlive them.
 */
#include "engine/algebra/numeric/bracket_search.h"

namespace qb {

namespace {

// Lies 0.38197 of the way from near to far. On [0, 1] the first point is 0.38197, and applying the
// rule again from there to 1 gives about 0.61804, the mirrored section.
HBReal GoldenPoint(const HBReal& near, const HBReal& far) {
    return HBReal(GoldenSectionSearch::kLong) * near + HBReal(GoldenSectionSearch::kShort) * far;
}

template <class Search>
int RunSteps(Search& search) {
    for (int32_t i = 0; i < kMaxSearchSteps; ++i) {
        const int code = search.Step();
        if (code != kSearchGoOn) return code;
    }
    return kSearchFailed;
}

}  // namespace

// --- BisectionSearch -----------------------------------------------------------------

BisectionSearch::BisectionSearch(const HBReal& a, const HBReal& b, const HBReal& fa,
                                 const HBReal& fb, HBFunction& function,
                                 BisectionEvaluator& evaluator)
    : function_(function), evaluator_(evaluator) {
    t_[0] = a;
    t_[2] = b;
    f_[0] = fa;
    f_[2] = fb;
}

BisectionSearch::BisectionSearch(const HBReal& a, const HBReal& b, HBFunction& function,
                                 BisectionEvaluator& evaluator)
    : BisectionSearch(a, b, function.Evaluate(a), function.Evaluate(b), function, evaluator) {}

int BisectionSearch::Step() {
    // The midpoint must be fresh before the evaluator looks, and the ends still span the whole
    // bracket then. T(1) - T(0) is therefore half the width: from [0, 1] with tolerance 0.1 it
    // reads 0.5, 0.25, 0.125, 0.0625 and ends at the fourth step.
    t_[1] = HBReal(0.5) * (t_[0] + t_[2]);
    f_[1] = function_.Evaluate(t_[1]);
    int side = 0;
    const int code = evaluator_.Evaluate(*this, side);
    if (code != kSearchGoOn) return code;
    if (side == 0) {
        t_[2] = t_[1];
        f_[2] = f_[1];
    } else {
        t_[0] = t_[1];
        f_[0] = f_[1];
    }
    return kSearchGoOn;
}

int BisectionSearch::Run() { return RunSteps(*this); }

// --- GoldenSectionSearch -------------------------------------------------------------

GoldenSectionSearch::GoldenSectionSearch(const HBReal& a, const HBReal& b, HBFunction& function,
                                         GoldenSectionEvaluator& evaluator)
    : function_(function), evaluator_(evaluator) {
    t_[0] = a;
    t_[3] = b;
    t_[1] = GoldenPoint(a, b);
    t_[2] = GoldenPoint(t_[1], b);
    for (int i = 0; i < 4; ++i) EvaluatePoint(i);
}

GoldenSectionSearch::GoldenSectionSearch(const HBReal& a, const HBReal& m, const HBReal& b,
                                         HBFunction& function, GoldenSectionEvaluator& evaluator)
    : function_(function), evaluator_(evaluator) {
    t_[0] = a;
    t_[1] = m;
    t_[3] = b;
    t_[2] = GoldenPoint(m, b);
    for (int i = 0; i < 4; ++i) EvaluatePoint(i);
}

GoldenSectionSearch::GoldenSectionSearch(const HBReal& a, const HBReal& m, const HBReal& b,
                                         const HBReal& fa, const HBReal& fm, const HBReal& fb,
                                         HBFunction& function, GoldenSectionEvaluator& evaluator)
    : function_(function), evaluator_(evaluator) {
    t_[0] = a;
    t_[1] = m;
    t_[3] = b;
    t_[2] = GoldenPoint(m, b);
    f_[0] = fa;
    f_[1] = fm;
    f_[3] = fb;
    EvaluatePoint(2);
}

int GoldenSectionSearch::Step() {
    int side = 0;
    const int code = evaluator_.Evaluate(*this, side);
    if (code != kSearchGoOn) return code;
    if (side == 0) {
        // Points shift outermost first, so no value is overwritten before it is copied. The old t1
        // already sits near the upper section of the shorter bracket, which leaves one new
        // evaluation per step.
        t_[3] = t_[2];
        f_[3] = f_[2];
        t_[2] = t_[1];
        f_[2] = f_[1];
        t_[1] = GoldenPoint(t_[0], t_[2]);
        EvaluatePoint(1);
    } else {
        t_[0] = t_[1];
        f_[0] = f_[1];
        t_[1] = t_[2];
        f_[1] = f_[2];
        t_[2] = GoldenPoint(t_[1], t_[3]);
        EvaluatePoint(2);
    }
    return kSearchGoOn;
}

int GoldenSectionSearch::Run() { return RunSteps(*this); }

// --- Evaluators ------------------------------------------------------------------------

int DomainBoundaryEvaluator::Evaluate(const BisectionSearch& search, int& side) {
    // The boundary lies in the left half when the left end and the midpoint differ in being
    // defined, and in the right half when they agree.
    const bool leftUndefined = search.F(0).IsIndeterminate();
    if (search.F(1).IsIndeterminate()) {
        side = leftUndefined ? 1 : 0;
    } else {
        side = leftUndefined ? 0 : 1;
    }
    return search.T(1) - search.T(0) < tolerance_ ? kSearchFound : kSearchGoOn;
}

int RootEvaluator::Evaluate(const BisectionSearch& search, int& side) {
    const HBReal& f1 = search.F(1);
    if (!f1.IsFinite()) return kSearchFailed;
    if (HBReal::Abs(f1) < fTolerance_) return kSearchFound;
    // A zero product counts as a sign change, so a root exactly at the left end keeps the left
    // half.
    side = search.F(0) * f1 <= HBReal(0.0) ? 0 : 1;
    return search.T(1) - search.T(0) < xTolerance_ ? kSearchFound : kSearchGoOn;
}

// Multiplying by sign turns a search for a minimum into one for a maximum. Equal values go to side
// 1.
GoldenSectionChoice ChooseGoldenSectionSide(const GoldenSectionSearch& search, const HBReal& sign) {
    if (search.F(1) * sign > search.F(2) * sign) {
        return {0, 1, search.T(2) - search.T(0)};
    }
    return {1, 2, search.T(3) - search.T(1)};
}

int SignChangeEvaluator::Evaluate(const GoldenSectionSearch& search, int& side) {
    const GoldenSectionChoice choice = ChooseGoldenSectionSide(search, sign_);
    side = choice.side;
    // The small margin accepts an extreme that touches zero but is rounded to just below it, such
    // as -1e-9.
    if (search.F(choice.p) * sign_ > HBReal(-1e-8)) return kSearchFound;
    return choice.width < tolerance_ ? kSearchFailed : kSearchGoOn;
}

}  // namespace qb
