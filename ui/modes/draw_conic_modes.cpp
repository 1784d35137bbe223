// The ellipse, hyperbola and parabola tools: their gestures, the conic that follows the
// pointer, and the one undoable step that makes each conic with its points.

#include "ui/modes/draw_conic_modes.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/conic.h"
#include "doc/model/doc.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gpoint.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/document_change_probe.h"
#include "ui/modes/drawing_geometry.h"
#include "ui/views/item_image.h"

namespace qb {

namespace {

// Recomputes the numeric conic from where its defining points stand now (they move
// without telling it) and draws it as a conic of the figure would look.
void DrawConicBand(ktDrawView& view, dvDC& dc, ViewTransform* transform, const HBGObject& band) {
    auto* conic = dynamic_cast<gcentral_conic*>(band.get());
    if (!conic || !transform) return;
    conic->refresh_from_definers();
    const auto temporary = std::make_shared<ktConic>(band);
    if (const ktItemImage* image = view.GetItemImage(temporary)) image->Draw(&dc, transform, temporary);
}

}  // namespace

// --- Ellipse and hyperbola --------------------------------------------------------------------

ktDrawView::DrawCentralConicMode::DrawCentralConicMode(ktDrawView* view, int kind)
    : DrawLineMode(view), kind_(kind) {}

wxString ktDrawView::DrawCentralConicMode::GetStatusText() {
    return kind_ == kEllipse ? wxGetTranslation(wxS("Drawing Ellipses")) : wxGetTranslation(wxS("Drawing Hyperbolas"));
}

void ktDrawView::DrawCentralConicMode::Cancel() {
    secondFocus_.reset();
    conicBand_.reset();
    DrawLineMode::Cancel();
}

void ktDrawView::DrawCentralConicMode::OnPress(wxMouseEvent& event) {
    if (secondFocus_) {
        // The third position: the attempt ends the figure whatever its outcome.
        CreateConic(event);
        firstPoint_.reset();
        secondFocus_.reset();
        conicBand_.reset();
        rubberBand_.reset();
        if (view_) view_->ReleaseMouse(false);
        return;
    }
    if (!firstPoint_) {
        // The first focus, with a segment to the pointer.
        PressStep(event);
        return;
    }
    if (!previewPoint_.AsPoint()) return;
    // The second focus: from here the conic through the pointer follows it.
    const HBGObject next(new gpoint(s_point()));
    conicBand_ = HBGObject(new gcentral_conic(firstPoint_.get(), previewPoint_.get(), next.get(), kind_));
    secondFocus_ = previewPoint_;
    previewPoint_ = next;
    rubberBand_.reset();
    if (const ViewTransform* t = view_ ? view_->GetTransform() : nullptr)
        secondAnchor_ = t->DeviceToWorld(event.GetPosition());
}

void ktDrawView::DrawCentralConicMode::OnRelease(wxMouseEvent& event) {
    // Only the point on the curve can come with a release: that of a drag from the
    // second focus, away from both foci.
    if (secondFocus_ && CreateConic(event)) {
        firstPoint_.reset();
        secondFocus_.reset();
        conicBand_.reset();
    }
    dragged_ = false;
    if (view_) view_->ReleaseMouse(false);
}

bool ktDrawView::DrawCentralConicMode::NearFixedFocus(const wxMouseEvent& event) const {
    const ViewTransform* t = view_->GetTransform();
    return !t || IsTooCloseToFirstEnd(*t, PositionOf(firstPoint_), event.GetPosition()) ||
           IsTooCloseToFirstEnd(*t, PositionOf(secondFocus_), event.GetPosition());
}

bool ktDrawView::DrawCentralConicMode::CreateConic(wxMouseEvent& event) {
    if (!view_ || !firstPoint_ || !secondFocus_) return false;
    if (NearFixedFocus(event)) return false;
    ktDoc* doc = view_->GetDoc();
    if (!doc) return false;
    bool made = false;
    {
        ktDocumentChangeProbe probe(doc);
        const wxString name = kind_ == kEllipse ? wxGetTranslation(wxS("Add Conic")) : wxGetTranslation(wxS("Add Hyperbola"));
        ktDoc::CommandScope step(doc, name);
        {
            ktDoc::UpdateLock hold(doc);
            const ktItemWeakRef first = GetOrCreatePoint(AnchorDevice());
            const ktItemWeakRef second = GetOrCreatePoint(WorldToDevice(secondAnchor_));
            const ktItemWeakRef onCurve = GetOrCreatePoint(event.GetPosition());
            const ktItemPtr a = first.lock();
            const ktItemPtr b = second.lock();
            const ktItemPtr c = onCurve.lock();
            if (a && b && c && a != b && b != c) {
                lastConic_ = doc->AddEllipseOrHyperbola(first, second, onCurve, kind_);
                made = !lastConic_.expired();
            }
        }
        // Points made for a conic that then did not come stay undoable.
        step.SetDiscard(!probe.Changed());
    }
    if (!made) doc->UpdateAllViews();
    return made;
}

void ktDrawView::DrawCentralConicMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (view_ && firstPoint_ && secondFocus_) DrawConicBand(*view_, dc, transform, conicBand_);
    if (secondFocus_) DrawPreviewPoint(dc, secondFocus_, true);
    // The segment from the first focus while it is the only one, the first focus and the
    // preview point.
    DrawLineMode::DrawFeedback(dc, transform);
}

// --- Parabola -----------------------------------------------------------------------------------

ktDrawView::DrawParabolaMode::DrawParabolaMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawParabolaMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Parabolas")); }

HBGObject ktDrawView::DrawParabolaMode::MakeRubberBand(gobject* first, gobject* second) const {
    return HBGObject(new gcentral_conic(second, first));
}

bool ktDrawView::DrawParabolaMode::CreateParabola(wxMouseEvent& event) {
    // The document takes the focus first.
    lastParabola_ = MakeFromEnds(event, wxGetTranslation(wxS("Add Parabola")),
                                 [](ktDoc& doc, const ktItemWeakRef& vertex, const ktItemWeakRef& focus) {
                                     return doc.AddParabola(focus, vertex);
                                 });
    return !lastParabola_.expired();
}

void ktDrawView::DrawParabolaMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (view_ && firstPoint_) DrawConicBand(*view_, dc, transform, rubberBand_);
    DrawLineMode::DrawFeedback(dc, transform);
}

}  // namespace qb
