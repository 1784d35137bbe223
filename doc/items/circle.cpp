/*
 * Implements a figure's circle and the items attached to its radius: a name, a fixed value, a
 * measured value and a solver variable. Positions are read from the engine circle on each call
 * through CentrePointCircle, so they follow the figure, and a circle of another kind yields null
 * points. A radius item holds its circle as parent 0 and reaches centre and through-point by its
 * attachment. GetValueExpression takes the shown value from the virtual GetCurrentResult, where
 * the radius items differ. For a measurement, UpdateSymbolicResult first asks the engine for the
 * exact radius and hands it over for evaluation; GetCurrentResult then reads what is ready.
 */
#include "doc/items/circle.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

namespace {
// The engine circle by centre and point, or null for any other kind.
const gcircle* CentrePointCircle(const HBGObject& object) {
    // Two tests are needed: the type code turns away other engine objects, and the cast turns away
    // a circle that is not held as a gcircle. The pointer is borrowed from the handle and must not
    // outlive it.
    if (!object || object->type_code() != gtype::kCircle) return nullptr;
    return dynamic_cast<const gcircle*>(object.get());
}
}  // namespace

// --- ktCircle -----------------------------------------------------------------------------------

void ktCircle::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitCircle(*this, self); }

int ktCircle::GetDisplayKind() const { return kCircleDisplayKind; }

int ktCircle::GetCategory() const { return ktItemCategory::kShape; }

int ktCircle::GetDrawCategory() const { return ktItemCategory::kCurve; }

gobject* ktCircle::GetCenterObject() const {
    const gcircle* circle = CentrePointCircle(object_);
    return circle != nullptr ? circle->centre_object() : nullptr;
}

gobject* ktCircle::GetRadiusPointObject() const {
    const gcircle* circle = CentrePointCircle(object_);
    return circle != nullptr ? circle->point_on_circle() : nullptr;
}

// A missing centre gives the same (0, 0) as a centre at the origin. Where the difference matters,
// test GetCenterObject first, as GetPosition and GetAxisPoints do.
s_point ktCircle::GetCenterPosition() const {
    gobject* centre = GetCenterObject();
    return centre != nullptr ? centre->as_point() : s_point();
}

s_point ktCircle::GetRadiusPointPosition() const {
    gobject* point = GetRadiusPointObject();
    return point != nullptr ? point->as_point() : s_point();
}

bool ktCircle::GetPosition(s_point& position) const {
    if (GetCenterObject() == nullptr || GetRadiusPointObject() == nullptr) return false;
    const s_point centre = GetCenterPosition();
    // The through-point mirrored in the centre: centre (3, 2) and through-point (5, 2) give (1,
    // 2).
    position = s_point(HBReal(2) * centre - GetRadiusPointPosition());
    return true;
}

// Only the centre is a position; first and second are offsets from it, parallel to the coordinate
// axes whatever the direction of the through-point. Centre (1, 1) and through-point (4, 5) give r
// = 5, so (5, 0) and (0, 5).
bool ktCircle::GetAxisPoints(s_point& centre, s_point& first, s_point& second) const {
    if (GetCenterObject() == nullptr || GetRadiusPointObject() == nullptr) return false;
    const s_point c = GetCenterPosition();
    const HBReal r = (GetRadiusPointPosition() - c).Length();
    centre = c;
    first = s_point(r, HBReal(0));
    second = s_point(HBReal(0), r);
    return true;
}

bool ktCircle::GetAnchorPoint(s_point& anchor) const {
    // A set anchor also works for a circle without centre and through-point. Without one such a
    // circle gives false and leaves the argument as it was.
    if (IsAnchorSet()) {
        anchor = GetAnchor();
        return true;
    }
    return GetPosition(anchor);
}

std::wstring ktCircle::GetKindName() const { return wxGetTranslation(L"circle").ToStdWstring(); }

bool ktCircle::IsDefinedBy(const HBGObject& centre, const HBGObject& point) const {
    gobject* ownCentre = GetCenterObject();
    gobject* ownPoint = GetRadiusPointObject();
    if (ownCentre == nullptr || ownPoint == nullptr) return false;
    // A handle that holds no point counts as empty and never matches.
    const auto isPoint = [](const HBGObject& object) { return object && object->type_code() == gtype::kPoint; };
    // Compares object identity, not coordinates: another point at the same place does not match,
    // nor do the right two points in swapped order.
    return isPoint(centre) && isPoint(point) && centre.get() == ownCentre && point.get() == ownPoint;
}

