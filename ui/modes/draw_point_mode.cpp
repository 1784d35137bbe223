// The point tool: its pointer handling (preview point, hover highlight, snapping), the
// placing of a point at a release, and the point lookup that every point-placing tool
// uses for the points of its figures.

#include "ui/modes/draw_point_mode.h"

#include <memory>

#include <wx/gdicmn.h>
#include <wx/intl.h>

#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/graph/gpoint.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/document_change_probe.h"
#include "ui/modes/drawing_geometry.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

ktDrawView::DrawPointMode::DrawPointMode(ktDrawView* view) : view_(view) {}

wxString ktDrawView::DrawPointMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Points")); }

// Every drawing tool shows the stock cross, the one shared cursor object, so that the
// canvas keeps one cursor however often the tool is asked.
wxCursor ktDrawView::DrawPointMode::GetCursor() { return *wxCROSS_CURSOR; }

void ktDrawView::DrawPointMode::LockToAxis(wxMouseEvent& event, const wxPoint& anchor) {
    event.SetPosition(LockPointToAxis(event.GetPosition(), anchor));
}

wxPoint ktDrawView::DrawPointMode::WorldToDevice(const s_point& world) const {
    const ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    return t ? t->WorldToDevicePoint(world) : wxPoint(0, 0);
}

s_point ktDrawView::DrawPointMode::PositionOf(const HBGObject& point) {
    return point.AsPoint() ? point->as_point() : s_point();
}

void ktDrawView::DrawPointMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    view_->ShowDevicePointerPosition(event.GetPosition());
    const ViewTransform* t = view_->GetTransform();
    if (!t) return;
    const wxPoint device = event.GetPosition();
    s_point world = t->DeviceToWorld(device);
    const s_region region = t->PickBox(world, kDrawingPickPixels);

    if (view_->GetDoc()) {
        // The steps see the preview point where the previous event left it.
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_UP) OnRelease(event);
        else if (type == wxEVT_LEFT_DOWN) OnPress(event);
        world = SnapPointer(device, world, region);
    }

    if (view_->GetCanvas()) {
        if (!previewPoint_) previewPoint_ = HBGObject(new gpoint(world));
        else if (auto* point = dynamic_cast<gpoint*>(previewPoint_.get())) point->SetLocation(world);
        view_->OnUpdate(nullptr);
    }
}

void ktDrawView::DrawPointMode::OnPress(wxMouseEvent& /*event*/) {}

void ktDrawView::DrawPointMode::OnRelease(wxMouseEvent& event) { lastPoint_ = GetOrCreatePoint(event.GetPosition()); }

namespace {

// How near, in device pixels, a point must stand to the crossing of two curves to be
// taken as the point where they cross.
constexpr int kCrossingPointPixels = 1;

}  // namespace

// What lies under the pointer: the targets the view picks from the shapes of its last
// paint, in the square of the pick size centred on the pointer.
ktDrawView::DrawPointMode::SnapChoice ktDrawView::DrawPointMode::ClassifyAt(const wxPoint& device,
                                                                           const s_point& world,
                                                                           const s_region& region, int mask) {
    SnapChoice choice;
    if (!view_) return choice;
    const TargetList targets = view_->PickClosestTargets(device, kDrawingPickPixels, 0);
    choice.kind = ClassifySnapTargets(targets, choice.first, choice.second, region, mask);
    if (choice.kind == kSnapOnCurve && !targets.empty()) {
        s_point snapped;
        if (view_->SnapToGraph(targets.front(), world, snapped, nullptr)) choice.onGraph = snapped;
    }
    if (choice.kind == kSnapAtIntersection && (mask & kSnapPoints) != 0) {
        if (HBGObject corner = PointAtCrossing(targets, choice, device, region)) {
            choice.kind = kSnapOnPoint;
            choice.first = std::move(corner);
            choice.second.reset();
        }
    }
    return choice;
}

