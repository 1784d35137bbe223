/*
 * Does exact arithmetic on integer and rational nodes: operands are unwrapped to big numbers,
 * computed, and wrapped again as new nodes. Multiply and Add choose by the other operand's type,
 * pass number types they do not handle to that operand with the sides swapped, and leave the rest
 * to the general operators. Power sorts out infinite and indeterminate exponents first, then picks
 * a helper by exponent type; the helpers fall back on MakePower when a number grows too large.
 * Rational results mostly pass through RVRational::MakeNode, which turns whole values into integer
 * nodes.
 */
#include "engine/expr/nodes/rv_numeric.h"

#include "engine/algebra/factor_list.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/integer_transformer.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

namespace {

SymScalar BigIntegerNode(const BigInteger& value) { return SymScalar(new RVInteger(value)); }
SymScalar BigIntegerNode(int32_t value) { return SymScalar(new RVInteger(value)); }
SymScalar NewIndeterminate() { return SymScalar(new RVIndeterminate()); }
SymScalar InfinityNode(int32_t sign) { return SymScalar(new RVInfiniteNumber(sign)); }

// Reads just the sign, so the caller must already know that the exponent is infinite; a finite
// negative exponent would answer true as well.
bool IsExponentMinusInfinity(const RValue& exponent) {
    return exponent.SignCode() == RValue::kSignNegative;
}

// A one-digit magnitude without a special code: the exponents the exact powers
// compute (|k| < 65536).
bool IsOneDigit(const BigInteger& n) { return n.Count() == 1 && !n.IsSpecial(); }

}  // namespace

// --- RVNumeric -----------------------------------------------------------------------

bool RVNumeric::ExtractNegation(SymScalar& magnitude) const {
    // The output is set on both paths: -3 gives true with magnitude 3, and 3 gives false with the
    // node itself.
    if (IsNegative()) {
        magnitude = Negate();
        return true;
    }
    magnitude = Self();
    return false;
}

// The common fallback of the exact powers: base and exponent stay together as a Pow expression
// when no exact number can be given.
SymScalar RVNumeric::MakePower(const SymScalar& exponent) const { return Pow(Self(), exponent); }

SymScalar RVNumeric::IntegerPowerInteger(const RVInteger& n, const RVInteger& k) {
    // Tested before the exponent, so that a negative exponent on 0 cannot reach the reciprocal at
    // the end with q = 0.
    if (n.IsOne() || n.IsZero()) return n.Self();
    const BigInteger& kv = k.Value();
    if (kv.IsZero()) return BigIntegerNode(1);
    if (!IsOneDigit(kv)) return n.MakePower(k.Self());

    // The digit carries the magnitude of k alone, so q is n^|k| and the sign of k is dealt with
    // below. For 2^-3, q is 8 and the result is the rational 1/8.
    const BigInteger q = n.Value().Power(kv.DigitAt(0));
    // Beyond the integer size limit: keep the power rather than a meaningless value.
    if (q.IsSpecial()) return n.MakePower(k.Self());
    if (!kv.IsNegative()) return BigIntegerNode(q);
    // With base -1 the reciprocal is again an integer: (-1)^-3 has q = -1 and (-1)^-2 has q = 1.
    // Both return integer nodes here because the rational below is built directly, without
    // MakeNode.
    if (q.CompareSmall(-1) == BigInteger::kEqual) return BigIntegerNode(-1);
    if (q.CompareSmall(1) == BigInteger::kEqual) return BigIntegerNode(1);
    return SymScalar(new RVRational(BigInteger(int32_t{1}), q));
}

