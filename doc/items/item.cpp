/*
 * Gives every document item its default behaviour, so that a concrete class overrides only what
 * differs. Many defaults are computed from a few virtual answers: the engine object carries
 * selection and validity, the category and constraint kind decide the family tests, and the result
 * flag with the value mode decides which conversions are offered. IsShown brings visibility,
 * engine state, parents and selection together and calls itself on the parents. The remaining
 * defaults answer false, zero or empty, and the annotation base and two geometry helpers follow
 * the same pattern.
 */
#include "doc/items/item.h"
#include "doc/model/results/result.h"

#include "engine/expr/layout_options.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

void ktItem::SetDisplayProperties(const ktDisplayProperties& properties) {
    displayProperties_ = properties;
}

void ktItem::ApplyDrawingStyle(const ktDisplayProperties& /*properties*/) {}

ktDisplayProperties& ktItem::GetDisplayProperties() { return displayProperties_; }

int ktItem::GetExtraMenuFlags() const { return 0; }

void ktItem::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    // With nothing added and everything allowed, the offered properties are exactly the kind's own
    // mask.
    added = ktPropertyMask();
    allowed = ktPropertyMask::All();
}

void ktItem::ApplyDrag(const s_vector& /*translation*/, int /*draggedCount*/) {}

void ktItem::DragBy(const s_vector& from, const s_vector& to, int draggedCount) {
    // Going through the virtual ApplyDrag means a class need override only that one. A drag from
    // (1, 2) to (4, 6) arrives as the translation (3, 4).
    ApplyDrag(to - from, draggedCount);
}

void ktItem::ApplyViewDrag(const s_vector& /*offset*/, int /*draggedCount*/) {}

void ktItem::DragBoxBy(const s_vector& from, const s_vector& to, int draggedCount) {
    ApplyViewDrag(to - from, draggedCount);
}

void ktItem::OnDragEvent(int /*eventCode*/) {}

int ktItem::GetCategory() const { return ktItemCategory::kNone; }

int ktItem::GetDrawCategory() const { return GetCategory(); }

bool ktItem::IsSelected() const {
    const HBGObject object = GetEngineObject();
    return object && object.IsSelected();
}

void ktItem::GetParents(ktItemWeakList& parents, const ItemLookup& /*lookup*/) const {
    parents.clear();
}

bool ktItem::IsIncidence() const { return false; }

// Shown means: visible (unless told to ignore that), the engine object still defined, and
// the parents shown -- every parent for an ordinary item, any surviving one for a congruence
// or parallel set, whose members come and go. Incidence marks would clutter every point on
// a curve, so they are drawn only around the current selection or a conflict being shown.
bool ktItem::IsShown(const ItemLookup& lookup, bool ignoreVisible) const {
    // `ignoreVisible` skips only this flag, here and in the parents; the other tests still apply,
    // including the selection test for incidences.
    if (!ignoreVisible && !GetDisplayProperties().GetVisible(GetDisplayKind())) return false;

    const HBGObject object = GetEngineObject();
    // An item without an engine object passes, since there is nothing that could be undefined.
    if (object && !object.IsValid()) return false;

    ktItemWeakList parents;
    GetParents(parents, lookup);

    // Starting from false means a set with no parents, or with only expired ones, is hidden.
    bool shown = false;
    if (IsMultiConstraint()) {
        for (const ktItemWeakRef& reference : parents) {
            const ktItemPtr parent = reference.lock();
            // The recursion has no guard against cycles, so parent links must not lead back to the
            // item.
            if (parent && parent->IsShown(lookup, ignoreVisible)) {
                shown = true;
                break;
            }
        }
    } else {
        // Starting from true means an item without parents is shown; one expired or hidden parent
        // is enough to hide it.
        shown = true;
        for (const ktItemWeakRef& reference : parents) {
            const ktItemPtr parent = reference.lock();
            if (!parent || !parent->IsShown(lookup, ignoreVisible)) {
                shown = false;
                break;
            }
        }
    }

    if (shown && IsIncidence()) {
        // The mark's own selection or conflict flag settles it at once; otherwise one selected
        // direct parent, the point or the curve, is enough.
        bool nearSelection = conflictHighlight_ || IsSelected();
        for (const ktItemWeakRef& reference : parents) {
            if (nearSelection) break;
            const ktItemPtr parent = reference.lock();
            nearSelection = parent && parent->IsSelected();
        }
        shown = nearSelection;
    }
    return shown;
}

