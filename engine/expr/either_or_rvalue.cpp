/*
 * Implements a node that carries two alternatives: evaluation takes the first, differentiation
 * keeps both, and layout draws the one that counts fewer nodes.
 */
#include "engine/expr/either_or_rvalue.h"

#include <algorithm>

#include "engine/notation/layout/mui_object.h"

namespace qb {

int32_t CountExpressionNodes(const SymScalar& x) {
    const RValue& node = x.Node();
    // The node adds nothing of its own and counts as its smaller branch: branches of 3 and 5 nodes
    // count 3.
    if (node.IsTag(NodeTag::EitherOr)) {
        return std::min(CountExpressionNodes(*node.OperandAt(0)),
                        CountExpressionNodes(*node.OperandAt(1)));
    }
    if (node.IsTag(NodeTag::ExpressionWithAssumptions)) {
        return CountExpressionNodes(*node.OperandAt(0));
    }
    int32_t count = 1;
    for (int32_t i = 0;; ++i) {
        const SymScalar* op = node.OperandAt(i);
        // A null operand marks the end, so a leaf counts 1.
        if (op == nullptr) break;
        count += CountExpressionNodes(*op);
    }
    return count;
}

SymScalar EitherOrRValue::Rebuild(const SymScalar& first, const SymScalar& second) const {
    return SymScalar(new EitherOrRValue(first, second));
}

HBReal EitherOrRValue::EvaluateFunction(const HBReal& first, const HBReal&) const { return first; }

SymScalar EitherOrRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(Left()->Derivative(variable), Right()->Derivative(variable));
}

CountedRef<MUIObject> EitherOrRValue::BuildLayout(const LayoutOptions& options) const {
    return PreferredBranch()->BuildLayout(options);
}

SymScalar EitherOrRValue::PreferredBranch() const {
    // The comparison is strict, so a tie, such as 4 against 4, picks the right operand.
    return CountExpressionNodes(Left()) < CountExpressionNodes(Right()) ? Left() : Right();
}

}  // namespace qb