SymScalar RVNumeric::IntegerPowerRational(const RVInteger& n, const RVRational& exponent) {
    // 0 and 1 to any power are themselves, as for integer exponents (and 0 has no
    // prime factors to pull out).
    if (n.IsOne() || n.IsZero()) return n.Self();
    const BigInteger& p = exponent.Numerator();
    const BigInteger& q = exponent.Denominator();
    // The code below works on single digits of p and q and divides by q, so larger or special
    // numbers and a denominator that is not positive keep the symbolic power.
    if (!IsOneDigit(p) || !IsOneDigit(q) || q.IsZero() || q.IsNegative() || n.Value().IsSpecial()) {
        return n.MakePower(exponent.Self());
    }

    // |p/q| = g + e/q.
    const uint32_t a = p.DigitAt(0);
    const uint32_t qd = q.DigitAt(0);
    uint32_t g = 0;
    uint32_t e = a;
    // For 7/3 this gives g = 2 and e = 1; for 2/3 the starting values g = 0 and e = 2 already
    // hold.
    if (qd < a) {
        g = a / qd;
        e = a % qd;
    }
    const bool negativeExponent = p.IsNegative();

    if (n.IsMinusOne()) {
        // (-1)^(p/q) depends on p modulo 2q only.
        int32_t r = negativeExponent ? -static_cast<int32_t>(e) : static_cast<int32_t>(e);
        // An odd g leaves one factor -1, which adding q to the numerator supplies, since
        // (-1)^(q/q) = -1. For 5/3, g = 1 and e = 2 give 5/3 again; for 7/3, g = 2 and e = 1 give
        // 1/3; for -5/3, r = -2 + 3 gives 1/3.
        if (g % 2 == 1) r += static_cast<int32_t>(qd);
        const BigRational reduced(BigInteger(r), BigInteger(static_cast<int32_t>(qd)));
        return Pow(n.Self(), RVRational::MakeNode(reduced));
    }

    BigInteger m = n.Value();
    const bool negativeBase = m.IsNegative();
    // Only the local copy changes sign. Factoring then works on a positive number, and the sign
    // comes back as a power of -1 at the end.
    if (negativeBase) m.Negate();

    // m^(-(g + e/q)) = m^((q - e)/q) / m^(g + 1).
    const FactorList factors(m);
    // A negative exponent is rewritten so that the fractional part stays positive and the rest is
    // a whole division. For 2^(-5/3), g = 1 and e = 2, so proper is 1 and h is 2, giving 2^(1/3) *
    // 1/4.
    const uint32_t proper = negativeExponent ? qd - e : e;
    SymScalar result = factors.Power(static_cast<uint16_t>(proper), static_cast<uint16_t>(qd));

    const uint32_t h = g + (negativeExponent ? 1 : 0);
    if (h != 0) {
        // h can be one more than a digit holds: |p| = 65535 with q = 1 and a negative exponent
        // gives 65536, which the cast below would wrap to 0.
        if (h > 0xFFFF) return n.MakePower(exponent.Self());
        BigInteger whole = m.Power(static_cast<uint16_t>(h));
        if (whole.IsSpecial()) return n.MakePower(exponent.Self());
        SymScalar wholeNode = negativeExponent
                                  ? SymScalar(new RVRational(BigInteger(int32_t{1}), whole))
                                  : BigIntegerNode(whole);
        result = result * wholeNode;  // flattens nested products
        if (result.IsTag(NodeTag::Product)) result.MutableNode().Sort();
    }

    if (negativeBase) {
        // The root of a negative base is kept as a power of -1 and not replaced by a real root:
        // (-8)^(1/3) is split into (-1)^(1/3) times 8^(1/3).
        SymScalar sign = Pow(BigIntegerNode(-1), SymScalar(new RVRational(exponent.Value())));
        SymScalar product = sign * result;
        if (product.IsTag(NodeTag::Product)) return product.MutableNode().SimplifyNode();
        return product;
    }
    return result;
}

SymScalar RVNumeric::RationalPowerInteger(const RVRational& r, const RVInteger& k) {
    const BigInteger& kv = k.Value();
    if (!IsOneDigit(kv)) return r.MakePower(k.Self());
    // A zero rational (only built directly, never by arithmetic) follows the integer
    // rule for 0 rather than dividing by zero.
    if (r.Numerator().IsZero() && !kv.IsZero()) return BigIntegerNode(0);
    // Again the magnitude alone; a negative k is served at the end by exchanging the two powers.
    // For (2/3)^-2, u = 4 and v = 9 give 9/4, and (1/2)^-3 gives 8/1, which MakeNode turns into
    // the integer 8.
    const uint16_t e = kv.DigitAt(0);
    const BigInteger u = r.Numerator().Power(e);
    const BigInteger v = r.Denominator().Power(e);
    if (u.IsSpecial() || v.IsSpecial()) return r.MakePower(k.Self());
    return RVRational::MakeNode(kv.IsNegative() ? BigRational(v, u) : BigRational(u, v));
}

// --- RVInteger -----------------------------------------------------------------------

