/*
 * Evaluates sine, cosine and tangent nodes, where one flag per node selects degrees or radians and
 * also takes part in comparison and in the stored form.
 */
#include "engine/expr/nodes/trig_rvalue.h"

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_stream_format.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

HBReal TrigRValue::AngleInRadians(const HBReal& x) const {
    return degrees_ ? DegreesAsRadians(x) : x;
}

HBReal TrigRValue::DegreesAsRadians(const HBReal& x) {
    // Multiplies left to right, so 90 becomes about 282.74 and then about 1.5708; regrouping the
    // factors could change the last bits.
    return x * HBReal(3.141592653589793) * HBReal::Reciprocal(HBReal(180));
}

int32_t TrigRValue::CompareKind(const RValue& other) const {
    const int32_t r = RValue::CompareKind(other);
    if (r != kCompareEqual) return r;
    // Same tag, so the other node is the same function.
    const bool otherDegrees = static_cast<const TrigRValue&>(other).Degrees();
    if (degrees_ == otherDegrees) return kCompareEqual;
    // The radian node sorts first whichever side it is on, so swapping the operands reverses the
    // result.
    return degrees_ ? kCompareAfter : kCompareBefore;
}

HBReal SinRValue::EvaluateFunction(const HBReal& x) const { return HBReal::Sin(AngleInRadians(x)); }

HBReal CosRValue::EvaluateFunction(const HBReal& x) const { return HBReal::Cos(AngleInRadians(x)); }

HBReal TanRValue::EvaluateFunction(const HBReal& x) const { return HBReal::Tan(AngleInRadians(x)); }

void TrigRValue::WriteBody(HBWriteFile& stream) const {
    WriteUnaryBody(stream, *this, degrees_ ? kNodeFlagDegrees : 0);
}

void TrigRValue::ReadBody(HBReadFile& stream) {
    // Must test the same bit that WriteBody sets, or the angle unit is lost on reload.
    degrees_ = (ReadUnaryBody(stream, *this, kNodeFlagDegrees) & kNodeFlagDegrees) != 0;
}

}  // namespace qb
