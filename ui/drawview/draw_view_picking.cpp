// ktDrawView: what lies under the pointer, from the shapes recorded at the last paint,
// and where a new point goes.

#include "doc/items/curves/function.h"
#include "doc/items/incidence.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/pick_visitors.h"
#include "ui/views/curve_images.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {
// The square the point-placing services look into, in pixels.
constexpr int kPlacementPickSize = 10;
// ItemSet's visiting order from the top of the drawing down.
constexpr int kVisitTopDown = 2;

// The selected items, in the document's order. The hover highlight of the drawing tools
// selects items without refreshing the selection list, so the flags are read directly.
class SelectedItemsCollector : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (item.IsSelected()) selected.push_back(self);
    }
    ktItemWeakList selected;
};
}  // namespace

std::shared_ptr<ktItemTarget> ktDrawView::PickItemTarget(const wxPoint& device, int tolerance, int flags) {
    ktDoc* doc = GetDoc();
    if (!doc) return nullptr;
    PickItemTargetVisitor picker(this, wxRect(device.x - tolerance, device.y - tolerance, 2 * tolerance,
                                              2 * tolerance),
                                 flags);
    doc->VisitItemsInOrder(picker, kVisitTopDown);
    return picker.GetResult();
}

ktDrawView::TargetList ktDrawView::PickClosestTargets(const wxPoint& device, int size, int flags) {
    ktDoc* doc = GetDoc();
    if (!doc) return {};
    ResetMode();
    PickClosestItemsTargetVisitor picker(this, wxRect(device.x - size / 2, device.y - size / 2, size, size),
                                         flags);
    doc->VisitItems(picker, true);
    return picker.GetTargets();
}

s_point ktDrawView::PlacePointNear(const s_point& world, const s_region& pickRegion) {
    const ViewTransform* t = GetTransform();
    if (!t) return world;
    const TargetList targets = PickClosestTargets(t->WorldToDevicePoint(world), kPlacementPickSize, 0);
    return PlacePoint(targets, world, pickRegion, nullptr, false);
}

s_point ktDrawView::PlacePoint(const TargetList& targets, const s_point& world, const s_region& pickRegion,
                               s_line* snapOutput, bool allowGraphSnap) {
    HBGObject first;
    HBGObject second;
    const int code = ClassifySnapTargets(targets, first, second, pickRegion, kSnapDrawingMask);
    if (code == kSnapOnCurve && allowGraphSnap && !targets.empty()) {
        s_point onGraph;
        if (SnapToGraph(targets.front(), world, onGraph, snapOutput)) return onGraph;
    }
    const ktDoc* doc = GetDoc();
    // Without a document no point can be added: the pointer's place stands.
    if (!doc) return world;
    return doc->SnapPosition(world, pickRegion, code, first, second);
}

// The document would project the point onto a function graph along the graph's own
// parameter (straight up or down for y = f(x)), which on a steep graph lands far from
// the pointer; the drawn polyline gives the point of the graph nearest to it instead.
bool ktDrawView::SnapToGraph(const std::shared_ptr<ktItemTarget>& target, const s_point& world, s_point& onGraph,
                             s_line* guide) {
    const ktItemWeakRef item = target ? target->GetItem() : ktItemWeakRef();
    if (!ktItemLock<ktFunction>(item)) return false;
    if (!dynamic_cast<const ktFunctionImage*>(GetItemImage(item))) return false;
    return ktFunctionImage::NearestPointOnCurve(item, world, &onGraph, guide);
}

void ktDrawView::HighlightPlacement(const TargetList& targets, const s_region& pickRegion, int snapMask) {
    const ktDoc* doc = GetDoc();
    if (!doc) return;
    HBGObject first;
    HBGObject second;
    ClassifySnapTargets(targets, first, second, pickRegion, snapMask);
    for (const HBGObject* object : {&first, &second}) {
        if (!*object) continue;
        ktItemTarget target(doc->FindItemForObject(*object, true), -1);
        target.SelectItem(true);
    }
}

void ktDrawView::DrawIncidenceToSelected(dvDC& dc, const ktItemWeakRef& item, const s_line& guide) {
    ktDoc* doc = GetDoc();
    const ViewTransform* transform = GetTransform();
    if (!doc || !transform) return;
    SelectedItemsCollector collector;
    doc->VisitItems(collector, false);
    for (const ktItemWeakRef& partner : collector.selected) {
        if (item.expired()) return;
        const std::shared_ptr<ktTempIncidence> preview = doc->MakeTempIncidence(item, partner, guide);
        if (!preview) continue;
        const ktItemWeakRef reference = preview;
        if (const ktItemImage* image = GetItemImage(reference)) image->Draw(&dc, transform, reference);
    }
}

}  // namespace qb