HBReal RVInteger::NumericValue() const { return value_.ToReal(); }

SymScalar RVInteger::Negate() const { return BigIntegerNode(-value_); }

bool RVInteger::IsMinusOne() const { return value_.CompareSmall(-1) == BigInteger::kEqual; }
bool RVInteger::IsOne() const { return value_.CompareSmall(1) == BigInteger::kEqual; }
bool RVInteger::IsZero() const { return value_.IsZero(); }

int32_t RVInteger::CompareKind(const RValue& other) const {
    if (const RVInteger* o = other.As<RVInteger>()) return value_.Compare(o->value_);
    return RValue::CompareKind(other);
}

SymScalar RVInteger::CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) {
    if (const RVInteger* o = other.As<RVInteger>()) {
        const BigInteger g = BigInteger::Gcd(value_, o->value_);
        // The quotient is finished before other is assigned, because o points into the node that
        // other holds and the assignment may release it. For 12 and 18, g is 6: other becomes 3,
        // factor becomes 6 and 2 is returned.
        SymScalar reducedOther = BigIntegerNode(BigInteger::Quotient(o->value_, g));
        other = reducedOther;  // o is not used after this
        factor = BigIntegerNode(g);
        return BigIntegerNode(BigInteger::Quotient(value_, g));
    }
    return RValue::CancelCommonFactor(other, factor, flag);
}

BigInteger RVInteger::NumeratorGcd() const { return value_; }

void RVInteger::MapIntegers(IntegerTransformer& transformer) {
    // Inspect must come first, since the two calls after it ask about the value just shown. A
    // replacement changes this node in place, so expressions sharing the node see it too.
    transformer.Inspect(value_);
    if (transformer.WantsReplacement()) value_ = transformer.Replacement();
}

// Zero counts as non-negative; there is no separate code for it here.
int32_t RVInteger::SignCode() const {
    return value_.IsNegative() ? kSignNegative : kSignNonNegative;
}

bool RVInteger::FitsSmallInt(int16_t& value) const {
    // On failure value is left untouched, so callers must check the result before using it.
    if (value_.IsSpecial() || !value_.FitsSmallInt()) return false;
    value = value_.ToSmallInt();
    return true;
}

int16_t RVInteger::LeadingSign() const { return IsNegative() ? -1 : 1; }

CountedRef<MUIObject> RVInteger::BuildLayout(const LayoutOptions&) const {
    return MakeStringLayout(value_.ToString());
}

SymScalar RVInteger::Multiply(const SymScalar& other) const {
    if (const RVInteger* o = other.As<RVInteger>()) return BigIntegerNode(value_ * o->value_);
    // Swapping the sides is allowed because multiplication of numbers commutes. The receiving
    // class must handle integers itself, as RVRational does, or the two would pass the pair back
    // and forth without end.
    if (const RVNumeric* o = AsNumeric(other)) return o->Multiply(Self());
    return Self() * other;
}

SymScalar RVInteger::Add(const SymScalar& other) const {
    if (const RVInteger* o = other.As<RVInteger>()) return BigIntegerNode(value_ + o->value_);
    if (const RVNumeric* o = AsNumeric(other)) return o->Add(Self());
    return Self() + other;
}

SymScalar RVInteger::Power(const SymScalar& exponent) const {
    const RValue& e = exponent.Node();
    if (e.IsInfinite()) {
        if (value_.IsZero() || IsOne()) return Self();
        // Powers of a negative base alternate in sign, so no limit is given, and -1 is included in
        // this.
        if (value_.IsNegative()) return NewIndeterminate();
        // n > 1: n^+inf is +inf, n^-inf is 0.
        return IsExponentMinusInfinity(e) ? BigIntegerNode(0) : exponent;
    }
    if (e.IsTag(NodeTag::Indeterminate)) return exponent;
    if (const RVInteger* k = e.As<RVInteger>()) return IntegerPowerInteger(*this, *k);
    if (const RVRational* r = e.As<RVRational>()) return IntegerPowerRational(*this, *r);
    return MakePower(exponent);
}

// --- RVRational ----------------------------------------------------------------------

RVRational::RVRational() : RVNumeric(kTag), value_(BigInteger(), BigInteger()) {}

RVRational::RVRational(int16_t numerator, int16_t denominator)
    : RVNumeric(kTag), value_(numerator, denominator) {}

