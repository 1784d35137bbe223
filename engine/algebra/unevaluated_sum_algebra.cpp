// Algebra of the unevaluated sum that needs no closed forms: the numeric sum, the
// derivative and the expansion over the terms of a sum summand.

#include <cmath>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {

HBReal UnevaluatedSumRValue::EvaluateFunction(const HBReal&, const HBReal&, const HBReal& lower,
                                              const HBReal& upper) const {
    // No term when either bound is indeterminate (k <= hi never holds).
    if (!(lower <= upper)) return HBReal(0.0);
    if (!lower.IsFinite() || !upper.IsFinite()) return HBReal(HBReal::Kind::Indeterminate);
    const double span = upper.GetValue() - lower.GetValue();
    if (!(span < kMaxNumericTerms)) return HBReal(HBReal::Kind::Indeterminate);
    // Counting the terms keeps the loop finite where lo + 1 rounds back to lo.
    const auto terms = static_cast<int32_t>(std::floor(span)) + 1;
    HBReal total(0.0);
    HBReal k = lower;
    for (int32_t i = 0; i < terms; ++i) {
        total = total + Summand()->EvaluateWith(Index(), k);
        k = k + HBReal(1.0);
    }
    return total;
}

SymScalar UnevaluatedSumRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(new UnevaluatedSumRValue(DerivativeOfOperand(Summand(), variable), Index(),
                                              Lower(), Upper()));
}

bool UnevaluatedSumRValue::NeedsExpansion() const { return Summand().IsTag(NodeTag::Sum); }

bool UnevaluatedSumRValue::IsExpanded() const {
    return !(Summand().IsTag(NodeTag::Power) && Summand()->NeedsExpansion());
}

SymScalar UnevaluatedSumRValue::Expand() const {
    if (!Summand().IsTag(NodeTag::Sum)) return Self();
    SymScalar total(0);
    const RValue& terms = Summand().Node();
    for (int32_t i = 0; i < terms.OperandCount(); ++i) {
        const SymScalar term(
            new UnevaluatedSumRValue(*terms.OperandAt(i), Index(), Lower(), Upper()));
        total = total + term.As<UnevaluatedSumRValue>()->EvaluateSum();
    }
    if (!total.IsTag(NodeTag::Sum)) return total;
    return total.MutableNode().SimplifyNode();
}

}  // namespace qb
