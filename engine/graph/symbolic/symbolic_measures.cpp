#include "engine/graph/symbolic/symbolic_measures.h"

#include <cmath>

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/numeric/transform.h"

namespace qb {

SymScalar WithHalfTurn(SymScalar value, uint8_t orientationBits) {
    if ((orientationBits & kAngleSupplement) != 0) value = value + PiConstant();
    return value;
}
namespace {

// The value scalar is a constant (no variable); an empty scalar is not.
bool IsConstantValue(const SymScalar& value) { return !value.IsEmpty() && value->IsConstant(); }

}  // namespace

// --- Plain relations ------------------------------------------------------------------------

void SymIncidence::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_incidence);
}

HBGObject SymIncidence::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new SymIncidence(firstCopy, secondCopy));
}

void SymTangency::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_tangency);
}

HBGObject SymTangency::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new SymTangency(firstCopy, secondCopy));
}

int32_t SymDirectionBetweenPoints::type_code() const { return gtype::kDirectionBetweenPoints; }
int32_t SymDirectionBetweenPoints::ce_type() const { return gcategory::kDirectionBetweenPoints; }
SymScalar SymDirectionBetweenPoints::symbolic_value() const { return direction_; }

void SymDirectionBetweenPoints::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_direction_between_points);
}

// --- SymDistance ----------------------------------------------------------------------------

SymDistance::SymDistance(gobject* first, gobject* second, const SymScalar& value, bool tracked)
    : QuantitativeMeasure(value, first, second, value.Value()), tracked_(tracked) {}

SymDistance::SymDistance(gobject* point, gobject* congruence, bool tracked)
    : QuantitativeMeasure(SymScalar(nullptr), point, congruence, HBReal(0.0)), tracked_(tracked) {}

SymScalar SymDistance::symbolic_value() const { return scalar_; }

// The number goes into the value scalar's cache alone (see QuantitativeSymEdge).
void SymDistance::set_numeric_value(HBReal value) {
    if (!scalar_.IsEmpty()) scalar_.SetCachedValue(value);
    set_value(value);
}

bool SymDistance::radius_is_fixed() const {
    return gdistance::radius_is_fixed() && IsConstantValue(scalar_);
}

void SymDistance::apply_transform_again(const transform& t) {
    const HBReal scaled = measure() * t.Scale();
    if (!scalar_.IsEmpty()) scalar_.SetValue(scaled);
    set_value(scaled);
    set_expression_value(scaled);
    if (GraphEngineServices* engine = registering_engine()) engine->NumberLeftResults();
}

void SymDistance::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_distance);
}

HBGObject SymDistance::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    auto* copy = new SymDistance(firstCopy, secondCopy, scalar_, tracked_);
    copy->set_value(value());  // the numeric value, also for an empty value scalar
    return HBGObject(copy);
}

// --- SymAngle -------------------------------------------------------------------------------

SymAngle::SymAngle(gobject* first, gobject* second, const SymAngleValue& angle)
    : QuantitativeMeasure(angle.GetValue(), first, second, NumericRadians(angle)),
      flags_(angle.Flags()) {}

SymAngle::SymAngle(gobject* first, gobject* second, const SymAngleValue& angle, int32_t side1,
                   int32_t side2)
    : QuantitativeMeasure(angle.GetValue(), first, second, NumericRadians(angle), side1, side2),
      flags_(angle.Flags()) {}

void SymAngle::set_angle_value(const SymAngleValue& angle) {
    scalar_ = angle.GetValue();
    flags_ = angle.Flags();
    update_variables_done();
}

SymScalar SymAngle::symbolic_value() const { return angle_value().Value(); }

void SymAngle::set_numeric_value(HBReal value) {
    scalar_.SetCachedValue(value);
    set_value(value);
}

bool SymAngle::value_is_zero() const { return !scalar_.IsEmpty() && scalar_.IsZero(); }

void SymAngle::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_angle);
}

HBGObject SymAngle::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new SymAngle(firstCopy, secondCopy, angle_value()));
}

// --- SymRadius ------------------------------------------------------------------------------

SymRadius::SymRadius(gobject* circle, const SymScalar& value)
    : QuantitativeMeasure(value, circle, value.Value()) {}

void SymRadius::set_numeric_value(HBReal value) {
    scalar_.SetCachedValue(value);
    set_value(value);
}

