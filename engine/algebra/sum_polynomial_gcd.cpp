// The common factor of a sum and another expression where the atoms that are not
// polynomial (roots, real numbers, absolute values, indeterminates) must stay opaque:
// they are wrapped in inert nodes of one fresh marker while the factor is found, and
// unwrapped from the results, so that the collection and the polynomial routines
// treat them as plain atoms. The marking works on private copies; the inputs stay.

#include <utility>

#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/sum_rvalue.h"

namespace qb {

namespace {

// A private copy of s with the non-polynomial atoms wrapped with the marker.
SymScalar MarkedCopy(const SymScalar& s, int32_t marker) {
    SymScalar copy = s;
    copy.CopyStructure();
    MakeInertFunctional wrap(marker);
    wrap.Apply(copy);
    return copy;
}

}  // namespace

SymScalar SumRValue::CancelCommonFactorOfPolynomials(SymScalar& other, SymScalar& factor) const {
    const SymScalar self = Self();
    const SymScalar input = other;
    StageOutcomeMemo::Outcome outcome =
        RecalledOrComputed(CostlyStep::kCancellation, {&self, &input}, [this, &input]() {
            SymScalar reduced = input;
            SymScalar common(nullptr);
            SymScalar quotient = CancelCommonFactorOfPolynomialsAfresh(reduced, common);
            return StageOutcomeMemo::Outcome{quotient, reduced, common};
        });
    other = std::move(outcome[1]);
    factor = std::move(outcome[2]);
    return std::move(outcome[0]);
}

SymScalar SumRValue::CancelCommonFactorOfPolynomialsAfresh(SymScalar& other,
                                                           SymScalar& factor) const {
    const int32_t marker = NextInertMarker();
    const SymScalar c = MarkedCopy(Self(), marker);
    SymScalar divided = MarkedCopy(other, marker);
    SymScalar g = c.PolynomialGcd(divided);
    SymScalar quotient = c;
    if (!g.IsZero() && !g.IsOne()) {
        divided = divided.PolynomialQuotient(g);
        quotient = c.PolynomialQuotient(g);
    }
    quotient.RemoveInert(marker);
    divided.RemoveInert(marker);
    g.RemoveInert(marker);
    other = std::move(divided);
    factor = std::move(g);
    return quotient;
}

SymScalar SumRValue::CancelCommonFactorGeneral(SymScalar& other, SymScalar& factor,
                                               bool flag) const {
    const int32_t marker = NextInertMarker();
    // Wrapping never replaces the sum itself, only atoms below it.
    const SymScalar c = MarkedCopy(Self(), marker);
    SymScalar quotient = c.As<SumRValue>()->CancelCommonFactorOfTerms(other, factor, flag);
    quotient.RemoveInert(marker);
    factor.RemoveInert(marker);
    return quotient.MutableNode().Simplify();
}

}  // namespace qb
