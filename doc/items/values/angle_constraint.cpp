/*
 * Backs an angle condition between two lines with an engine object and answers questions about it
 * from that object. The value constraint copies the engine's symbolic value when an engine angle
 * is attached, and from then on its result and its text come from that copy. The reflex test
 * instead reads the lines' present positions, so its answer can change as they move. The bisector
 * constraint keeps no lines or quadrant of its own: its line lookups, parents, quadrant and
 * comparisons go through one checked cast, and give empty or default answers when that cast fails.
 */
#include "doc/items/values/angle_constraint.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/relation_vertices.h"

namespace qb {

// --- ktAngleConstraint --------------------------------------------------------------------------

ktAngleConstraint::ktAngleConstraint(const dvAngleQuadrant& quadrant, const HBGObject& object, const ktItemWeakRef& a,
                                     const ktItemWeakRef& b, const ktValuePtr& value)
    : ktAngle(quadrant, a, b) {
    SetValueMode(0);
    // Attaching comes before the given value is looked at, because it writes the engine's value
    // into value_. In the other order the engine's value would overwrite the one passed in.
    AttachEngineObject(object);
    if (value.HasExpression()) {
        value_ = value;
        value_.SetAngleFlag(true);
    }
}

void ktAngleConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitAngleConstraint(*this, self);
}

int ktAngleConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktAngleConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

// The return value does not tell whether the object was taken; compare GetEngineObject for that.
// An engine angle that is not a SymEdge is still stored, but value_ then keeps what it held
// before.
bool ktAngleConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object || object->type_code() != gtype::kAngle) return true;
    object_ = object;
    if (const auto* edge = dynamic_cast<const SymEdge*>(object.get())) {
        value_ = ktValuePtr(SymExpression(edge->symbolic_value()));
        // The flag belongs to the value and not to this item, so it has to be set again each time
        // value_ is replaced.
        value_.SetAngleFlag(true);
    }
    return true;
}

int ktAngleConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktAngleConstraint::GetValueResult(ktResult& result) { result = ktResult(value_, ktResult::kStateComplete); }

// Compares two yes/no facts: the turn between the chosen arms, and whether exactly one of the
// engine's two orientation bits is set. Equal facts give true. With normals (1,0) and (0,1) the
// cross product is 1; with both flags set the turn is counter-clockwise, so f is true. No bits set
// then gives false, and one bit set gives true.
bool ktAngleConstraint::IsReflexInEngine() const {
    if (!object_ || object_->type_code() != gtype::kAngle) return false;
    const auto* angle = dynamic_cast<const gangle*>(object_.get());
    if (angle == nullptr || angle->first() == nullptr || angle->second() == nullptr) return false;
    const s_line first = GetLinePosition(HBGObject(angle->first()));
    const s_line second = GetLinePosition(HBGObject(angle->second()));
    const HBReal normalsCross = Cross(first.n, second.n);
    // For nearly parallel lines the sign of the cross product is only rounding noise, so the
    // answer is fixed to false instead of flickering.
    if (HBReal::Abs(normalsCross) < HBReal(1e-8)) return false;
    const dvAngleQuadrant quadrant = GetAngleQuadrant();
    const int s1 = quadrant.GetFirstFlag() ? 1 : -1;
    const int s2 = quadrant.GetSecondFlag() ? 1 : -1;
    // The direction of a line with normal n is (n.y, -n.x); the cross product of two
    // such directions equals that of the normals.
    const bool counterClockwise = normalsCross > HBReal(0);
    // Reversing one arm reverses the turn between the two, while reversing both leaves it as it
    // was. That is why only the equality of s1 and s2 matters.
    const bool f = s1 == s2 ? counterClockwise : !counterClockwise;
    const uint8_t bits = angle->orientation();
    // The two bits cancel each other: both set counts the same as neither set.
    const bool engineBits = ((bits & kAngleSupplement) != 0) != ((bits & kAngleKeepSign) != 0);
    return f == engineBits;
}

