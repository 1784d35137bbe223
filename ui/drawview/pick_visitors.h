#pragma once

// The two pick visitors of the draw view. Both test the shapes each item recorded at the
// last paint against a small device rectangle around the pointer (never the geometry),
// layer by layer in ascending layer order, and ask the item's image for the hit target of
// the layer. A layer's rectangle grows by the highlight width the image gives that layer,
// so a selected or highlighted item is as easy to hit as it looks.

#include <memory>

#include <wx/gdicmn.h>

#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/figure_visitors.h"

namespace qb {

// The single best target: filled interiors count, lower categories win, exact hits beat
// hits reached only through the highlight width, optionally selected items beat the
// rest, and among equals the item visited first (the top-most, items are visited top
// down) keeps its place; within one item a later layer replaces an earlier one.
class ktDrawView::PickItemTargetVisitor : public ktDrawView::ImageVisitor {
public:
    PickItemTargetVisitor(ktDrawView* view, const wxRect& rect, int flags);

    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;

    const std::shared_ptr<ktItemTarget>& GetResult() const { return result_; }
    const ktItemWeakRef& GetResultItem() const { return resultItem_; }
    // -1 when nothing was taken.
    int GetResultLayer() const { return resultLayer_; }

private:
    void Take(const ktItemWeakRef& item, ktItemImage& image, const dvShapeSet& shapes, int layer,
              int priority, bool selected, bool nearOnly);

    int flags_;
    std::shared_ptr<ktItemTarget> result_;
    ktItemWeakRef resultItem_;
    int resultLayer_ = -1;
    wxRect rect_;
    int bestPriority_ = -1;
    bool bestSelected_ = false;
    bool bestNearOnly_ = true;
    std::shared_ptr<ktDoc::ItemLookup> lookup_;
};

// Every target near the pointer whose outline (not its filled interior) is hit and whose
// category is at least as good as every one collected before it, in visiting order.
// Envelopes are never collected.
class ktDrawView::PickClosestItemsTargetVisitor : public ktDrawView::ImageVisitor {
public:
    PickClosestItemsTargetVisitor(ktDrawView* view, const wxRect& rect, int flags);

    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override;
    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;

    const TargetList& GetTargets() const { return targets_; }

private:
    TargetList targets_;
    int flags_;
    wxRect rect_;
    int bestPriority_ = -1;
    std::shared_ptr<ktDoc::ItemLookup> lookup_;
};

}  // namespace qb