// The picking lists items bottom first, and lines are drawn below their end points, so
// at the corner where two sides meet the classification stops at the two sides before it
// reaches the corner. A new point there would only duplicate the corner (and the document
// removes such a duplicate again, leaving the tool with nothing), so the point under the
// pointer that stands on the crossing is the one meant.
HBGObject ktDrawView::DrawPointMode::PointAtCrossing(const TargetList& targets, const SnapChoice& choice,
                                                     const wxPoint& device, const s_region& region) const {
    const ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    const ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    if (!doc || !t) return {};
    const s_point world = t->DeviceToWorld(device);
    const s_point crossing = doc->SnapPosition(world, region, kSnapAtIntersection, choice.first, choice.second);
    const s_region around = t->PickBox(crossing, kCrossingPointPixels);
    for (const std::shared_ptr<ktItemTarget>& target : targets) {
        const ktItemLock<ktItem> item(target ? target->GetItem() : ktItemWeakRef());
        const HBGObject object = item ? item->GetEngineObject() : HBGObject();
        if (object.AsPoint() && around.Contains(object->as_point())) return object;
    }
    return {};
}

s_point ktDrawView::DrawPointMode::SnapPointer(const wxPoint& device, const s_point& world, const s_region& region) {
    const TargetList targets = view_->PickClosestTargets(device, kDrawingPickPixels, 0);
    // The items a point here would go on are shown selected.
    if (hoverHighlight_) view_->HighlightPlacement(targets, region, snapMask_);
    // On a function graph the view also writes the line of the graph there, along which
    // the incidence mark of the preview point is drawn.
    return view_->PlacePoint(targets, world, region, &guideLine_, true);
}

ktItemWeakRef ktDrawView::DrawPointMode::GetOrCreatePoint(const wxPoint& device) {
    lastPointAdded_ = false;
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    const ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    if (!doc || !t) return {};
    const s_point world = t->DeviceToWorld(device);
    const s_region region = t->PickBox(world, kDrawingPickPixels);
    const SnapChoice choice = ClassifyAt(device, world, region, kFigureSnapMask);
    // Clearing the selection also takes away the hover highlight.
    doc->DeselectAll();
    if (choice.kind == 1) return doc->FindItemForObject(choice.first, false);

    ktItemWeakRef point;
    {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Point")));
        const bool hold = doc->GetSymbolicHold();
        doc->SetSymbolicHold(true);
        // A point at the crossing of two curves may take the place of a hidden point
        // within 10 pixels; elsewhere only a hidden point at the very place.
        const HBReal tolerance = choice.kind == 4 ? t->PixelsToWorldLength(kDrawingPickPixels) : HBReal(0.0);
        // The position of the click itself: the incidences bring the point onto the curves.
        // A function graph would take the click straight down onto it, far from where the
        // preview point stood on a steep graph, so there the point starts at the preview's
        // place, already on the graph.
        point = doc->AddPointOnObjects(choice.onGraph.value_or(world), tolerance, choice.first, choice.second);
        doc->SetSymbolicHold(hold);
        // Recorded when the document changed, and only then: a point that was found
        // again, or a duplicate removed at once, leaves no entry.
        lastPointAdded_ = probe.Changed();
        step.SetDiscard(!lastPointAdded_);
    }
    return point;
}

void ktDrawView::DrawPointMode::DrawFeedback(dvDC& dc, ViewTransform* /*transform*/) {
    DrawPreviewPoint(dc, previewPoint_, false);
}

void ktDrawView::DrawPointMode::DrawPreviewPoint(dvDC& dc, const HBGObject& point, bool noMarks) {
    const ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    if (!t || !point.AsPoint()) return;
    // A temporary point item on the engine point looks exactly like a point of the
    // figure with the point defaults; it belongs to no document.
    const auto temporary = std::make_shared<ktPoint>(point);
    // The marks first, so the point is drawn over them: they show which selected lines
    // and curves the point would be put on.
    if (!noMarks) view_->DrawIncidenceToSelected(dc, temporary, guideLine_);
    if (const ktItemImage* image = view_->GetItemImage(temporary)) image->Draw(&dc, t, temporary);
}

}  // namespace qb
