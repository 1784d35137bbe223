// Normalisation of sign conditions: an assumption is rewritten in place into a
// simpler equivalent condition (at the current values of its variables).

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"

namespace qb {

namespace {

bool ValueIsNegative(const SymScalar& x) { return x->RefreshedValue() < HBReal(0.0); }

}  // namespace

bool RVAssumption::NormalizeProduct() {
    const ProductRValue* product = Argument().As<ProductRValue>();
    if (product == nullptr) return false;
    SymScalar rest;
    int32_t sign = 1;
    const SymScalar known = product->SplitBySign(rest, sign);
    if (known.IsOne()) return false;
    if (sign < 0) FlipRelation();
    SetOperand(rest);
    return true;
}

bool RVAssumption::NormalizePower() {
    if (!Argument().IsTag(NodeTag::Power)) return false;
    const RValue& power = Argument().Node();
    if (!power.OperandAt(1)->Node().IsMinusOne()) return false;
    // A copy first: the base lives inside the power that SetOperand releases.
    const SymScalar base = *power.OperandAt(0);
    SetOperand(base);
    return true;
}

bool RVAssumption::NormalizeSum() {
    if (!Argument().IsTag(NodeTag::Sum) || Argument()->OperandCount() != 2) return false;
    // 0 + b (an unsimplified sum) is b's condition. The quotient of the terms would be
    // 0, making the condition the constant 0 + 1 without b, or divide by 0.
    for (int32_t i = 0; i < 2; ++i) {
        if (Argument()->OperandAt(i)->IsZero()) {
            const SymScalar other = *Argument()->OperandAt(1 - i);  // outlives the sum
            SetOperand(other);
            return true;
        }
    }
    const int32_t nodes = Argument().NodeCount();
    const bool wasNegative = ValueIsNegative(Argument());
    const RValue& sum = Argument().Node();
    SymScalar ratio = *sum.OperandAt(0) / *sum.OperandAt(1);
    ratio.CopyStructure();
    ratio = ratio.MutableNode().Simplify();
    SymScalar numerator;
    SymScalar denominator;
    ratio.SplitNumeratorDenominator(numerator, denominator);
    SymScalar candidate = numerator + denominator;
    if (candidate.NodeCount() >= nodes) return false;
    candidate.CopyStructure();
    candidate = candidate.MutableNode().SimplifyNode();
    if (ValueIsNegative(candidate) != wasNegative) FlipRelation();
    SetOperand(candidate);
    return true;
}

bool RVAssumption::NormalizeOnce() {
    switch (Argument().Tag()) {
        case NodeTag::Sum:
            return NormalizeSum();
        case NodeTag::Product:
            return NormalizeProduct();
        case NodeTag::Power:
            return NormalizePower();
        default:
            return false;
    }
}

void RVAssumption::Normalize() {
    // Every step leaves a smaller condition; the cap only guards against a
    // simplification that would hand back what it was given.
    constexpr int32_t kMaxSteps = 1000;
    for (int32_t i = 0; i < kMaxSteps && NormalizeOnce(); ++i) {
    }
}

}  // namespace qb
