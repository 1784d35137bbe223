#include "engine/expr/nodes/rv_real.h"

#include <cmath>
#include <string>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/layout_options.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

SymScalar RVReal::Negate() const { return SymScalar(new RVReal(-value_)); }

bool RVReal::IsOne() const { return HBReal::Abs(value_ - HBReal(1.0)) < HBReal(1e-08); }

bool RVReal::IsZero() const { return IsNearlyZero(value_); }

namespace {

// A finite kind holding a NaN double (a library result that slipped through).
bool IsNaNValue(const HBReal& v) { return v.IsFinite() && std::isnan(v.GetValue()); }

}  // namespace

// NaN compares unequal to everything under the value comparisons, which made a real
// node holding it unequal to its own copy and ordered after every other real in both
// directions; here NaN equals NaN and sorts after every other real.
int32_t RVReal::CompareKind(const RValue& other) const {
    if (const RVReal* o = other.As<RVReal>()) {
        const bool mineNaN = IsNaNValue(value_);
        const bool theirsNaN = IsNaNValue(o->value_);
        if (mineNaN || theirsNaN) return mineNaN == theirsNaN ? 0 : (mineNaN ? 1 : 2);
        if (value_ == o->value_) return 0;
        return o->value_ > value_ ? 2 : 1;
    }
    return RValue::CompareKind(other);
}

int32_t RVReal::SignCode() const { return value_.IsNegative() ? kSignNegative : kSignNonNegative; }

CountedRef<MUIObject> RVReal::BuildLayout(const LayoutOptions& options) const {
    return MakeStringLayout(value_.ToString(options.digits));
}

SymScalar RVReal::Multiply(const SymScalar& other) const {
    return SymScalar(new RVReal(other.Node().NumericValue() * value_));
}

SymScalar RVReal::Add(const SymScalar& other) const {
    return SymScalar(new RVReal(other.Node().NumericValue() + value_));
}

SymScalar RVReal::Power(const SymScalar& exponent) const {
    return SymScalar(new RVReal(HBReal::Pow(value_, exponent.Node().NumericValue())));
}

void RVReal::WritePayload(ByteWriter& out) const {
    out.WriteInt32(static_cast<int32_t>(value_.GetKind()));
    out.WriteFloat64(value_.GetValue());
}

void RVReal::ReadPayload(ByteReader& in) {
    const int32_t kind = in.ReadInt32();
    const double value = in.ReadFloat64();
    if (kind < 0 || kind > static_cast<int32_t>(HBReal::Kind::Indeterminate)) {
        throw StreamFormatError("real number of unknown kind " + std::to_string(kind));
    }
    // An infinity or indeterminate carries its fixed value, whatever was stored.
    value_ = kind == 0 ? HBReal(value) : HBReal(static_cast<HBReal::Kind>(kind));
}

void RVReal::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    WritePayload(stream);
}

void RVReal::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    ReadPayload(stream);
}

}  // namespace qb
