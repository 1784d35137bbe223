/*
 * Implements the document items that stand for geometric transforms of the engine graph. The
 * common base accepts an engine object by its type code and ties the item to its defining item,
 * stored as parent 0: a centre, an axis or a vector. Rotation and dilation add a value, read from
 * the engine object first and then replaced if the constructor was given one. Reflection and
 * translation are fixed by their parent. A free function sets or clears the selection of the
 * source objects.
 */
#include "doc/items/transforms.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/vector.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transforms.h"

namespace qb {

// --- ktTransform ------------------------------------------------------------------------------

int ktTransform::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktTransform::GetCategory() const { return ktItemCategory::kConstraint; }

int ktTransform::GetConstraintKind() const { return ktConstraintKind::kRelation; }

void ktTransform::SetPairs(const ktTransformEntryList& sources, const ktTransformEntryList& images) {
    sources_ = sources;
    images_ = images;
}

// Compares by identity: a second line at the same place does not match. The test for a null object
// is needed because a line without an engine object would otherwise equal it.
bool ktTransform::HasParentLineObject(const HBGObject& object) const {
    const ktItemLock<ktLine> line(GetParent(0));
    return line.Get() != nullptr && object && line->GetEngineObject().get() == object.get();
}

// The same test for a parent that is a vector; a parent of another class or an expired one answers
// false.
bool ktTransform::HasParentVectorObject(const HBGObject& object) const {
    const ktItemLock<ktVector> vector(GetParent(0));
    return vector.Get() != nullptr && object && vector->GetEngineObject().get() == object.get();
}

bool ktTransform::StoreEngineObject(const HBGObject& object, int32_t typeCode) {
    // A null or wrongly typed object is refused before anything is stored, so the previous engine
    // object stays in place.
    if (!object || object->type_code() != typeCode) return false;
    object_ = object;
    return true;
}

void ktTransform::AttachTo(const ktItemWeakRef& definingItem, const s_vector& offset) {
    // Slot 0 is the one the parent tests above read, so the defining item has to go there.
    SetParent(definingItem, 0);
    SetBehavior(std::make_shared<ktPointAttachment>(offset));
}

// --- ktCentralTransform -----------------------------------------------------------------------

void ktCentralTransform::SetValue(const ktValuePtr& value) {
    value_ = value;
    // Set after the assignment, which would otherwise replace the flag with that of the incoming
    // value.
    if (IsAngleValue()) value_.SetAngleFlag(true);
}

HBReal ktCentralTransform::GetEngineParameter() const {
    // The cast gives null both for a missing engine object and for one that is not a central
    // transform; both answer 0.
    const auto* central = dynamic_cast<const gcentral_transform*>(GetEngineObject().get());
    return central ? central->parameter() : HBReal(0.0);
}

void ktCentralTransform::TakeEngineValue() {
    const auto* exact = dynamic_cast<const SymGCentralTransform*>(GetEngineObject().get());
    // An engine object without a symbolic parameter leaves the current value as it is.
    if (exact) SetValue(ktValuePtr(SymExpression(exact->symbolic_parameter())));
}

void ktCentralTransform::GetValueResult(ktResult& result) const {
    ktValuePtr shown = value_;
    // Mode 1 shows the engine's current number in place of the stored expression, as long as there
    // is an engine object. This works on a local copy, so value_ keeps its expression.
    if (valueMode_ == 1 && GetEngineObject()) shown = ktValuePtr(SymExpression(SymScalar(GetEngineParameter())));
    // Repeated here because the value built from the engine number does not go through SetValue.
    if (IsAngleValue()) shown.SetAngleFlag(true);
    result = ktResult(shown, ktResult::kStateComplete);
}

std::wstring ktCentralTransform::GetValueText() const {
    ktResult result;
    GetValueResult(result);
    // A value without an expression has no text, and asking it for one is avoided.
    if (!result.value.HasExpression()) return std::wstring();
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// --- ktRotation -------------------------------------------------------------------------------

ktRotation::ktRotation(const HBGObject& object, const ktItemWeakRef& centre, const ktValuePtr& angle) {
    // Comes first because it may take the angle from the engine object; an angle passed in must
    // then win.
    AttachEngineObject(object);
    // The label sits a little to the lower right of the centre, off the point's own label.
    AttachTo(centre, s_vector(HBReal(0.2), HBReal(-0.2)));
    // An empty angle means that the one from the engine stays.
    if (angle.HasExpression()) SetValue(angle);
}

void ktRotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitRotation(*this, self);
}

bool ktRotation::AttachEngineObject(const HBGObject& object) {
    // The angle is read only after the type code has matched, so a refused object cannot change
    // it.
    if (StoreEngineObject(object, gtype::kRotation)) TakeEngineValue();
    return true;
}

std::wstring ktRotation::GetKindName() const { return wxGetTranslation(L"rotation").ToStdWstring(); }

// --- ktDilation -------------------------------------------------------------------------------

ktDilation::ktDilation(const HBGObject& object, const ktItemWeakRef& centre, const ktValuePtr& factor) {
    AttachEngineObject(object);
    AttachTo(centre, s_vector(HBReal(0.2), HBReal(-0.2)));
    // As for the rotation, a given factor overrides the one just read from the engine object.
    if (factor.HasExpression()) SetValue(factor);
}

void ktDilation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitDilation(*this, self);
}

bool ktDilation::AttachEngineObject(const HBGObject& object) {
    // The factor is taken over together with the object, which keeps the two in step.
    if (StoreEngineObject(object, gtype::kDilatation)) TakeEngineValue();
    return true;
}

std::wstring ktDilation::GetKindName() const { return wxGetTranslation(L"dilation").ToStdWstring(); }

// --- ktReflection -----------------------------------------------------------------------------

ktReflection::ktReflection(const HBGObject& object, const ktItemWeakRef& axis) {
    AttachEngineObject(object);
    // The axis becomes parent 0, where HasParentLineObject looks for it.
    AttachTo(axis, s_vector());
}

void ktReflection::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitReflection(*this, self);
}

bool ktReflection::AttachEngineObject(const HBGObject& object) {
    // There is no parameter to take over, so the answer is simply whether the object was accepted.
    return StoreEngineObject(object, gtype::kReflection);
}

std::wstring ktReflection::GetKindName() const { return wxGetTranslation(L"reflection").ToStdWstring(); }

// --- ktTranslation ----------------------------------------------------------------------------

ktTranslation::ktTranslation(const HBGObject& object, const ktItemWeakRef& vector) {
    AttachEngineObject(object);
    // The vector becomes parent 0, where HasParentVectorObject looks for it.
    AttachTo(vector, s_vector());
}

void ktTranslation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitTranslation(*this, self);
}

bool ktTranslation::AttachEngineObject(const HBGObject& object) {
    return StoreEngineObject(object, gtype::kTranslation);
}

std::wstring ktTranslation::GetKindName() const { return wxGetTranslation(L"translation").ToStdWstring(); }

// --- Marking the sources ----------------------------------------------------------------------

void MarkTransformSources(const ktItemWeakList& items, bool mark) {
    for (const ktItemWeakRef& reference : items) {
        // Locking keeps the item alive for this pass of the loop; items deleted meanwhile are
        // skipped.
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        const HBGObject object = item->GetEngineObject();
        // The bit belongs to the engine object, so items sharing one are marked together. No
        // earlier state is remembered: unmarking also deselects an object that was selected
        // before.
        if (object) object.SetSelected(mark);
    }
}

}  // namespace qb
