// The flat refresh of an expression tree's value.

#include "engine/expr/flat_evaluation.h"

#include <unordered_map>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/change_counter.h"

namespace qb {

namespace {

// A one-operand kind refreshes in the flat form only when its node is the fixed-arity
// base's (whose RefreshValue is EvaluateFunction of the operand value).
FlatStepKind UnaryOrLeaf(const RValue& node) {
    return dynamic_cast<const UnaryRValue*>(&node) != nullptr ? FlatStepKind::Unary
                                                              : FlatStepKind::Leaf;
}

// How a node is refreshed in the flat form. The listed kinds refresh exactly as
// their RefreshValue does (the n-ary sum and product loops, the fixed-arity bases'
// EvaluateFunction of the operand values); every other kind is a leaf.
FlatStepKind FlatKindOf(const RValue& node) {
    switch (node.TypeTag()) {
        // Numbers never change, and their refresh is their NumericValue.
        case NodeTag::Integer:
        case NodeTag::Rational:
        case NodeTag::Real:
        case NodeTag::Pi:
            return FlatStepKind::Constant;
        case NodeTag::Sum:
            return FlatStepKind::Sum;
        case NodeTag::Product:
            return FlatStepKind::Product;
        case NodeTag::UMinus:
        case NodeTag::Signum:
            return UnaryOrLeaf(node);
        case NodeTag::Power:
        case NodeTag::Divide:
        case NodeTag::Difference:
        case NodeTag::BinarySum:
        case NodeTag::BinaryProduct:
        case NodeTag::ATan2:
            return dynamic_cast<const BinaryRValue*>(&node) != nullptr ? FlatStepKind::Binary
                                                                       : FlatStepKind::Leaf;
        default:
            return IsElementaryFunctionTag(node.TypeTag()) ? UnaryOrLeaf(node) : FlatStepKind::Leaf;
    }
}

// The operand nodes of a listed kind, first to last.
void FlatOperandNodes(const RValue& node, FlatStepKind kind, std::vector<const RValue*>& out) {
    out.clear();
    switch (kind) {
        case FlatStepKind::Sum:
        case FlatStepKind::Product:
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                out.push_back(op.NodePtr());
            }
            break;
        case FlatStepKind::Unary:
            out.push_back(static_cast<const UnaryRValue&>(node).Operand(0).NodePtr());
            break;
        case FlatStepKind::Binary:
            out.push_back(static_cast<const BinaryRValue&>(node).Operand(0).NodePtr());
            out.push_back(static_cast<const BinaryRValue&>(node).Operand(1).NodePtr());
            break;
        case FlatStepKind::Leaf:
        case FlatStepKind::Constant:
            break;
    }
}

}  // namespace

FlatEvaluation::FlatEvaluation(const SymScalar& root) : root_(root) {
    if (root_.NodePtr() == nullptr) return;
    // Operand-first order without recursion (trees may be deep): a node is listed
    // once all its operands are.
    std::unordered_map<const RValue*, uint32_t> listed;
    struct Pending {
        const RValue* node;
        FlatStepKind kind;
        bool opened;
    };
    std::vector<Pending> work{{root_.NodePtr(), FlatKindOf(*root_.NodePtr()), false}};
    std::vector<const RValue*> operandNodes;
    while (!work.empty()) {
        Pending& top = work.back();
        if (listed.contains(top.node)) {
            work.pop_back();
            continue;
        }
        FlatOperandNodes(*top.node, top.kind, operandNodes);
        if (!top.opened) {
            top.opened = true;
            // Pushed last to first, so the first operand is listed first.
            for (auto it = operandNodes.rbegin(); it != operandNodes.rend(); ++it) {
                if (!listed.contains(*it)) work.push_back({*it, FlatKindOf(**it), false});
            }
            continue;
        }
        const Pending done = top;
        work.pop_back();
        Step step{done.kind, done.node, static_cast<uint32_t>(operands_.size()),
                  static_cast<uint32_t>(operandNodes.size()),
                  done.kind == FlatStepKind::Constant ? done.node->NumericValue() : HBReal()};
        for (const RValue* op : operandNodes) operands_.push_back(listed.at(op));
        listed.emplace(done.node, static_cast<uint32_t>(steps_.size()));
        steps_.push_back(step);
    }
    values_.resize(steps_.size());
}

HBReal FlatEvaluation::Refresh() {
    if (steps_.empty()) return HBReal();
    const int32_t counter = ChangeCounter();
    const uint32_t* operands = operands_.data();
    HBReal* values = values_.data();
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        const RValue* node = step.node;
        if (step.kind == FlatStepKind::Leaf) {
            values[i] = node->RefreshedValue();
            continue;
        }
        // A node already refreshed at this counter keeps its value, as RefreshedValue
        // would return it.
        if (node->EvaluationStamp() == counter) {
            values[i] = node->CachedValue();
            continue;
        }
        const uint32_t* op = operands + step.first;
        HBReal value;
        switch (step.kind) {
            case FlatStepKind::Constant:
                value = step.constant;
                break;
            case FlatStepKind::Sum:
                value = HBReal(0);
                for (uint32_t k = 0; k < step.count; ++k) value = value + values[op[k]];
                break;
            case FlatStepKind::Product:
                value = HBReal(1);
                for (uint32_t k = 0; k < step.count; ++k) value = value * values[op[k]];
                break;
            case FlatStepKind::Unary:
                value = static_cast<const UnaryRValue*>(node)->EvaluateFunction(values[op[0]]);
                break;
            case FlatStepKind::Binary:
                value = static_cast<const BinaryRValue*>(node)->EvaluateFunction(values[op[0]],
                                                                                 values[op[1]]);
                break;
            case FlatStepKind::Leaf:
                break;
        }
        node->SetCachedValue(value);
        node->SetEvaluationStamp(counter);
        values[i] = value;
    }
    return values[steps_.size() - 1];
}

}  // namespace qb
