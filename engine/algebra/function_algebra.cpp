// Algebra of the elementary function nodes: derivatives by the chain rule, the own
// simplification of the logarithm, exponential, absolute value and signum, the sign
// fact of the sine, and the rewriting of angle nodes between degree and radian mode.
// The exact values of sine and cosine are in exact_trig_values.cpp, those of the
// inverse functions in inverse_trig_algebra.cpp.

#include "engine/algebra/function_algebra_support.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

namespace function_algebra {

SymScalar PiOver(int32_t n) { return SimplifyOf(PiConstant() / SymScalar(n)); }

SymScalar MinusPiOver(int32_t n) { return SimplifyOf((-PiConstant()) / SymScalar(n)); }

}  // namespace function_algebra

using namespace function_algebra;

namespace {

SymScalar Square(const SymScalar& u) { return Pow(u, SymScalar(2)); }

}  // namespace

// --- Derivatives --------------------------------------------------------------------------

SymScalar FunctionRValue::Derivative(const SymScalar& variable) const {
    // DependencyState takes no variable, so it must already describe this one when Derivative is
    // called. An independent node yields 0 without its argument being differentiated; otherwise
    // the subclass's ChainRule receives du, the argument's derivative, and applies the outer one.
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    return ChainRule(DerivativeOfOperand(Argument(), variable));
}

SymScalar LogRValue::ChainRule(const SymScalar& du) const { return du / Argument(); }

// Self() puts this very node into the result, since exp is its own derivative.
SymScalar ExpRValue::ChainRule(const SymScalar& du) const { return du * Self(); }

SymScalar SinhRValue::ChainRule(const SymScalar& du) const { return du * Cosh(Argument()); }

SymScalar CoshRValue::ChainRule(const SymScalar& du) const { return du * Sinh(Argument()); }

SymScalar TanhRValue::ChainRule(const SymScalar& du) const { return du / Square(Cosh(Argument())); }

SymScalar ASinhRValue::ChainRule(const SymScalar& du) const {
    return du / Sqrt(SymScalar(1) + Square(Argument()));
}

SymScalar ACoshRValue::ChainRule(const SymScalar& du) const {
    return du / Sqrt(Square(Argument()) - SymScalar(1));
}

SymScalar ATanhRValue::ChainRule(const SymScalar& du) const {
    // Equals du / (1 - u^2) with both signs turned: at u = 0.5 it is -du / -0.75, that is du /
    // 0.75.
    return (-du) / (SymScalar(-1) + Square(Argument()));
}

SymScalar FabsRValue::ChainRule(const SymScalar& du) const { return du * Signum(Argument()); }

// Overrides the shared Derivative, so neither the dependency state nor the argument is consulted:
// the signum is constant on either side of its jump, and the jump contributes nothing.
SymScalar SignumRValue::Derivative(const SymScalar&) const { return SymScalar(0); }

SymScalar SignumRValue::ChainRule(const SymScalar&) const { return SymScalar(0); }

SymScalar SqrtRValue::ChainRule(const SymScalar& du) const {
    return du / (SymScalar(2) * Sqrt(Argument()));
}

// A degree-mode function of u is the radian function of pi u / 180: its derivative
// carries the factor pi / 180, and the functions it is built from stay in degrees.
SymScalar TrigRValue::ArgumentDerivativeInRadians(const SymScalar& du) const {
    return Degrees() ? DegreesToRadians(du) : du;
}

SymScalar SinRValue::ChainRule(const SymScalar& du) const {
    // In degree mode sin(2x) has du = 2, which becomes pi / 90; the cosine must keep the same unit
    // flag, because its argument is still in degrees.
    return ArgumentDerivativeInRadians(du) * Cos(Argument(), Degrees());
}

SymScalar CosRValue::ChainRule(const SymScalar& du) const {
    return (-ArgumentDerivativeInRadians(du)) * Sin(Argument(), Degrees());
}