std::wstring ktAngleConstraint::GetValueText() const {
    if (!value_.HasExpression()) return std::wstring();
    // The text is taken from the value's radian form, whatever form the value is displayed in.
    return value_.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktAngleBisectorConstraint ------------------------------------------------------------------

namespace {
// The one place where the engine object's type is checked. The result points into the object and
// is valid only while the caller's reference keeps that object alive.
const gangle_bisector* AsAngleBisector(const HBGObject& object) {
    if (!object || object->type_code() != gtype::kAngleBisector) return nullptr;
    return dynamic_cast<const gangle_bisector*>(object.get());
}
}  // namespace

void ktAngleBisectorConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitAngleBisectorConstraint(*this, self);
}

int ktAngleBisectorConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktAngleBisectorConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

int ktAngleBisectorConstraint::GetConstraintKind() const { return ktConstraintKind::kRelation; }

std::wstring ktAngleBisectorConstraint::GetKindName() const {
    return wxGetTranslation(L"angle bisector").ToStdWstring();
}

// The list has two entries even when a line is missing, so index 0 stays the first line and index
// 1 the second. The bisecting line itself is not listed as a parent.
void ktAngleBisectorConstraint::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    parents.push_back(lookup.FindItem(GetFirstLineObject()));
    parents.push_back(lookup.FindItem(GetSecondLineObject()));
}

HBGObject ktAngleBisectorConstraint::GetFirstLineObject() const {
    const auto* bisector = AsAngleBisector(object_);
    return bisector != nullptr ? HBGObject(bisector->first_object()) : HBGObject();
}

HBGObject ktAngleBisectorConstraint::GetSecondLineObject() const {
    const auto* bisector = AsAngleBisector(object_);
    return bisector != nullptr ? HBGObject(bisector->second_object()) : HBGObject();
}

HBGObject ktAngleBisectorConstraint::GetBisectorObject() const {
    const auto* bisector = AsAngleBisector(object_);
    return bisector != nullptr ? HBGObject(bisector->derived_object()) : HBGObject();
}

dvAngleQuadrant ktAngleBisectorConstraint::GetBisectorQuadrant() const {
    dvAngleQuadrant quadrant(true, true);
    const auto* bisector = AsAngleBisector(object_);
    const HBGObject first = GetFirstLineObject();
    const HBGObject second = GetSecondLineObject();
    if (bisector == nullptr || !first || !second) return quadrant;
    // The stored signs have a meaning only together with the order of the lines' normals, so the
    // flags are worked out afresh on each call. With normals in order, selectors 1 and 1 give the
    // flags (true, false).
    quadrant.SetFromSigns(GetLinePosition(first), GetLinePosition(second), bisector->selector1(),
                          bisector->selector2());
    return quadrant;
}

bool ktAngleBisectorConstraint::HasObjects(const HBGObject& a, const HBGObject& b, const HBGObject& c) const {
    if (AsAngleBisector(object_) == nullptr || !a || !b) return false;
    const HBGObject first = GetFirstLineObject();
    const HBGObject second = GetSecondLineObject();
    const bool sameLines = (first == a && second == b) || (first == b && second == a);
    return sameLines && (!c || c == GetBisectorObject());
}

bool ktAngleBisectorConstraint::IsEquivalent(const HBGObject& a, const HBGObject& b, const dvAngleQuadrant& quadrant,
                                             const HBGObject& c) const {
    const dvAngleQuadrant own = GetBisectorQuadrant();
    const dvAngleQuadrant opposite(!quadrant.GetFirstFlag(), !quadrant.GetSecondFlag());
    // Flags need no swapping when a and b come in reverse order: swapping (true, false) gives
    // (false, true), which is its opposite and accepted anyway, and swapping two equal flags
    // changes nothing.
    return (own == quadrant || own == opposite) && HasObjects(a, b, c);
}

}  // namespace qb
