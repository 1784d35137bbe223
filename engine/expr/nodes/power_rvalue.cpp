#include "engine/expr/nodes/power_rvalue.h"

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sign_code_memo.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// The exponent's integer value when it is an integer node.
const BigInteger* IntegerValue(const SymScalar& x) {
    const RVInteger* n = x.As<RVInteger>();
    return n != nullptr ? &n->Value() : nullptr;
}

bool IsPositive(const BigInteger& n) { return !n.IsNegative() && !n.IsZero(); }

bool IsSingleDigit(const BigInteger& n) { return n.Count() == 1 && !n.IsSpecial(); }

}  // namespace

SymScalar PowerRValue::Rebuild(const SymScalar& base, const SymScalar& exponent) const {
    return SymScalar(new PowerRValue(base, exponent));
}

HBReal PowerRValue::EvaluateFunction(const HBReal& base, const HBReal& exponent) const {
    return HBReal::Pow(base, exponent);
}

bool PowerRValue::IsEvenRoot() const {
    const RVRational* q = Exponent().As<RVRational>();
    return q != nullptr && q->Denominator().IsEven();
}

bool PowerRValue::IsPolynomialForm() const {
    const BigInteger* n = IntegerValue(Exponent());
    return n != nullptr && IsPositive(*n);
}

bool PowerRValue::HasIntegerExponent() const { return Exponent().IsTag(NodeTag::Integer); }

bool PowerRValue::IsPowerOf(const SymScalar& x) const {
    return IsPolynomialForm() && AreCanonicallyEqual(Base(), x);
}

bool PowerRValue::NeedsExpansion() const {
    const BigInteger* n = IntegerValue(Exponent());
    if (n == nullptr || n->IsNegative() || !IsSingleDigit(*n)) return false;
    return Base().IsTag(NodeTag::Sum) || Base().IsTag(NodeTag::Product);
}

SymScalar PowerRValue::SplitExponent(SymScalar& base) const {
    if (!Exponent()->IsNumber()) return RValue::SplitExponent(base);
    base = Base();
    return Exponent();
}

SymScalar PowerRValue::NumericExponent() const {
    return Exponent()->IsNumber() ? Exponent() : SymScalar(1);
}

uint16_t PowerRValue::PolynomialDegree(const SymScalar& variable) const {
    if (!IsPolynomialForm()) return RValue::PolynomialDegree(variable);
    const int16_t e = IntegerValue(Exponent())->ToSmallInt();
    return static_cast<uint16_t>(Base()->PolynomialDegree(variable) * e);
}

int32_t PowerRValue::SignCode() const {
    // A non-negative base (an angle in [0, pi] included) keeps every real power
    // non-negative; the angle code itself is not passed on, x^3 of such an angle is
    // no angle.
    // The base's code is read once: read for each question, a chain of odd powers would
    // read the bottom 2^n times. A sine answers "non-negative" from its argument
    // instead (SinRValue::IsNonNegative), the one node whose answer is not its code's.
    const RValue& base = Base().Node();
    const bool sine = base.IsTag(NodeTag::Sin);
    if (sine && base.IsNonNegative()) return kSignNonNegative;
    const int32_t code = SignCodeRemembering(base);
    if (!sine && (code == kSignNonNegative || code == kSignAngleZeroToPi)) return kSignNonNegative;
    const BigInteger* n = IntegerValue(Exponent());
    if (n == nullptr) return IsEvenRoot() ? kSignNonNegative : kSignUnknown;
    if (n->IsEven()) return kSignNonNegative;
    return code;
}

uint16_t PowerRValue::SmallExponent() const {
    const BigInteger* n = IntegerValue(Exponent());
    return n != nullptr ? n->DigitAt(0) : uint16_t{0};
}

bool PowerRValue::HasSmallIntegerExponent() const {
    const BigInteger* n = IntegerValue(Exponent());
    return n != nullptr && IsSingleDigit(*n);
}

}  // namespace qb
