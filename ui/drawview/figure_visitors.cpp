#include "ui/drawview/figure_visitors.h"

#include <optional>
#include <utility>

#include "doc/items/attached_item.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/label_layout.h"
#include "ui/views/item_image.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

// The transparency hidden items are seen through in the hide and show mode.
constexpr int kHiddenItemTransparency = 60;

// Puts an item's own display block back after it was drawn with a temporary one, also
// when the drawing throws.
class DisplayPropertiesRestorer {
public:
    DisplayPropertiesRestorer(ktItem& item, const ktDisplayProperties& temporary)
        : item_(item), saved_(item.GetDisplayProperties()) {
        item_.SetDisplayProperties(temporary);
    }
    ~DisplayPropertiesRestorer() { item_.SetDisplayProperties(saved_); }
    DisplayPropertiesRestorer(const DisplayPropertiesRestorer&) = delete;
    DisplayPropertiesRestorer& operator=(const DisplayPropertiesRestorer&) = delete;

private:
    ktItem& item_;
    ktDisplayProperties saved_;
};

ktColour FadeColour(const ktColour& colour) {
    if (!colour.IsOk()) return colour;
    const int transparency =
        ktDrawView::DrawVisitor::CombineTransparency(colour.Alpha(), kHiddenItemTransparency);
    return ktColour(colour.Red(), colour.Green(), colour.Blue(),
                    static_cast<unsigned char>(TransparencyToAlpha(transparency)));
}

}  // namespace

// --- ImageVisitor ----------------------------------------------------------------------------

void ktDrawView::ImageVisitor::Visit(ktItem&, const ktItemWeakRef& self) { VisitWithImage(self); }

// A plain line is only the base of the straight lines: it has no image of its own.
void ktDrawView::ImageVisitor::VisitLine(ktLine&, const ktItemWeakRef&) {}

void ktDrawView::ImageVisitor::VisitLineAxis(ktLineAxis&, const ktItemWeakRef& self) {
    VisitWithImage(self);
}

void ktDrawView::ImageVisitor::VisitLineInfinite(ktLineInfinite&, const ktItemWeakRef& self) {
    VisitWithImage(self);
}

void ktDrawView::ImageVisitor::VisitLineSegment(ktLineSegment&, const ktItemWeakRef& self) {
    VisitWithImage(self);
}

void ktDrawView::ImageVisitor::VisitWithImage(const ktItemWeakRef& item) {
    VisitImage(item, view_ ? view_->GetItemImages().GetItemImage(item).get() : nullptr);
}

// --- ShapeRecorder ---------------------------------------------------------------------------

ktDrawView::ShapeRecorder::ShapeRecorder(dvDC* dc, ktDrawView* view, ktItemWeakRef item, bool record,
                                         int layer)
    : dc_(dc), view_(view), item_(std::move(item)), record_(record && dc != nullptr) {
    if (record_) dc_->BeginRecording(layer);
}

ktDrawView::ShapeRecorder::~ShapeRecorder() {
    if (!record_) return;
    // The context's shapes are taken over: its next recording starts from none anyway.
    if (dc_->EndRecording() == 0 && view_) view_->GetShapeCache().Store(item_, std::move(dc_->GetShapeSet()));
}

// --- DrawVisitor -----------------------------------------------------------------------------

ktDrawView::DrawVisitor::DrawVisitor(ktDrawView* view, dvDC* dc, bool record, bool hideShow)
    : ImageVisitor(view), record_(record), dc_(dc), hideShow_(hideShow) {
    if (view) {
        transform_ = view->GetTransform();
        lookup_ = view->GetItemLookup();
    }
}

void ktDrawView::DrawVisitor::VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) {
    // Drawn with the kept background already, except where items before it in the drawing
    // order were drawn over it: there the background shows without the axes, and the axis
    // is drawn in its place. Or kept in a picture of the axes alone, laid over the items
    // drawn before.
    if (!record_ && view_ && view_->IsAxisInBackground(dc_, self)) {
        view_->DrawKeptAxisInPlace(*dc_, self);
        return;
    }
    // An axis whose own block shows neither the axes nor the grid stays away even in the
    // hide and show mode: it is not hidden as an item, the view just does not show it.
    if (hideShow_) {
        const ktDisplayProperties& own = item.GetDisplayProperties();
        if (!own.GetVisible(kAxesDisplayKind) && !own.GetVisible(kMajorGridDisplayKind)) return;
    }
    VisitWithImage(self);
}

void ktDrawView::DrawVisitor::VisitAttachedValue(const ktItemWeakRef& self) {
    // A value placed with constant clearance is placed by its first drawing and then kept
    // at the distance it went to: recorded on its own first, it is drawn where it stays.
    if (RecordsNow(self) && IsPlacedByItsDrawing(self)) view_->RecordItem(dc_, self);
    VisitWithImage(self);
    ResetAttachmentMode(self);
}

bool ktDrawView::DrawVisitor::IsPlacedByItsDrawing(const ktItemWeakRef& reference) {
    const ktItemLock<ktAttachedItem> item(reference);
    // One without a behaviour stays in its mode.
    return item && item->GetAttachMode() == ktAttachedItem::kConstantClearance &&
           item->GetBehavior() != nullptr;
}

void ktDrawView::DrawVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}
void ktDrawView::DrawVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}
void ktDrawView::DrawVisitor::VisitCircleRadiusConstraint(ktCircleRadiusConstraint&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}
void ktDrawView::DrawVisitor::VisitDistanceAnnotation(ktDistanceAnnotation&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}
void ktDrawView::DrawVisitor::VisitDistanceConstraint(ktDistanceConstraint&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}
void ktDrawView::DrawVisitor::VisitDistanceMeasure(ktDistanceMeasure&, const ktItemWeakRef& self) {
    VisitAttachedValue(self);
}