bool ktItem::IsMultiConstraint() const { return false; }

bool ktItem::HasMissingParent() const { return false; }

void ktItem::SetSelected(bool selected) {
    const HBGObject object = GetEngineObject();
    // Without an engine object the request is lost and IsSelected goes on answering false.
    if (object) object.SetSelected(selected);
}

bool ktItem::AttachEngineObject(const HBGObject& /*object*/) { return false; }

HBGObject ktItem::GetEngineObject() const { return HBGObject(); }

bool ktItem::GetPosition(s_point& /*position*/) const { return false; }

bool ktItem::GetAxisPoints(s_point& /*centre*/, s_point& /*first*/, s_point& /*second*/) const {
    return false;
}

bool ktItem::GetAnchorPoint(s_point& /*anchor*/) const { return false; }

bool ktItem::GetOutputName(ktResultOptions& /*options*/) const { return false; }

bool ktItem::SetOutputName(const ktResultOptions& /*options*/) { return false; }

int ktItem::HasResult() const { return 0; }

// The record is cleared so that a caller reusing it does not keep an earlier item's result.
void ktItem::GetResult(ktResult& result, int /*pass*/) { result = ktResult(); }

void ktItem::GetDisplayResult(ktResult& result, int pass) { GetResult(result, pass); }

// The base has no result, so this stays false until a class overrides HasResult. A result in mode
// 1, the measured number, does not qualify.
bool ktItem::CanConvertToConstraint() const { return HasResult() > 0 && GetValueMode() == 0; }

int ktItem::GetValueMode() const { return 0; }

void ktItem::SetValueMode(int /*mode*/) {}

int ktItem::GetConstraintKind() const { return ktConstraintKind::kNone; }

bool ktItem::IsAnnotation() const { return GetCategory() == ktItemCategory::kAnnotation; }

bool ktItem::IsMeasurement() const { return GetCategory() == ktItemCategory::kMeasurement; }

bool ktItem::IsValueConstraint() const { return GetConstraintKind() == ktConstraintKind::kValue; }

bool ktItem::CanConvertToReal() const { return HasResult() > 0 && GetValueMode() == 0; }

// The mirror of CanConvertToReal: with a result, mode 0 offers only the real form and mode 1 only
// the symbolic one.
bool ktItem::CanConvertToSymbolic() const { return HasResult() > 0 && GetValueMode() == 1; }

void ktItem::CopyDisplayPropertiesFrom(ktItemPtr other) {
    // Both sides go through the virtual accessors, so a class that keeps its block elsewhere still
    // takes part. A null item leaves the block as it was.
    if (other) SetDisplayProperties(other->GetDisplayProperties());
}

int ktItem::HasValueForms() const { return 0; }

void ktItem::GetValueExpression(SymExpression& expression, int /*index*/) const {
    expression = SymExpression();
}

bool ktItem::IsEquivalentTo(const ktItemWeakRef& /*other*/) const { return false; }

ktAttachedItem* ktItem::AsAttachedItem() { return nullptr; }
ktLineCacheItem* ktItem::AsLineCacheItem() { return nullptr; }
ktEquationMeasure* ktItem::AsEquationMeasure() { return nullptr; }

s_point ktItem::GetPositionOrOrigin() const {
    s_point position;
    // The answer is dropped, so callers cannot tell a missing position from one at (0, 0).
    GetPosition(position);
    return position;
}

void ktAnnotation::SetLabel(const MUIRef& /*label*/) {}

// Each call makes a new string, so the caller gets an object even when no label is kept.
MUIRef ktAnnotation::GetLabel() const { return MUIRef(new MUIString()); }

MUIRef ktAnnotation::TypesetValue(const SymExpression& expression) {
    // The object is dereferenced below, so an empty expression has to leave here.
    if (expression.Object() == nullptr) return MUIRef();
    LayoutOptions options;
    options.showDefinitions = true;
    options.degrees = false;
    options.digits = 7;
    options.writeVariableValues = true;
    return expression.Object()->BuildLayout(options);
}

s_point GetPointPosition(const HBGObject& object) {
    return object ? object->as_point() : s_point();
}

s_line GetLinePosition(const HBGObject& object) { return object ? object->as_line() : s_line(); }

}  // namespace qb
