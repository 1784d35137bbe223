// ktDoc: dragging the selection. The draw view's drag mode moves the selection in many
// small steps while the button is held and closes the drag with one more step; the nudge
// keys and the line grip use the same move.

#include <vector>

#include "doc/items/angle_measure.h"
#include "doc/items/attached_item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/selection_list.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

// At the end of a drag: an angle whose arc was dragged into another quadrant takes it,
// unless another angle item shows that quadrant already.
class ktDoc::OnDragEndVisitor : public ktItemVisitor {
public:
    explicit OnDragEndVisitor(ktDoc* document) : document_(document) {}
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override { SettleQuadrant(item, self); }
    bool ResultsChanged() const { return resultsChanged_; }

private:
    void SettleQuadrant(ktAngle& angle, const ktItemWeakRef& self) {
        dvAngleQuadrant quadrant;
        if (!angle.GetPendingQuadrant(quadrant)) return;
        const bool taken = document_->HasEquivalentAngle(self, quadrant);
        angle.ApplyPendingQuadrant(!taken);
        if (!taken) resultsChanged_ = true;
    }

    ktDoc* document_;
    bool resultsChanged_ = false;
};

namespace {

// The selected axis lines leave the selection for the length of one drag step, so that
// dragging everything never moves the coordinate system.
class SetAsideSelectedAxes : public ktItemVisitor {
public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& /*self*/) override {
        if (!item.IsSelected()) return;
        item.SetSelected(false);
        setAside_.push_back(&item);
    }
    ~SetAsideSelectedAxes() override {
        for (ktLineAxis* axis : setAside_) axis->SetSelected(true);
    }

private:
    std::vector<ktLineAxis*> setAside_;
};

}  // namespace

void ktDoc::DragSelection(const s_point& from, const s_point& to, const s_point& viewFrom, const s_point& viewTo) {
    CommandScope step(this, wxGetTranslation(wxS("Drag Selection")));
    {
        SetAsideSelectedAxes axes;
        VisitItems(axes, false);
        MarkSelectionOutOfDate();
        if (constraint_engine* engine = GetEngine(); engine && engine->DragSelection(to - from)) SolveAndRefresh(true);
        const ktItemWeakList selected = GetSelectedItems();
        const int count = static_cast<int>(selected.size());
        for (const ktItemWeakRef& reference : selected) {
            const ktItemPtr item = reference.lock();
            if (!item) continue;
            item->DragBy(from, to, count);
            item->DragBoxBy(viewFrom, viewTo, count);
        }
    }
    MarkSelectionOutOfDate();
    Modify(true);
    UpdateAllViews();
    step.SetDiscard(false);
}

void ktDoc::DragSelectedItems() {
    CommandScope step(this, wxGetTranslation(wxS("Drag Selected Items")));
    for (const ktItemWeakRef& reference : GetSelectedItems()) {
        if (const ktItemPtr item = reference.lock()) item->OnDragEvent(ktAttachedItem::kDragEndedEvent);
    }
    OnDragEndVisitor settle(this);
    VisitItems(settle, false);
    if (settle.ResultsChanged() && !IsLoading() && !GetSymbolicHold()) UpdateSymbolicResults(false);
    Modify(true);
    UpdateAllViews();
    step.SetDiscard(false);
}

ktItemWeakRef ktDoc::GetSingleSelectedItem() {
    const ktItemWeakList selected = GetSelectedItems();
    return selected.size() == 1 ? selected.front() : ktItemWeakRef();
}

}  // namespace qb
