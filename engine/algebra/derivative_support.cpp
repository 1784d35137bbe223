#include "engine/algebra/derivative_support.h"

#include <unordered_set>

namespace qb {

namespace {

// Each shared node once; the evaluation stamps are left alone (so no cached value
// looks current that is not).
void ClearMarks(const SymScalar& x, std::unordered_set<const RValue*>& seen) {
    if (x.IsEmpty() || !seen.insert(x.NodePtr()).second) return;
    RValue& node = x.MutableNode();
    node.SetDependencyState(RValue::kDependencyUnknown);
    for (int32_t i = 0;; ++i) {
        const SymScalar* op = node.OperandAt(i);
        if (op == nullptr) break;
        ClearMarks(*op, seen);
    }
    if (const SymScalar* definition = node.DefinitionPtr()) ClearMarks(*definition, seen);
    if (const SymScalar* symbol = node.SymbolPtr()) ClearMarks(*symbol, seen);
}

}  // namespace

void ClearDependencyMarks(const SymScalar& expression) {
    std::unordered_set<const RValue*> seen;
    ClearMarks(expression, seen);
}

SymScalar DerivativeOf(const SymScalar& expression, const SymScalar& variable) {
    ClearDependencyMarks(expression);
    expression.MutableNode().MarkDependence(variable);
    return expression->Derivative(variable);
}

}  // namespace qb