SymScalar TanRValue::ChainRule(const SymScalar& du) const {
    return ArgumentDerivativeInRadians(du) * (SymScalar(1) + Square(Tan(Argument(), Degrees())));
}

SymScalar ASinRValue::ChainRule(const SymScalar& du) const {
    return du / Sqrt(SymScalar(1) - Square(Argument()));
}

SymScalar ACosRValue::ChainRule(const SymScalar& du) const {
    return (-du) / Sqrt(SymScalar(1) - Square(Argument()));
}

SymScalar ATanRValue::ChainRule(const SymScalar& du) const {
    return du / (SymScalar(1) + Square(Argument()));
}

SymScalar ATan2RValue::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    const SymScalar& y = Y();
    const SymScalar& x = X();
    const SymScalar dy = DerivativeOfOperand(y, variable);
    const SymScalar dx = DerivativeOfOperand(x, variable);
    // This is the quotient rule on y / x with x^2 multiplied through, so x = 0 is allowed while y
    // is nonzero. For y = t and x = 1 it gives 1 / (1 + t^2), as for the arctangent.
    return (x * dy - y * dx) / (Square(x) + Square(y));
}

// --- Own simplification -------------------------------------------------------------------

SymScalar LogRValue::SimplifyNode() {
    // Only the outermost node of u is tested, so u should be simplified beforehand, as SimplifyOf
    // does: log(exp(v)) gives v, while log(2 * exp(v)) falls through to Log(u).
    const SymScalar& u = Argument();
    if (u.IsOne()) return SymScalar(0);
    if (u.IsTag(NodeTag::Exp)) return *u->OperandAt(0);
    return Log(u);
}

SymScalar ExpRValue::SimplifyNode() {
    const SymScalar& u = Argument();
    if (u.IsZero()) return SymScalar(1);
    if (u.IsTag(NodeTag::Log)) return *u->OperandAt(0);
    return Exp(u);
}

SymScalar FabsRValue::SimplifyNode() {
    const SymScalar& u = Argument();
    // The sign must be known from the node: u = -3 takes the second branch and gives 3. If neither
    // test succeeds the node stays, since the sign may depend on a variable's value.
    if (u->IsNonNegative()) return u;
    if (u->IsNegative()) return SimplifyNodeOf(u->Negate());
    return Self();
}

SymScalar SignumRValue::SimplifyNode() {
    const SymScalar& u = Argument();
    if (u->IsNonNegative()) return SymScalar(1);
    if (u->IsNegative()) return SymScalar(-1);
    return Self();
}

// --- Sign facts ---------------------------------------------------------------------------

bool SinRValue::IsNonNegative() const { return Argument()->IsAngleZeroToPi(); }

// --- Degree and radian forms --------------------------------------------------------------

SymScalar TrigRValue::ToRadianForm() const {
    // The unit moves into the argument and the value stays: sin of 30 in degrees becomes sin of pi
    // / 6 in radians. A node already in radians returns itself, so repeating the call changes
    // nothing.
    if (!Degrees()) return Self();
    return MakeTrig(DegreesToRadians(Argument()), false);
}

SymScalar TrigRValue::ToDegreeForm() const {
    if (Degrees()) return Self();
    return MakeTrig(RadiansToDegrees(Argument()), true);
}

// Here the node's value, not its argument, is the angle, so the whole node is wrapped: asin(1)
// evaluated as pi / 2 is scaled to 90. Unlike in TrigRValue no current mode is tested, so the
// caller must know which mode the node comes from.
SymScalar InverseTrigRValue::ToRadianForm() const { return RadiansToDegrees(Self()); }

SymScalar InverseTrigRValue::ToDegreeForm() const { return DegreesToRadians(Self()); }

SymScalar ATan2RValue::ToRadianForm() const { return RadiansToDegrees(Self()); }

SymScalar ATan2RValue::ToDegreeForm() const { return DegreesToRadians(Self()); }

}  // namespace qb