// --- ktCircleCenterRadiusAttachment -------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktCircleCenterRadiusAttachment::Clone() const {
    // Only the two label coordinates are carried over, so a field added to this class has to be
    // copied here too.
    return std::make_shared<ktCircleCenterRadiusAttachment>(GetFirstCoordinate(), GetSecondCoordinate());
}

void ktCircleCenterRadiusAttachment::FinishPlacement() {
    // Coordinates (0.6, 0.8) become (0.3, 0.4). Call it once per placement, since a second call
    // would halve them again.
    SetCoordinates(GetFirstCoordinate() * HBReal(0.5), GetSecondCoordinate() * HBReal(0.5));
}

bool ktCircleCenterRadiusAttachment::GetParentPoint(const ktAttachedItem& item, s_vector& point, int index) const {
    // True means only that a circle was found and the index is 0 or 1. If that circle is not
    // defined by centre and point, the position delivered is still (0, 0).
    const ktItemLock<ktCircle> circle(item.GetParent(0));
    if (!circle) return false;
    if (index == 0) {
        point = circle->GetCenterPosition();
        return true;
    }
    if (index == 1) {
        point = circle->GetRadiusPointPosition();
        return true;
    }
    return false;
}

// --- ktCircleRadius -----------------------------------------------------------------------------

ktCircleRadius::ktCircleRadius(const ktItemWeakRef& circle) {
    SetParent(circle, 0);
    // Each item gets an attachment of its own, because FinishPlacement changes the coordinates in
    // place and a shared one would move the other labels as well.
    SetBehavior(std::make_shared<ktCircleCenterRadiusAttachment>());
}

void ktCircleRadius::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    // Both flags go into the added mask alone; a derived item can still withdraw one through the
    // allowed mask, as the annotation does.
    added.Set(kDecimalDigitsFlag);
    added.Set(kHideSymbolFlag);
}

std::wstring ktCircleRadius::GetKindName() const { return wxGetTranslation(L"circle radius").ToStdWstring(); }

void ktCircleRadius::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    // The expression is already cleared, so a refused index yields an empty one. HasValueForms is
    // virtual: it is 1 here, which admits index 0, but 0 for an annotation, which therefore stops
    // at this line.
    if (index < 0 || index >= HasValueForms()) return;
    // Reading the current result may join a finished evaluation; what the item shows
    // does not change by it.
    ktResult result;
    const_cast<ktCircleRadius*>(this)->GetCurrentResult(result);
    expression = result.GetValue().GetExpression(ktValueObject::kRadianForm);
}

// The point is zeroed first, so a missing attachment, a vanished circle or a wrong index all leave
// (0, 0) and not the caller's old value.
void ktCircleRadius::GetRadiusEndPoint(s_point& point, int which) const {
    point = s_point();
    const auto attachment = GetCenterRadiusAttachment();
    s_vector end;
    if (attachment && attachment->GetParentPoint(*this, end, which)) point = end;
}

// Null when the item carries a behaviour of another type, so callers have to test the result.
std::shared_ptr<ktCircleCenterRadiusAttachment> ktCircleRadius::GetCenterRadiusAttachment() const {
    return std::dynamic_pointer_cast<ktCircleCenterRadiusAttachment>(GetBehavior());
}

bool ktCircleRadius::MeasuresCircle(const HBGObject& circle) const {
    // Without this test an empty handle would equal that of a parent that has no engine object.
    if (!circle) return false;
    const ktItemPtr parent = GetParent(0).lock();
    return parent && parent->GetEngineObject() == circle;
}

// --- ktCircleRadiusAnnotation -------------------------------------------------------------------

ktCircleRadiusAnnotation::ktCircleRadiusAnnotation(const ktItemWeakRef& circle, const MUIRef& label)
    : ktCircleRadius(circle), label_(label ? label : MUIRef(new MUIString())) {}

void ktCircleRadiusAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCircleRadiusAnnotation(*this, self);
}

int ktCircleRadiusAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktCircleRadiusAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktCircleRadius::GetPropertyMask(added, allowed);
    // The base has put this flag into the added mask, where it stays; only the permission is taken
    // away.
    allowed.Clear(kDecimalDigitsFlag);
}

int ktCircleRadiusAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktCircleRadiusAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

std::wstring ktCircleRadiusAnnotation::GetLabelText() const {
    // The constructor replaces an empty label by an empty string object, but SetLabel stores what
    // it is given, so the label can be null here.
    return label_ ? label_->ToLinearText() : std::wstring();
}