bool SymRadius::radius_is_fixed() const {
    return gradius::radius_is_fixed() && IsConstantValue(scalar_);
}

void SymRadius::apply_transform_again(const transform& t) {
    const HBReal scaled = measure() * t.Scale();
    scalar_.SetValue(scaled);
    set_value(scaled);
    set_expression_value(scaled);
    if (GraphEngineServices* engine = registering_engine()) engine->NumberLeftResults();
}

// --- SymDirection ---------------------------------------------------------------------------

SymDirection::SymDirection(gobject* line, const SymAngleValue& angle, bool reversed)
    : QuantitativeMeasure(angle.GetValue(), line, UnitVector(angle), reversed),
      flags_(angle.Flags()),
      slopeForm_(false) {}

SymDirection::SymDirection(gobject* line, const SymScalar& slope, const s_vector& direction)
    : QuantitativeMeasure(SymScalar(nullptr), line, direction, false),
      slope_(slope),
      slopeForm_(true) {}

SymScalar SymDirection::symbolic_value() const {
    return slopeForm_ ? slope_ : angle_value().Value();
}

void SymDirection::set_numeric_value(HBReal value) {
    SymScalar* scalar = value_scalar();
    if (!scalar->IsEmpty()) scalar->SetCachedValue(value);
    s_vector direction;
    if (slopeForm_) {
        direction = value.IsInfinite() ? s_vector(HBReal(0.0), HBReal(1.0))
                                       : s_vector(HBReal(1.0), value).Unit();
    } else {
        direction = s_vector(HBReal::Cos(value), HBReal::Sin(value));
    }
    set_direction_vector(direction);
}

namespace {

// A segment or vector whose ends have met has no direction of its own: read back, it lies
// on the fixed line of met ends until the solve turns it to the one its constraints give.
// Once turned, its line is the one they gave it, and measures as any other.
bool LiesOnTheLineOfMetEnds(const gobject& line) {
    const int32_t code = line.type_code();
    if (code != gtype::kSegment && code != gtype::kVector) return false;
    const auto& segment = static_cast<const gsegment&>(line);
    if (!segment.ends_met()) return false;
    const s_line now = line.as_line();
    const s_line fallback = segment.line_through_ends();
    return now.n.x.GetValue() == fallback.n.x.GetValue() && now.n.y.GetValue() == fallback.n.y.GetValue() &&
           now.c.GetValue() == fallback.c.GetValue();
}

}  // namespace

HBReal SymDirection::measured_value() const {
    // The measured number goes to the value's expression, and a free variable in it follows
    // the figure. A side whose ends have met, read back (a file keeps only its ends), lies
    // on the line of met ends, not on the line it is held to: measured there, the slope of
    // 0 became the variable's value for the read figure, the side was solved horizontal
    // and what stands on it at an angle turned with it. Such a side measures what
    // it is held to, as it did solved.
    if (LiesOnTheLineOfMetEnds(*first())) {
        const s_vector held = as_vector();
        if (!slopeForm_) return HBReal::NormalizeAngle(held.Angle());
        if (HBReal::Abs(held.x) < HBReal(kVerticalSlopeRun)) return HBReal(HBReal::Kind::PlusInfinity);
        return held.y * HBReal::Reciprocal(held.x);
    }
    return slopeForm_ ? slope() : direction_angle();
}

void SymDirection::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_direction);
}

HBGObject SymDirection::new_instance(gobject* firstCopy, gobject*) const {
    return HBGObject(new gdirection(firstCopy, direction_vector(), reversed()));
}

// --- SymCount -------------------------------------------------------------------------------

namespace {

// floor(x), 0 when x is not a finite number.
int32_t FloorCount(HBReal value) {
    int32_t n = 0;
    FloorToInt32(value, n);
    return n;
}

}  // namespace

SymCount::SymCount(gobject* object, const SymScalar& value)
    : QuantitativeMeasure(value, object, FloorCount(value.Value())) {}

void SymCount::set_numeric_value(HBReal value) {
    // A count given through the exact side is at least 3 (a polygon).
    int32_t n = FloorCount(value);
    if (n < 3) n = 3;
    scalar_.SetValue(HBReal(n));
    set_value(HBReal(n));
}

}  // namespace qb
