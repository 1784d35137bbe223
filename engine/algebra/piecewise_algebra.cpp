// Algebra of the piecewise node: numeric selection of the piece that holds, its
// derivative, its node simplification and the active piece for the simplification
// under assumptions.

#include <utility>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// The numeric selection, with the way a handle's value is read as a parameter:
// the value of the first pair whose condition is above 0, stopping at the first
// piece that is not a pair, indeterminate when no piece holds.
template <class ValueOf>
HBReal SelectValue(const NaryRValue::OperandList& pieces, ValueOf valueOf) {
    for (const SymScalar& piece : pieces) {
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (!PiecewiseRValue::IsPair(piece, &value, &condition)) {
            return valueOf(PiecewiseRValue::OtherwiseValue(piece));
        }
        if (valueOf(*condition) > HBReal(0.0)) return valueOf(*value);
    }
    return HBReal(HBReal::Kind::Indeterminate);
}

}  // namespace

HBReal PiecewiseRValue::NumericValue() const {
    return SelectValue(Operands(), [](const SymScalar& x) { return x.Value(); });
}

void PiecewiseRValue::RefreshValue() const {
    SetCachedValue(SelectValue(Operands(), [](const SymScalar& x) { return x->RefreshedValue(); }));
}

HBReal PiecewiseRValue::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    return SelectValue(Operands(),
                       [&](const SymScalar& x) { return OperandValueWith(x, variable, value); });
}

SymScalar PiecewiseRValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    OperandList pieces;
    pieces.reserve(Operands().size());
    for (const SymScalar& piece : Operands()) {
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (IsPair(piece, &value, &condition)) {
            pieces.push_back(
                SymScalar(new ListRValue(DerivativeOfOperand(*value, variable), *condition)));
        } else {
            pieces.push_back(DerivativeOfOperand(piece, variable));
        }
    }
    return SymScalar(new PiecewiseRValue(std::move(pieces)));
}

SymScalar PiecewiseRValue::SimplifyNode() {
    for (const SymScalar& piece : Operands()) {
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (IsPair(piece, &value, &condition) && (*condition)->TruthValue() == 2) return *value;
    }
    return Self();
}

bool PiecewiseRValue::ActivePiece(SymScalar& value, SymScalar& condition) const {
    SymScalar accumulated(nullptr);
    for (const SymScalar& piece : Operands()) {
        const SymScalar* pieceValue = nullptr;
        const SymScalar* pieceCondition = nullptr;
        if (!IsPair(piece, &pieceValue, &pieceCondition)) {
            if (accumulated.IsEmpty()) accumulated = SymScalar(0);
            value = OtherwiseValue(piece);
            condition =
                SymScalar(RValueFactory::MakeWithOperands(NodeTag::LogicalNot, {accumulated}));
            return true;
        }
        if (pieceCondition->Value() > HBReal(0.0)) {
            value = *pieceValue;
            condition = *pieceCondition;
            return true;
        }
        accumulated = accumulated.IsEmpty()
                          ? *pieceCondition
                          : SymScalar(RValueFactory::MakeWithOperands(
                                NodeTag::LogicalOr, {*pieceCondition, accumulated}));
    }
    return false;
}

}  // namespace qb