// --- ktCircleRadiusConstraint -------------------------------------------------------------------

ktCircleRadiusConstraint::ktCircleRadiusConstraint(const HBGObject& object, const ktItemWeakRef& circle,
                                                   const ktValuePtr& value)
    : ktCircleRadius(circle) {
    AttachEngineObject(object);
    if (value.HasExpression()) value_ = value;
}

void ktCircleRadiusConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCircleRadiusConstraint(*this, self);
}

int ktCircleRadiusConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktCircleRadiusConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

// Attaching an engine radius later replaces the value again, even one given to the constructor.
// The result is true for a refused object too, so it does not tell whether anything was stored.
bool ktCircleRadiusConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object || object->type_code() != gtype::kRadius) return true;
    object_ = object;
    // A radius object that is no SymEdge is still stored, but the value stays as it was.
    if (const auto* edge = dynamic_cast<const SymEdge*>(object.get())) {
        value_ = ktValuePtr(SymExpression(edge->symbolic_value()));
    }
    return true;
}

int ktCircleRadiusConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

void ktCircleRadiusConstraint::GetCurrentResult(ktResult& result) {
    // The value is given and not computed, so the result is complete at once and never waits for
    // an evaluation.
    result = ktResult(value_, ktResult::kStateComplete);
}

std::wstring ktCircleRadiusConstraint::GetValueText() const {
    if (!value_.HasExpression()) return std::wstring();
    return value_.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktCircleRadiusMeasure ----------------------------------------------------------------------

ktCircleRadiusMeasure::ktCircleRadiusMeasure(const Record& record, const ktItemWeakRef& circle, int valueMode,
                                             const ktValuePtr& initialValue)
    : ktCircleRadius(circle), ktItemSymbolicResult(record) {
    SetValueMode(valueMode);
    // An empty value is not passed on, so the evaluation state stays as the base constructor left
    // it.
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktCircleRadiusMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCircleRadiusMeasure(*this, self);
}

int ktCircleRadiusMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktCircleRadiusMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktCircleRadiusMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktCircleRadiusMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktCircleRadiusMeasure::SetOutputName(const ktResultOptions& options) {
    // The options are stored as given; the size check is applied when GetOutputName reads them
    // back.
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktCircleRadiusMeasure::GetResult(ktResult& result, int pass) {
    // There is one result, delivered in pass 0. Later passes get an empty record, so a caller that
    // makes several passes does not receive it twice.
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktCircleRadiusMeasure::GetCurrentResult(ktResult& result) { result = CurrentResultFor(GetValueMode()); }

// Works from the current positions without the engine: centre (1, 2) and through-point (7, 10)
// give the length of (-6, -8), which is 10. If neither point is available both read (0, 0), hence
// 0.
HBReal ktCircleRadiusMeasure::GetNumericValue() const {
    s_point centre;
    s_point point;
    GetRadiusEndPoint(centre, 0);
    GetRadiusEndPoint(point, 1);
    return (centre - point).Length();
}

bool ktCircleRadiusMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // NeedsResultUpdate alone decides whether work is done; this answer is only passed on. It is
    // taken before the new value is handed over, so it describes the state before the update.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    const HBGObject circle = GetParentObject(0);
    // With the circle gone no value is handed over, and the measurement keeps what it had.
    if (!circle) return false;
    TakeSymbolicValue(ktValuePtr(SymExpression(engine.MeasureRadius(circle))), restart);
    return true;
}

// --- ktSystemVariableCircleRadius ------------------------------------------------------------

ktSystemVariableCircleRadius::ktSystemVariableCircleRadius(const ktItemWeakRef& circle, const SymScalar& variable)
    : ktCircleRadius(circle), variable_(variable) {}

// A pass over the items made with a visitor skips this label silently; anything that must handle
// it has to reach it another way.
void ktSystemVariableCircleRadius::Accept(ktItemVisitor& /*visitor*/, const ktItemWeakRef& /*self*/) {}

int ktSystemVariableCircleRadius::GetDisplayKind() const { return kSystemVariableDisplayKind; }

void ktSystemVariableCircleRadius::GetCurrentResult(ktResult& result) {
    // The variable itself is the expression, so there is nothing to evaluate and the result is
    // complete.
    result = ktResult(SymExpression(variable_), ktResult::kStateComplete);
}

}  // namespace qb
