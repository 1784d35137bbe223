#include "ui/drawview/pick_visitors.h"

#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {

// The pick rectangle of one layer: grown on every side by the layer's highlight width.
wxRect PickRectForLayer(const wxRect& rect, const ktItemImage& image, const ktItemWeakRef& item,
                        int layer) {
    int width = 0;
    if (!image.GetHighlightStyle(item, layer, &width, nullptr)) return rect;
    wxRect grown = rect;
    grown.Inflate(width);
    return grown;
}

// The item when it may be picked: alive, shown (or hidden items asked for), and drawn at
// the last paint; its recorded shapes go into shapes.
ktItemPtr PickableItem(ktDrawView& view, const ktItemWeakRef& reference, const ktDoc::ItemLookup& lookup,
                       int flags, dvShapeSet& shapes) {
    ktItemPtr item = reference.lock();
    if (!item) return nullptr;
    if ((flags & ktDrawView::kPickHiddenItems) == 0 && !item->IsShown(lookup, false)) return nullptr;
    if (!view.GetShapeCache().GetShapes(reference, shapes)) return nullptr;
    return item;
}

}  // namespace

// --- PickItemTargetVisitor ---------------------------------------------------------------------

ktDrawView::PickItemTargetVisitor::PickItemTargetVisitor(ktDrawView* view, const wxRect& rect, int flags)
    : ImageVisitor(view), flags_(flags), rect_(rect) {
    if (view) lookup_ = view->GetItemLookup();
}

void ktDrawView::PickItemTargetVisitor::VisitImage(const ktItemWeakRef& reference, ktItemImage* image) {
    if (!view_ || !lookup_ || !image) return;
    dvShapeSet shapes;
    const ktItemPtr item = PickableItem(*view_, reference, *lookup_, flags_, shapes);
    if (!item) return;
    // Shared by the item's layers: once one layer of the item has passed, a later layer
    // of the same class replaces it.
    bool passed = false;
    for (const int layer : shapes.GetLayers()) {
        if (!shapes.HitLayer(PickRectForLayer(rect_, *image, reference, layer), layer)) continue;
        const bool nearOnly = !shapes.HitLayer(rect_, layer);
        const bool selected = item->IsSelected();
        const int priority = image->GetCategory(item.get(), view_->GetTransform(), rect_);
        if ((flags_ & kPickPreferSelected) != 0 && selected != bestSelected_) {
            if (!selected) continue;
        } else if (nearOnly != bestNearOnly_) {
            if (nearOnly) continue;
        } else {
            if (bestPriority_ != -1 && priority >= bestPriority_ && !passed) continue;
            passed = true;
            if (priority == bestPriority_ && resultLayer_ != -1 && resultLayer_ >= layer) continue;
        }
        passed = true;
        Take(reference, *image, shapes, layer, priority, selected, nearOnly);
    }
}

void ktDrawView::PickItemTargetVisitor::Take(const ktItemWeakRef& item, ktItemImage& image,
                                             const dvShapeSet& shapes, int layer, int priority,
                                             bool selected, bool nearOnly) {
    std::shared_ptr<ktItemTarget> target = image.CreateTarget(item, shapes.GetLayerBounds(layer), layer);
    // A part the image makes no target for cannot be picked; the best so far stays.
    if (!target) return;
    result_ = std::move(target);
    resultItem_ = item;
    resultLayer_ = layer;
    bestPriority_ = priority;
    bestSelected_ = selected;
    bestNearOnly_ = nearOnly;
}

// --- PickClosestItemsTargetVisitor -------------------------------------------------------------

ktDrawView::PickClosestItemsTargetVisitor::PickClosestItemsTargetVisitor(ktDrawView* view, const wxRect& rect,
                                                                         int flags)
    : ImageVisitor(view), flags_(flags), rect_(rect) {
    if (view) lookup_ = view->GetItemLookup();
}

// An envelope is a trace of many curves: no point is placed on it.
void ktDrawView::PickClosestItemsTargetVisitor::VisitEnvelope(ktEnvelope&, const ktItemWeakRef&) {}

void ktDrawView::PickClosestItemsTargetVisitor::VisitImage(const ktItemWeakRef& reference, ktItemImage* image) {
    if (!view_ || !lookup_ || !image) return;
    dvShapeSet shapes;
    const ktItemPtr item = PickableItem(*view_, reference, *lookup_, flags_, shapes);
    if (!item) return;
    for (const int layer : shapes.GetLayers()) {
        if (!shapes.HitLayerOutline(PickRectForLayer(rect_, *image, reference, layer), layer)) continue;
        const int priority = item->GetCategory();
        if ((flags_ & kPickHiddenItems) == 0 && bestPriority_ != -1 && priority > bestPriority_) continue;
        std::shared_ptr<ktItemTarget> target = image->CreateTarget(reference, shapes.GetLayerBounds(layer), layer);
        if (!target) continue;
        targets_.push_back(std::move(target));
        bestPriority_ = priority;
    }
}

}  // namespace qb