void ktDrawView::DrawVisitor::VisitImage(const ktItemWeakRef& reference, ktItemImage* image) {
    if (!view_ || !lookup_ || !transform_ || !image) return;
    const ktItemPtr item = reference.lock();
    if (!item) return;
    if (selectedOnly_ && !item->IsSelected()) return;
    const bool shown = item->IsShown(*lookup_, false);
    if (!shown && (!hideShow_ || item->IsIncidence())) return;
    if (!dc_) return;
    if (RecordsNow(reference)) {
        // Drawn and recorded at once, which spares the item a drawing with the output off;
        // the shapes a highlight is drawn from are needed before the item is drawn.
        if (!NeedsShapesFirst(*item, *image)) {
            DrawImage(reference, *item, image, shown, true);
            return;
        }
        view_->RecordItem(dc_, reference);
    }
    if (!record_ && LiesOffView(reference)) return;
    // The highlight lies beneath the item.
    if (!record_ && !selectedOnly_) view_->DrawItemHighlights(dc_, reference, image);
    DrawImage(reference, *item, image, shown, record_);
}

void ktDrawView::DrawVisitor::DrawImage(const ktItemWeakRef& reference, ktItem& item,
                                        ktItemImage* image, bool shown, bool record) {
    const ShapeRecorder recorder(dc_, view_, reference, record, 0);
    // A label that would cover another is drawn, and recorded, where the layout shows it.
    const ktLabelLayout::ShownScope shownPlace(view_->GetLabelLayout(), item);
    std::unique_ptr<DisplayPropertiesRestorer> faded;
    if (!shown) {
        faded = std::make_unique<DisplayPropertiesRestorer>(
            item, MakeFadedProperties(item.GetDisplayProperties(), item.GetDisplayKind()));
    }
    // What the image leaves to the view (the axis ticks) comes back to this view.
    const ktDrawingViewScope drawing(view_);
    image->DrawWithLookup(dc_, transform_, reference, lookup_.get());
}

bool ktDrawView::DrawVisitor::RecordsNow(const ktItemWeakRef& reference) const {
    return recordsUnrecorded_ && !record_ &&
           view_->GetShapeCache().FindShapes(reference) == nullptr;
}

bool ktDrawView::DrawVisitor::NeedsShapesFirst(const ktItem& item, const ktItemImage& image) const {
    if (selectedOnly_) return false;
    return item.IsSelected() || item.GetHighlightKind() != -1 ||
           image.HighlightsPartsOfUnmarkedItems();
}

bool ktDrawView::DrawVisitor::LiesOffView(const ktItemWeakRef& reference) const {
    // The record pass of this paint has just filed where the item's shapes lie (all its
    // drawing goes through recorded shapes; what the view clips away records nothing).
    // One with no shape in the view, with room for the widest highlight around it, would
    // draw nothing that shows: on a large figure most items are off the canvas.
    return view_->GetShapeCache().ShowsNothingIn(
        reference,
        dc_->GetViewRect().Inflate(ktDrawView::kHighlightRoom, ktDrawView::kHighlightRoom));
}

int ktDrawView::DrawVisitor::CombineTransparency(int alpha, int percent) {
    const double t1 = AlphaToTransparency(alpha);
    const double t2 = AlphaToTransparency(TransparencyToAlpha(percent));
    return static_cast<int>(100.0 - (100.0 - t2) * (100.0 - t1) / 100.0);
}

ktDisplayProperties ktDrawView::DrawVisitor::MakeFadedProperties(const ktDisplayProperties& own, int kind) {
    ktDisplayProperties faded(own, kind);
    faded.SetFillColor(FadeColour(faded.GetFillColor(kind)));
    faded.SetTextColor(FadeColour(faded.GetTextColor(kind)));
    faded.SetLineColor(FadeColour(faded.GetLineColor(kind)));
    faded.SetPointColor(FadeColour(faded.GetPointColor(kind)));
    const int transparency = faded.GetTransparency(kind);
    faded.SetTransparency(
        static_cast<int>(100.0 - (100.0 - transparency) * (100.0 - kHiddenItemTransparency) / 100.0));
    return faded;
}

// --- HighlightVisitor ------------------------------------------------------------------------

void ktDrawView::HighlightVisitor::VisitImage(const ktItemWeakRef& reference, ktItemImage* image) {
    if (!view_ || !dc_ || !image) return;
    const ktItemPtr item = reference.lock();
    if (!item) return;
    if (filter_ == kSelectedOnly && !item->IsSelected()) return;
    if (filter_ == kUnselectedOnly && item->IsSelected()) return;
    const dvShapeSet* shapes = view_->GetShapeCache().FindShapes(reference);
    if (shapes == nullptr) return;
    // Saved before the first highlight: most items have none, and putting back a pen costs
    // the graphics context a new pen object.
    std::optional<ktSavedPenBrush> savedPenBrush;
    for (const int layer : shapes->GetLayers()) {
        int width = 0;
        wxColour colour;
        if (!image->GetHighlightStyle(reference, layer, &width, &colour)) continue;
        if (!savedPenBrush) savedPenBrush.emplace(*dc_);
        image->DrawHighlight(dc_, reference, *shapes, layer, colour, width);
        drew_ = true;
    }
}

// --- GetItemImageVisitor ---------------------------------------------------------------------

void ktDrawView::GetItemImageVisitor::VisitImage(const ktItemWeakRef& item, ktItemImage* image) {
    if (SameItem(item, target_)) result_ = image;
}

}  // namespace qb
