/*
 * Works out arithmetic on infinities and undefined values, supplies pi and the error value as
 * leaves, and creates default nodes by stream tag. The infinity operations test in one order: an
 * operand that is not a number leaves the expression unevaluated, an undefined one answers
 * indeterminate, and only then do signs and zeros count. Each later test relies on the earlier
 * ones having returned. When an expression is loaded, CreateNumberNode supplies the default node
 * and ReadBody replaces its fields in the order WriteBody wrote them.
 */
#include "engine/expr/nodes/rv_special_numbers.h"

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

namespace {

SymScalar IndeterminateNode() { return SymScalar(new RVIndeterminate()); }
SymScalar IntegerNode(int32_t value) { return SymScalar(new RVInteger(value)); }

// An exact zero: the integer 0, a real within 1e-08 of 0, or a rational 0/d (which
// arithmetic never makes, but a direct construction can).
bool IsZeroNumber(const RValue& node) {
    if (node.IsZero()) return true;
    // RVRational does not override IsZero, so a directly built 0/5 is recognised by its numerator
    // here.
    const RVRational* r = node.As<RVRational>();
    return r != nullptr && r->Numerator().IsZero();
}

}  // namespace

// --- RVPi ----------------------------------------------------------------------------

HBReal RVPi::NumericValue() const { return HBReal(3.141592653589793); }

bool RVPi::PiMultiple(int16_t& numerator, int16_t& denominator) const {
    numerator = 1;
    denominator = 1;
    return true;
}

SymScalar PiConstant() { return SymScalar(new RVPi()); }

// --- RVInfiniteNumber ----------------------------------------------------------------

HBReal RVInfiniteNumber::NumericValue() const {
    return HBReal(IsPlus() ? HBReal::Kind::PlusInfinity : HBReal::Kind::MinusInfinity);
}

SymScalar RVInfiniteNumber::Negate() const {
    return SymScalar(new RVInfiniteNumber(IsPlus() ? -1 : 1));
}

int32_t RVInfiniteNumber::SignCode() const { return IsPlus() ? kSignNonNegative : kSignNegative; }

SymScalar RVInfiniteNumber::Multiply(const SymScalar& other) const {
    const RValue& o = other.Node();
    if (AsNumeric(o) == nullptr) return Self() * other;
    // An undefined factor stays undefined, and so does an infinity times zero.
    if (o.NumericValue().IsIndeterminate() || IsZeroNumber(o)) return IndeterminateNode();
    // Zero is already excluded, so equal sign codes mean a positive product: minus infinity times
    // -2 gives plus infinity, times 1/2 minus infinity.
    return SymScalar(new RVInfiniteNumber(o.SignCode() == SignCode() ? 1 : -1));
}

SymScalar RVInfiniteNumber::Add(const SymScalar& other) const {
    const RValue& o = other.Node();
    if (AsNumeric(o) == nullptr) return Self() + other;
    const HBReal v = o.NumericValue();
    if (v.IsIndeterminate()) return IndeterminateNode();
    // Opposite infinities (an infinite node or a real holding an infinity).
    if (v.IsInfinite() && v.IsNegative() == IsPlus()) return IndeterminateNode();
    // A finite number or an infinity of the same sign is absorbed, so this node itself is the sum.
    return Self();
}

SymScalar RVInfiniteNumber::Power(const SymScalar& exponent) const {
    const RValue& e = exponent.Node();
    if (AsNumeric(e) == nullptr) return MakePower(exponent);
    if (e.NumericValue().IsIndeterminate()) return IndeterminateNode();
    if (e.IsInfinite()) {
        // Only plus infinity to plus infinity has a value, and the exponent already is that value;
        // the other infinite pairings are undefined.
        if (IsPlus() && !e.IsNegative()) return exponent;
        return IndeterminateNode();
    }
    // The reciprocal of an unbounded power vanishes for either sign of the base: minus infinity to
    // the power -3 gives the integer 0.
    if (e.IsNegative()) return IntegerNode(0);
    if (IsZeroNumber(e)) return IntegerNode(1);
    if (IsPlus()) return Self();
    // Minus infinity: the parity of a small integer exponent decides the sign.
    int16_t k = 0;
    // k is positive here, since negative and zero exponents have returned: minus infinity squared
    // is plus infinity, cubed it is minus infinity. An integer above 32767 does not fit and ends
    // as indeterminate.
    if (e.FitsSmallInt(k)) return SymScalar(new RVInfiniteNumber(k % 2 == 0 ? 1 : -1));
    return IndeterminateNode();
}

// The sign is normalised because SetSign stores any int32: a sign of 7 is written as 1, a sign of
// 0 as -1.
void RVInfiniteNumber::WritePayload(ByteWriter& out) const { out.WriteInt32(IsPlus() ? 1 : -1); }

// Any stored value above 0 reads as plus and the rest, 0 included, as minus, matching IsPlus.
void RVInfiniteNumber::ReadPayload(ByteReader& in) { sign_ = in.ReadInt32() > 0 ? 1 : -1; }

void RVInfiniteNumber::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WritePayload(stream);
}

void RVInfiniteNumber::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    ReadPayload(stream);
}

// --- RVIndeterminate -----------------------------------------------------------------

HBReal RVIndeterminate::NumericValue() const { return HBReal(HBReal::Kind::Indeterminate); }

SymScalar RVIndeterminate::Negate() const { return Self(); }

// The operand is not looked at, so indeterminate times 0 and indeterminate to the power 0 stay
// indeterminate instead of becoming 0 or 1.
SymScalar RVIndeterminate::Multiply(const SymScalar&) const { return Self(); }
SymScalar RVIndeterminate::Add(const SymScalar&) const { return Self(); }
SymScalar RVIndeterminate::Power(const SymScalar&) const { return Self(); }

// --- RVError -------------------------------------------------------------------------

HBReal RVError::NumericValue() const { return HBReal(0.0); }

void RVError::WritePayload(ByteWriter& out) const { out.WriteInt32(code_); }

void RVError::ReadPayload(ByteReader& in) { code_ = in.ReadInt32(); }

void RVError::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WritePayload(stream);
}

void RVError::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    ReadPayload(stream);
}

// --- Factory -------------------------------------------------------------------------

RValue* CreateNumberNode(int32_t tag) {
    // The caller takes ownership of the new node and must handle null for an unknown tag.
    switch (tag) {
        case ToInt(NodeTag::Integer):
            return new RVInteger();
        case ToInt(NodeTag::Rational):
            return new RVRational();
        case ToInt(NodeTag::Real):
            return new RVReal();
        case ToInt(NodeTag::Pi):
            return new RVPi();
        case ToInt(NodeTag::InfiniteNumber):
            return new RVInfiniteNumber(1);
        // This tag only selects the sign; the node made still carries the InfiniteNumber tag.
        case kNegativeInfinityStreamTag:
            return new RVInfiniteNumber(-1);
        case ToInt(NodeTag::Indeterminate):
            return new RVIndeterminate();
        case ToInt(NodeTag::Error):
            return new RVError(0);
        default:
            return nullptr;
    }
}

}  // namespace qb