RVRational::RVRational(const BigInteger& numerator, const BigInteger& denominator)
    : RVNumeric(kTag), value_(numerator, denominator) {}

// Arithmetic results come through here so that a whole value gets the Integer tag that type tests
// look for: 1/2 + 1/2 ends as the integer 1. The constructors make no such conversion.
SymScalar RVRational::MakeNode(const BigRational& value) {
    if (value.IsInteger()) return BigIntegerNode(value.Numerator());
    return SymScalar(new RVRational(value));
}

bool RVRational::SmallNumeratorDenominator(int16_t& numerator, int16_t& denominator) const {
    const BigInteger& p = Numerator();
    const BigInteger& q = Denominator();
    // Both parts are checked before either output is written, so a failure leaves both arguments
    // as they were.
    if (p.IsSpecial() || q.IsSpecial() || !p.FitsSmallInt() || !q.FitsSmallInt()) return false;
    numerator = p.ToSmallInt();
    denominator = q.ToSmallInt();
    return true;
}

SymScalar RVRational::RationalPowerRational(const SymScalar& exponent) const {
    SymScalar a;
    SymScalar b;
    SplitNumeratorDenominator(a, b, false);
    // The power is spread over the two integers, so that (4/9)^(1/2) becomes 4^(1/2) / 9^(1/2) and
    // each root can be simplified by itself.
    SymScalar quotient = Pow(a, exponent) / Pow(b, exponent);
    return quotient.MutableNode().Simplify();
}

HBReal RVRational::NumericValue() const {
    return Numerator().ToReal() * HBReal::Reciprocal(Denominator().ToReal());
}

SymScalar RVRational::Negate() const {
    BigInteger numerator = Numerator();
    numerator.Negate();
    // MakeNode is not needed, because changing the sign cannot turn a proper fraction into a whole
    // number.
    return SymScalar(new RVRational(numerator, Denominator()));
}

// Compares the parts and not the value, so it relies on lowest terms: a stored 2/4 would not
// match.
bool RVRational::IsHalf() const {
    return Numerator().CompareSmall(1) == BigInteger::kEqual &&
           Denominator().CompareSmall(2) == BigInteger::kEqual;
}

bool RVRational::IsMinusHalf() const {
    return Numerator().CompareSmall(-1) == BigInteger::kEqual &&
           Denominator().CompareSmall(2) == BigInteger::kEqual;
}

int32_t RVRational::CompareKind(const RValue& other) const {
    if (const RVRational* o = other.As<RVRational>()) return value_.Compare(o->value_);
    return RValue::CompareKind(other);
}

BigInteger RVRational::DenominatorLcm() const { return Denominator(); }

int32_t RVRational::SignCode() const {
    // The denominator is not looked at, so the sign of a rational has to be carried by its
    // numerator.
    return Numerator().IsNegative() ? kSignNegative : kSignNonNegative;
}

void RVRational::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                           bool) const {
    // Both results are integer nodes, and the unnamed flag has no effect for a rational.
    numerator = BigIntegerNode(Numerator());
    denominator = BigIntegerNode(Denominator());
}

int16_t RVRational::LeadingSign() const { return IsNegative() ? -1 : 1; }

SymScalar RVRational::Multiply(const SymScalar& other) const {
    const RValue& o = other.Node();
    if (o.IsInfinite()) {
        // An exact zero times an infinity is undefined.
        if (Numerator().IsZero()) return NewIndeterminate();
        return IsNegative() ? o.Negate() : other;
    }
    if (const RVInteger* n = o.As<RVInteger>()) {
        // The integer is lifted to n/1 so that one rational product covers the case: 3 * 2/3 is
        // computed as 3/1 * 2/3 and comes back as the integer 2.
        return MakeNode(BigRational(n->Value(), BigInteger(int32_t{1})) * value_);
    }
    if (const RVRational* r = o.As<RVRational>()) return MakeNode(value_ * r->value_);
    if (const RVNumeric* num = AsNumeric(o)) return num->Multiply(Self());
    return Self() * other;
}

