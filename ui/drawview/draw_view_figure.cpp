// ktDrawView: drawing the figure. Every paint draws the whole figure again, and every
// drawn item leaves its shapes in the item shape cache. Picking, highlights and selection
// by rectangle then describe exactly what is on the screen. The draw pass goes over the
// items in drawing order and draws each item's highlight from its shapes just beneath the
// item: an item with a highlight is recorded first with the device output switched off,
// any other is recorded while it is drawn. The kept axes are planned from what the items
// before them draw: those items are recorded in a pass of their own before the background.

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <wx/brush.h>

#include "doc/items/attached_item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/label_layout.h"
#include "ui/drawview/view_frame.h"

namespace qb {

namespace {

// Switches a drawing context's output off for a scope and back to what it was after.
class DrawingSwitchedOff {
public:
    explicit DrawingSwitchedOff(dvDC& dc) : dc_(dc), wasEnabled_(dc.IsDrawingEnabled()) {
        dc_.SetDrawingEnabled(false);
    }
    ~DrawingSwitchedOff() { dc_.SetDrawingEnabled(wasEnabled_); }
    DrawingSwitchedOff(const DrawingSwitchedOff&) = delete;
    DrawingSwitchedOff& operator=(const DrawingSwitchedOff&) = delete;

private:
    dvDC& dc_;
    bool wasEnabled_;
};

// The axes a kept background took are left out of the draw pass that follows it only: a
// mode's feedback drawn afterwards may draw them again on top.
class KeptAxesForThisPass {
public:
    explicit KeptAxesForThisPass(ktDrawView& view) : view_(view) {}
    ~KeptAxesForThisPass() { view_.ForgetKeptAxes(); }
    KeptAxesForThisPass(const KeptAxesForThisPass&) = delete;
    KeptAxesForThisPass& operator=(const KeptAxesForThisPass&) = delete;

private:
    ktDrawView& view_;
};

// Whether an item is an axis line, asked of every item at every paint: through the item's
// own visit, which costs a fraction of a cast across its class tree.
class AxisTest : public ktItemVisitor {
public:
    static bool IsAxis(const ktItemPtr& item) {
        AxisTest test;
        item->Accept(test, item);
        return test.axis_;
    }
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) override { axis_ = true; }

private:
    bool axis_ = false;
};

}  // namespace

bool ktDrawView::PlaceBeforeFirstDrawing(const wxDC* device) {
    ktDoc* doc = GetDoc();
    ViewTransform* t = GetTransform();
    if (!doc || doc->IsOpeningFile() || !t || t->IsResolutionSet()) return true;
    // The first paint: the transform learns the device and a new figure is centred on
    // the canvas; a canvas that has no area yet shows nothing and waits for its size.
    if (!PlaceOnFirstPaint(device)) return false;
    // Nothing done before the figure was first seen can be undone.
    doc->ClearUndoHistory();
    return true;
}

void ktDrawView::DrawFigure(dvDC& dc) {
    ktDoc* doc = GetDoc();
    // While a file is read the items are incomplete: the paint shows the cleared page.
    if (!doc || doc->IsOpeningFile()) return;
    if (!PlaceBeforeFirstDrawing(dc.GetDC())) return;
    ViewTransform* t = GetTransform();
    KeepFirstPlacementCentred();
    FrameOpenedFigure();
    PublishFunctionContext();
    DrawBackgroundAndItems(dc);
    // The screen shows no label over another: one that covers another is shown elsewhere,
    // and the figure is drawn again at once with it there (a later paint would first show
    // the labels over each other). Copies and prints show what the screen showed.
    if (canvas_ && !exporting_ && !printing_ && !drawSelectedOnly_ && labelLayout_->Arrange(*this)) {
        // Without a kept background nothing covers the first drawing.
        if (dc.GetBackgroundPicture() == nullptr && dc.GetDC() != nullptr) {
            dc.GetDC()->SetBackground(*wxWHITE_BRUSH);
            dc.GetDC()->Clear();
        }
        DrawBackgroundAndItems(dc);
    }
    // An exported picture shows the figure, not what the pointer is doing.
    if (const ModePtr mode = exporting_ ? nullptr : GetMode()) {
        if (!mode->RedrawOnEnterLeave() || pointerInside_) mode->DrawFeedback(dc, t);
    }
}

void ktDrawView::DrawBackgroundAndItems(dvDC& dc) {
    ++figureDrawings_;
    if (canvas_) RecordItemsBeforeAxes(dc);
    // Behind the items: the grid and the page boundary (program-wide pens).
    const ktDisplayProperties props;
    const KeptAxesForThisPass keptAxes(*this);
    DrawBackground(dc, props);
    if (canvas_) DrawItems(dc);
    // The background was not copied beneath the opaque parts of axes to be laid over the
    // items: they are laid even if the draw pass did not come to them.
    if (keptAxes_.over) DrawKeptAxisInPlace(dc, ktItemWeakRef());
}

