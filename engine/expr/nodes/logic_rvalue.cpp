/*
 * Evaluates the connectives over conditions in two separate ways. EvaluateFunction works on
 * numbers and always yields 1.0 or 0.0, while TruthValue works on the operand nodes and can stay
 * undecided. Rebuild makes a new node of the same kind, which Derivative uses to wrap the
 * operands' derivatives.
 */
#include "engine/expr/nodes/logic_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Condition values are compared exactly: 0.9999999 does not hold.
bool Holds(const HBReal& value) { return value == HBReal(1.0); }

HBReal FromBool(bool b) { return HBReal(b ? 1.0 : 0.0); }

}  // namespace

// --- LogicalAndRValue -------------------------------------------------------------------

SymScalar LogicalAndRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new LogicalAndRValue(left, right));
}

HBReal LogicalAndRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    // A value that is neither 1.0 nor 0.0 counts as not holding.
    return FromBool(Holds(left) && Holds(right));
}

SymScalar LogicalAndRValue::Derivative(const SymScalar& variable) const {
    // The connective is kept even when neither operand depends on the variable; there is no
    // shortcut to 0 as in NaryRValue::Derivative.
    return Rebuild(DerivativeOfOperand(Left(), variable), DerivativeOfOperand(Right(), variable));
}

int32_t LogicalAndRValue::TruthValue() const {
    const int32_t l = Left()->TruthValue();
    const int32_t r = Right()->TruthValue();
    if (l == kTruthTrue && r == kTruthTrue) return kTruthTrue;
    // One false operand settles the result, so false with undecided gives false, not undecided.
    if (l == kTruthFalse || r == kTruthFalse) return kTruthFalse;
    return kTruthUndecided;
}

// --- LogicalOrRValue --------------------------------------------------------------------

SymScalar LogicalOrRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new LogicalOrRValue(left, right));
}

HBReal LogicalOrRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    return FromBool(Holds(left) || Holds(right));
}

SymScalar LogicalOrRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(DerivativeOfOperand(Left(), variable), DerivativeOfOperand(Right(), variable));
}

int32_t LogicalOrRValue::TruthValue() const {
    const int32_t l = Left()->TruthValue();
    const int32_t r = Right()->TruthValue();
    if (l == kTruthTrue || r == kTruthTrue) return kTruthTrue;
    // False needs both operands known: false with undecided stays undecided, since the other one
    // may still turn out true.
    if (l == kTruthFalse && r == kTruthFalse) return kTruthFalse;
    return kTruthUndecided;
}

// --- LogicalNotRValue -------------------------------------------------------------------

SymScalar LogicalNotRValue::Rebuild(const SymScalar& operand) const {
    return SymScalar(new LogicalNotRValue(operand));
}

HBReal LogicalNotRValue::EvaluateFunction(const HBReal& operand) const {
    // Tests for 0.0 rather than negating Holds, so the two are not complements: for 0.5 this gives
    // 0.0, and "x or not x" at x = 0.5 is 0.0 as well.
    return FromBool(operand == HBReal(0.0));
}

SymScalar LogicalNotRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(DerivativeOfOperand(Argument(), variable));
}

int32_t LogicalNotRValue::TruthValue() const {
    switch (Argument()->TruthValue()) {
        case kTruthTrue:
            return kTruthFalse;
        case kTruthFalse:
            return kTruthTrue;
        // Any code other than true or false is passed on as undecided.
        default:
            return kTruthUndecided;
    }
}

}  // namespace qb
