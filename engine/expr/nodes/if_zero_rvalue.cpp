/*
 * Holds the copying, numeric choice, derivative, simplification and layout of a conditional node,
 * with numeric and symbolic selection kept separate.
 */
#include "engine/expr/nodes/if_zero_rvalue.h"

#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

SymScalar IfZeroRValue::Rebuild(const SymScalar& test, const SymScalar& whenZero,
                                const SymScalar& otherwise) const {
    return SymScalar(new IfZeroRValue(test, whenZero, otherwise));
}

HBReal IfZeroRValue::EvaluateFunction(const HBReal& test, const HBReal& whenZero,
                                      const HBReal& otherwise) const {
    // The bound is strict and the sign is dropped: -5e-9 gives whenZero, while 2e-8 gives
    // otherwise.
    return HBReal::Abs(test) < HBReal(1e-8) ? whenZero : otherwise;
}

SymScalar IfZeroRValue::Derivative(const SymScalar& variable) const {
    // The test is carried over undifferentiated, so the derivative switches branch at the same
    // test values as the node itself.
    return Rebuild(Test(), DerivativeOfOperand(WhenZero(), variable),
                   DerivativeOfOperand(Otherwise(), variable));
}

SymScalar IfZeroRValue::SimplifyNode() {
    if (Test().IsZero()) return WhenZero().MutableNode().Simplify();
    return Self();
}

CountedRef<MUIObject> IfZeroRValue::BuildLayout(const LayoutOptions& options) const {
    // Nested third operands recurse through this call, so the depth check comes before the
    // descent.
    CheckStackDepth();
    return Otherwise()->BuildLayout(options);
}

}  // namespace qb
