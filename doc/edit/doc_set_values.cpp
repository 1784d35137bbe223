// ktDoc: setting the value of a constraint. The engine keeps a constraint's value in
// its edge; a new value is given by replacing the edge with a new one on the same
// defining objects, which the item then takes over (its display, label and the
// references other items hold survive). A replacement the engine refuses puts the old
// constraint back, so that the item never keeps a handle to an edge that is gone.

#include "doc/edit/equivalence_search.h"
#include "doc/items/angle_constraint.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/quantitative_sym_edge.h"

#include <wx/intl.h>

namespace qb {

namespace {
// Told about the old edge as it is deleted: the item whose edge it is stays.
class SilentDeletionHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// The side signs of the quadrant for the two line objects, as the engine takes them.
void AngleSideSigns(const dvAngleQuadrant& quadrant, const HBGObject& first, const HBGObject& second, int& side1,
                    int& side2) {
    side1 = 1;
    side2 = 1;
    quadrant.GetSigns(GetLinePosition(first), GetLinePosition(second), side1, side2);
}

// Values compare by their texts with 15 digits: equal texts are the same value, whatever
// the expressions' structure.
std::wstring ComparisonText(const SymScalar& value) { return value.IsEmpty() ? std::wstring() : value.ToText(15); }
}  // namespace

bool ktDoc::SetAngleConstraintValue(const ktItemWeakRef& reference, const SymExpression& value,
                                    const dvAngleQuadrant& quadrant, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Angle Constraint Value")));
    bool changed = false;
    const ktItemPtr owned = reference.lock();
    const auto item = std::dynamic_pointer_cast<ktAngleConstraint>(owned);
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    const auto* edgeObject = old ? dynamic_cast<const edge*>(old.get()) : nullptr;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(item.get()) && old && old->type_code() == gtype::kAngle &&
        edgeObject != nullptr && edgeObject->first() != nullptr && edgeObject->second() != nullptr) {
        const dvAngleQuadrant current = item->GetAngleQuadrant();
        const bool quadrantChanges = quadrant != current;
        const bool taken =
            quadrantChanges &&
            !FindEquivalentAngle(quadrant, item->GetParentLineObject(0), item->GetParentLineObject(1)).expired();
        const auto* symbolic = dynamic_cast<const SymEdge*>(old.get());
        const SymScalar oldValue = symbolic != nullptr ? symbolic->symbolic_value() : SymScalar();
        SymScalar newValue = oldValue;
        bool acceptable = !taken;
        if (acceptable && !value.IsEmpty()) {
            acceptable = value.IsScalar();
            if (acceptable) newValue = value.AsScalar();
        }
        const bool valueChanges = ComparisonText(newValue) != ComparisonText(oldValue);
        if (acceptable && !newValue.IsEmpty() && (valueChanges || quadrantChanges)) {
            UpdateLock hold(this);
            const HBGObject first(edgeObject->first());
            const HBGObject second(edgeObject->second());
            SilentDeletionHandler silent;
            GetEngine()->DeleteObject(HBGObject(old), &silent, true);
            int side1 = 1;
            int side2 = 1;
            AngleSideSigns(quadrant, first, second, side1, side2);
            PrepareAngleValue(newValue);
            HBGObject replacement = GetEngine()->AddAngleHandle(first, second, newValue, side1, side2);
            if (replacement && itemSet_->ReplaceEngineObject(item, replacement)) {
                MarkSymbolicResultsPending();
                changed = true;
            } else {
                // Refused: the old angle comes back, so that the constraint keeps holding.
                AngleSideSigns(current, first, second, side1, side2);
                const HBGObject restored = GetEngine()->AddAngleHandle(first, second, oldValue, side1, side2);
                if (restored) itemSet_->ReplaceEngineObject(item, restored);
            }
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

}  // namespace qb