SymScalar RVRational::Add(const SymScalar& other) const {
    const RValue& o = other.Node();
    if (const RVInteger* n = o.As<RVInteger>()) {
        // AddInteger changes its object, so it works on a copy and this node keeps its value. For
        // 1/2 and 3 the sum is 7/2.
        BigRational sum = value_;
        sum.AddInteger(n->Value());
        return MakeNode(sum);
    }
    if (const RVRational* r = o.As<RVRational>()) return MakeNode(value_ + r->value_);
    if (const RVNumeric* num = AsNumeric(o)) return num->Add(Self());
    return Self() + other;
}

SymScalar RVRational::Power(const SymScalar& exponent) const {
    const RValue& e = exponent.Node();
    if (e.IsInfinite()) {
        // Ruling out negative bases first also lets the magnitude comparison below stand for a
        // comparison of the value with 1.
        if (IsNegative()) return NewIndeterminate();
        const bool toMinusInfinity = IsExponentMinusInfinity(e);
        // Only rationals built directly can be 0 or 1 here; arithmetic makes those
        // integers. 0 to an infinite power is 0, as for the integer 0.
        if (Numerator().IsZero()) return BigIntegerNode(0);
        const int magnitude = Numerator().CompareMagnitude(Denominator());
        if (magnitude == BigInteger::kEqual) return BigIntegerNode(1);
        // r^+inf is 0 below 1 and +inf above; r^-inf the other way round.
        const bool grows = (magnitude == BigInteger::kGreater) != toMinusInfinity;
        // For (1/2)^-inf the magnitude is not greater and the exponent is negative, so the result
        // grows to +inf; for (3/2)^-inf both tests are true and the result is 0.
        return grows ? InfinityNode(1) : BigIntegerNode(0);
    }
    if (e.IsTag(NodeTag::Indeterminate)) return exponent;
    if (const RVInteger* k = e.As<RVInteger>()) return RationalPowerInteger(*this, *k);
    if (e.IsTag(NodeTag::Rational)) return RationalPowerRational(exponent);
    return MakePower(exponent);
}

// --- Byte image fields -------------------------------------------------------------

void RVInteger::WritePayload(ByteWriter& out) const { value_.Write(out); }

void RVInteger::ReadPayload(ByteReader& in) { value_.Read(in); }

void RVRational::WritePayload(ByteWriter& out) const { value_.Write(out); }

void RVRational::ReadPayload(ByteReader& in) { value_.Read(in); }

// The base class part goes before the number, and ReadBody has to take them in the same order.
void RVInteger::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WritePayload(stream);
}

void RVInteger::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    ReadPayload(stream);
}

void RVRational::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WritePayload(stream);
}

// A zero denominator is no number a writer makes; the arithmetic must never see it.
void RVRational::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    ReadPayload(stream);
    // By now value_ already holds the bad number, so a node whose read throws here must be
    // discarded.
    if (value_.Denominator().IsZero()) {
        throw StreamFormatError("rational number with denominator 0 in byte image");
    }
}

// --- Free functions ------------------------------------------------------------------

const RVNumeric* AsNumeric(const RValue& node) noexcept {
    // The cast is valid only because the listed tags belong to classes derived from RVNumeric. A
    // new number class needs its tag here, or Multiply and Add will treat it as a non-numeric
    // operand.
    switch (node.TypeTag()) {
        case NodeTag::Integer:
        case NodeTag::Rational:
        case NodeTag::Real:
        case NodeTag::InfiniteNumber:
        case NodeTag::Indeterminate:
            return static_cast<const RVNumeric*>(&node);
        default:
            return nullptr;
    }
}

SymScalar CommonFactor(const SymScalar& a, const SymScalar& b) {
    if (a.IsOne() || b.IsOne()) return BigIntegerNode(1);
    SymScalar x = a;
    SymScalar y = b;
    // CancelCommonFactor rewrites its operands, so it is given copies and a and b stay as the
    // caller passed them. The reduced operands are dropped and just the factor is used: 12 and 18
    // give 6.
    x.CopyStructure();
    y.CopyStructure();
    // Starting from 1 leaves a valid answer in place if the call finds nothing to cancel and does
    // not set the factor.
    SymScalar factor = BigIntegerNode(1);
    x.MutableNode().CancelCommonFactor(y, factor, true);
    return factor.MutableNode().Simplify();
}

// Tests the approximate numeric value against a tolerance, so true does not prove that the
// expression is exactly zero.
bool IsNumericallyZero(const SymScalar& a) { return IsNearlyZero(a.Value()); }

}  // namespace qb