void ktDrawView::RecordItems(dvDC& dc) {
    shapeCache_->Clear();
    ktDoc* doc = GetDoc();
    if (!doc) return;
    const DrawingSwitchedOff off(dc);
    DrawVisitor recorder(this, &dc, true, GetModeId() == kHideShowModeId);
    recorder.SetSelectedOnly(drawSelectedOnly_);
    doc->VisitItems(recorder, true);
}

void ktDrawView::RecordItemsBeforeAxes(dvDC& dc) {
    // An item recorded while it is drawn is drawn even when it lies off the view, where
    // the draw pass would have passed it by: when more than a tenth of the items lay off
    // the view at the last paint, every item is recorded first.
    const wxRect around = dc.GetViewRect().Inflate(kHighlightRoom, kHighlightRoom);
    const std::size_t offView = shapeCache_->CountShowingNothingIn(around);
    if (offView * 10 > shapeCache_->Size()) {
        RecordItems(dc);
        return;
    }
    shapeCache_->Clear();
    ktDoc* doc = GetDoc();
    if (!doc || doc->GetItemSet() == nullptr) return;
    const auto& order = doc->GetItemSet()->DrawOrder().Items();
    const auto lastAxis = std::find_if(order.rbegin(), order.rend(), &AxisTest::IsAxis);
    if (lastAxis == order.rend()) return;
    // A copy, as the draw order's own walk makes, in case a drawing changes the order.
    const std::vector<ktItemPtr> items(order.begin(), lastAxis.base());
    const DrawingSwitchedOff off(dc);
    DrawVisitor recorder(this, &dc, true, GetModeId() == kHideShowModeId);
    recorder.SetSelectedOnly(drawSelectedOnly_);
    for (const ktItemPtr& item : items) {
        // An item whose parent is gone is left to the draw pass's walk, which drops it.
        if (!item->HasMissingParent()) item->Accept(recorder, item);
    }
}

void ktDrawView::DrawItems(dvDC& dc) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    DrawVisitor painter(this, &dc, false, GetModeId() == kHideShowModeId);
    painter.SetSelectedOnly(drawSelectedOnly_);
    painter.SetRecordsUnrecorded(true);
    doc->VisitItems(painter, true);
}

void ktDrawView::RecordItem(dvDC* dc, const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    if (!dc || !item) return;
    shapeCache_->Remove(reference);
    const DrawingSwitchedOff off(*dc);
    DrawVisitor recorder(this, dc, true, GetModeId() == kHideShowModeId);
    item->Accept(recorder, reference);
}

void ktDrawView::RedrawItem(dvDC* dc, const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    if (!dc || !item) return;
    const bool hideShow = GetModeId() == kHideShowModeId;
    RecordItem(dc, reference);
    HighlightVisitor highlighter(this, dc, HighlightVisitor::kEveryItem);
    item->Accept(highlighter, reference);
    DrawVisitor painter(this, dc, false, hideShow);
    item->Accept(painter, reference);
}

std::shared_ptr<ktDoc::ItemLookup> ktDrawView::GetItemLookup() const {
    const ktDoc* doc = GetDoc();
    return doc ? doc->CreateItemLookup() : nullptr;
}

void ktDrawView::DrawItemHighlights(dvDC* dc, const ktItemWeakRef& reference, const ktItemImage* image) {
    // A highlight is drawn from shapes recorded before; recording one would file the
    // highlight as the item's own drawing.
    if (!dc || !image || dc->GetRecordingDepth() > 0) return;
    const ktItemPtr item = reference.lock();
    if (!item) return;
    HighlightVisitor unselected(this, dc, HighlightVisitor::kUnselectedOnly);
    item->Accept(unselected, reference);
    HighlightVisitor selected(this, dc, HighlightVisitor::kSelectedOnly);
    item->Accept(selected, reference);
}

ktItemImage* ktDrawView::GetItemImage(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    if (!item) return nullptr;
    GetItemImageVisitor finder(this, reference);
    item->Accept(finder, reference);
    return finder.GetResult();
}

void ktDrawView::ResetAttachmentMode(const ktItemWeakRef& reference) {
    const ktItemLock<ktAttachedItem> item(reference);
    if (item && item->GetAttachMode() == ktAttachedItem::kConstantClearance)
        item->SetAttachMode(ktAttachedItem::kConstantDistance, true);
}

}  // namespace qb
