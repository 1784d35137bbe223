// ktDoc: the end of a drag. Items that follow a drag only in their own numbers (labels
// that record their new placement, arcs of angles that were swept round the vertex) are
// told when the drag is over. An angle whose arc was swept into another quadrant holds
// that quadrant pending; the document decides whether it may take it: not when another
// angle between the same lines already shows that quadrant, and for a constraint only
// when the engine accepts the angle of the new quadrant.

#include "doc/edit/equivalence_search.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/model/selection_list.h"
#include "engine/expr/sym_expression.h"

#include <wx/intl.h>

namespace qb {

class ktDoc::OnDragEndVisitor : public ktItemVisitor {
public:
    explicit OnDragEndVisitor(ktDoc* document) : document_(document) {}

    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) override {
        ApplyUnlessTaken(item, self);
    }
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override {
        if (ApplyUnlessTaken(item, self)) return;
        // The exact angle depends on the sides of the lines: a drag that flipped a line
        // makes the symbolic value out of date.
        if (document_->HasEngine() && item.GetValueMode() == 0 && item.SidesChanged()) resultsChanged_ = true;
    }
    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) override {
        dvAngleQuadrant pending;
        if (!item.GetPendingQuadrant(pending)) return;
        const bool accepted = document_->SetAngleConstraintValue(self, SymExpression(), pending, false);
        item.ApplyPendingQuadrant(accepted);
    }

    bool GetResultsChanged() const { return resultsChanged_; }

private:
    // The pending quadrant is applied unless another angle between the same lines has it;
    // false when nothing was pending.
    bool ApplyUnlessTaken(ktAngle& item, const ktItemWeakRef& self) {
        dvAngleQuadrant pending;
        if (!item.GetPendingQuadrant(pending)) return false;
        const bool taken = document_->HasEquivalentAngle(self, pending);
        item.ApplyPendingQuadrant(!taken);
        if (!taken) resultsChanged_ = true;
        return true;
    }

    ktDoc* document_;
    bool resultsChanged_ = false;
};

void ktDoc::DragSelectedItems() {
    CommandScope step(this, wxGetTranslation(wxS("Drag Selected Items")));
    // The drag is over: what its moves left out of the exact values is built before the
    // items that read them are told.
    CompleteExactValues();
    const ktItemWeakList selected = GetSelectedItems();
    for (const ktItemWeakRef& reference : selected)
        if (const ktItemPtr item = reference.lock()) item->OnDragEvent(ktAttachedItem::kDragEndedEvent);
    OnDragEndVisitor visitor(this);
    VisitItems(visitor, false);
    if (visitor.GetResultsChanged() && !IsLoading() && !GetSymbolicHold()) UpdateSymbolicResults(false);
    Modify(true);
    UpdateAllViews();
    step.SetDiscard(false);
}

}  // namespace qb
