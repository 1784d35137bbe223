/*
 * Carries two forms of one value side by side, evaluating the first and showing the shorter. The
 * forms must therefore agree in value, or the display and the number would differ.
 */
#include "engine/expr/nodes/either_or_rvalue.h"

#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

SymScalar EitherOrRValue::Rebuild(const SymScalar& first, const SymScalar& second) const {
    return SymScalar(new EitherOrRValue(first, second));
}

HBReal EitherOrRValue::EvaluateFunction(const HBReal& first, const HBReal&) const { return first; }

// Keeps the order of the forms, so the derivative's value again comes from the first.
SymScalar EitherOrRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(DerivativeOfOperand(Left(), variable), DerivativeOfOperand(Right(), variable));
}

CountedRef<MUIObject> EitherOrRValue::BuildLayout(const LayoutOptions& options) const {
    // Nested choices recurse through this call, hence the depth check first.
    CheckStackDepth();
    return PreferredBranch()->BuildLayout(options);
}

SymScalar EitherOrRValue::PreferredBranch() const {
    return Left().NodeCount() < Right().NodeCount() ? Left() : Right();
}

}  // namespace qb
